/*
 * A picture file becomes a GPU texture in two steps: it is decoded to 8-bit RGBA in memory, scaled
 * down if it exceeds a limit, then handed to the device as a texture with a shader view.
 * CreateTextureFromFile runs both steps; a caller may also decode first and create the texture
 * later, with FindOpaqueRows reading the alpha in between. The DecodedPicture carries size and
 * pixels from one step to the next. Failures are told by the return value, with `reason` starting
 * with the path.
 */
#include "platform/GpuTextureLoader.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/Gpu.h"
#include "platform/RegularFile.h"

namespace Nimb {

namespace {
// FindOpaqueRows steps by four bytes and the texture format has four 8-bit channels, so this
// cannot change alone.
constexpr int DecodedChannels = 4;  // RGBA, whatever the file holds
}  // namespace

// A `maxSize` of zero or less means no limit. Checks run from cheap to costly, and pixels are
// allocated only after the last of them. Failures before the scaling leave `picture` untouched; a
// failed scaling empties it.
bool DecodePictureFile(const std::string& path, int maxSize, DecodedPicture& picture, std::string& reason) {
  std::string bytes, whyNot;
  if (!ReadRegularFile(path, bytes, whyNot)) {
    reason = path + ": " + whyNot;
    return false;
  }
  // stb_image takes an int length; no picture file we could use comes near it.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    reason = path + ": the file is too large to be a picture we can use";
    return false;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  // The decoder keeps only its latest reason, so this must be called before any other decoder call
  // that could replace it.
  auto decoderSays = [](const char* what) {
    const char* why = stbi_failure_reason();
    return std::string(what) + " (the decoder's reason: \"" + (why ? why : "none given") + "\")";
  };

  // The header first: a small file may claim a picture that would not fit in memory.
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
    reason = path + ": " + decoderSays("not a picture format we read (PNG, JPEG, BMP, TGA, GIF, ...)");
    return false;
  }
  if (width > MaxPictureSide || height > MaxPictureSide) {
    reason = path + ": " + std::to_string(width) + " x " + std::to_string(height) +
             " pixels is larger than " + std::to_string(MaxPictureSide) + " pixels per side; not loaded";
    return false;
  }
  // Counted at the file's depth: the decoder holds a 16-bit or HDR picture whole at that depth
  // before narrowing it to the 8 bits it returns.
  const int channelBytes = stbi_is_hdr_from_memory(data, length)      ? 4
                           : stbi_is_16_bit_from_memory(data, length) ? 2
                                                                      : 1;
  // The cast makes the whole product 64 bits wide: 16384 x 16384 at 16 bits a channel is
  // 2147483648 bytes, one more than a 32-bit int holds. Four channels are counted even when the
  // file has fewer, as four are asked for.
  const long long decodedBytes = static_cast<long long>(width) * height * DecodedChannels * channelBytes;
  if (decodedBytes > MaxDecodedPictureBytes) {
    // The size is rounded up: 64 MiB and one byte is shown as 65, where rounding down would show
    // 64.
    reason = path + ": " + std::to_string(width) + " x " + std::to_string(height) + " pixels of " +
             std::to_string(channelBytes * 8) + " bits a channel take " +
             std::to_string((decodedBytes + (1 << 20) - 1) >> 20) + " MiB decoded, more than the " +
             std::to_string(MaxDecodedPictureBytes >> 20) + " MiB a picture may take; not loaded";
    return false;
  }
  // `channels` receives the file's own count, not the four returned, so later sizes use
  // DecodedChannels.
  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, DecodedChannels);
  // Assigning a new string gives the buffer up, where clear() could keep it. `data` must not be
  // used after this.
  bytes = std::string();  // the file's bytes are not needed beside the decoded picture
  if (!pixels) {
    reason = path + ": " + decoderSays("the picture data is damaged or cut short");
    return false;
  }
  // The deleter is a plain function pointer so that this owner can later take over a malloc
  // buffer, which needs a different release call.
  std::unique_ptr<std::uint8_t[], void (*)(void*)> decoded(pixels, &stbi_image_free);

  if (maxSize > 0 && (width > maxSize || height > maxSize)) {
    // Fit the longer side to the limit; the shorter one follows the aspect ratio. Scaled straight
    // from the decoder's buffer: the full-size picture is never copied.
    int fitWidth = maxSize, fitHeight = maxSize;
    // 4000 x 1000 with a limit of 1024 gives 1024 x 256. For 5000 x 2 the division gives 0, so the
    // shorter side is held at 1.
    if (width > height)
      fitHeight = std::max(1, static_cast<int>(static_cast<long long>(height) * maxSize / width));
    else
      fitWidth = std::max(1, static_cast<int>(static_cast<long long>(width) * maxSize / height));
    std::unique_ptr<std::uint8_t[], void (*)(void*)> fitted(
        static_cast<std::uint8_t*>(std::malloc(static_cast<size_t>(fitWidth) * fitHeight * DecodedChannels)),
        &std::free);
    if (!fitted || !stbir_resize_uint8(pixels, width, height, 0, fitted.get(), fitWidth, fitHeight, 0,
                                       DecodedChannels)) {
      picture = DecodedPicture{};
      reason = path + ": cannot be scaled down to " + std::to_string(maxSize) + " pixels";
      return false;
    }
    // Frees the full-size pixels and takes over std::free along with the new buffer; `pixels`
    // dangles from here.
    decoded = std::move(fitted);
    width = fitWidth;
    height = fitHeight;
  }
  // The decoder's buffer is the picture: copying it would hold a large picture twice for a moment.
  picture.Width = width;
  picture.Height = height;
  picture.Rgba = std::move(decoded);
  return true;
}

// Finds the longest run of fully opaque rows, First up to but not including End, and counts the
// fully clear rows at top and bottom. Five rows of alpha 0, 255, 255, 128, 0 give First 1, End 3,
// ClearAbove 1 and ClearBelow 1.
PictureOpaqueRows FindOpaqueRows(const DecodedPicture& picture) {
  PictureOpaqueRows best;
  if (!picture.Rgba || picture.Width <= 0 || picture.Height <= 0) return best;
  constexpr std::uint8_t Opaque = 255;
  const auto width = static_cast<std::size_t>(picture.Width);
  const auto height = static_cast<std::uint32_t>(picture.Height);
  auto rowIs = [&](std::uint32_t row, std::uint8_t alpha) {
    const std::uint8_t* pixel = picture.Rgba.get() + static_cast<std::size_t>(row) * width * 4;
    for (std::size_t x = 0; x < width; ++x)
      if (pixel[x * 4 + 3] != alpha) return false;
    return true;
  };
  std::uint32_t runStart = 0;
  // Goes one step past the last row so that a run reaching the bottom edge is closed too; `row <
  // height` is tested first to keep rowIs inside the picture.
  for (std::uint32_t row = 0; row <= height; ++row) {
    if (row < height && rowIs(row, Opaque)) continue;
    // Of equally long runs the upper one stays. The assignment replaces the whole struct, so the
    // clear rows must be counted after this loop.
    if (row - runStart > best.End - best.First) best = {runStart, row};
    runStart = row + 1;
  }
  while (best.ClearAbove < height && rowIs(best.ClearAbove, 0)) ++best.ClearAbove;
  // The sum stops a fully clear picture from being counted twice: all its rows go to ClearAbove
  // and ClearBelow stays 0.
  while (best.ClearAbove + best.ClearBelow < height && rowIs(height - 1 - best.ClearBelow, 0))
    ++best.ClearBelow;
  return best;
}

std::int32_t CreateTextureFromFile(GpuDevice& device, const std::string& path, int maxSize,
                                   std::shared_ptr<GpuTexture2D>& texture,
                                   std::shared_ptr<GpuShaderResourceView>& view, std::string& reason) {
  // Emptied before decoding, so an unreadable file does not leave the caller with an earlier
  // texture.
  texture.reset();
  view.reset();
  DecodedPicture picture;
  if (!DecodePictureFile(path, maxSize, picture, reason)) return TextureFileUnreadable;
  return CreateTextureFromPicture(device, picture, path, texture, view, reason);
}

std::int32_t CreateTextureFromPicture(GpuDevice& device, const DecodedPicture& picture,
                                      const std::string& path, std::shared_ptr<GpuTexture2D>& texture,
                                      std::shared_ptr<GpuShaderResourceView>& view, std::string& reason) {
  texture.reset();
  view.reset();
  GpuTexture2DDesc desc;
  desc.Width = static_cast<std::uint32_t>(picture.Width);
  desc.Height = static_cast<std::uint32_t>(picture.Height);
  desc.Format = GpuFormat::R8G8B8A8Unorm;
  desc.BindFlags = GpuBindShaderResource;
  texture = device.CreateTexture2D(desc, picture.Rgba.get());
  if (texture) view = device.CreateShaderResourceView(texture);
  // The view is empty whether the texture or the view itself failed. Dropping the texture then
  // gives the caller both or neither.
  if (!view) {
    texture.reset();
    reason = path + ": the texture of " + std::to_string(picture.Width) + " x " +
             std::to_string(picture.Height) + " pixels could not be created";
    return TextureNotCreated;
  }
  return 0;
}

}  // namespace Nimb
