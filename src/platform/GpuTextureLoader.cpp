#include "platform/GpuTextureLoader.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>

#include "platform/Gpu.h"

namespace Nimb {

bool DecodePictureFile(const std::string& path, int maxSize, DecodedPicture& picture, std::string& reason) {
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    reason = path + ": " + (why ? why : "cannot be decoded");
    return false;
  }
  picture.Width = width;
  picture.Height = height;
  picture.Rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
  stbi_image_free(pixels);

  if (maxSize > 0 && (width > maxSize || height > maxSize)) {
    // Fit the longer side to the limit; the shorter one follows the aspect ratio.
    int fitWidth = maxSize, fitHeight = maxSize;
    if (width > height)
      fitHeight = std::max(1, static_cast<int>(static_cast<long long>(height) * maxSize / width));
    else
      fitWidth = std::max(1, static_cast<int>(static_cast<long long>(width) * maxSize / height));
    std::vector<std::uint8_t> scaled(static_cast<size_t>(fitWidth) * fitHeight * 4);
    if (!stbir_resize_uint8(picture.Rgba.data(), width, height, 0, scaled.data(), fitWidth, fitHeight, 0,
                            4)) {
      reason = path + ": cannot be scaled down to " + std::to_string(maxSize) + " pixels";
      return false;
    }
    picture.Width = fitWidth;
    picture.Height = fitHeight;
    picture.Rgba = std::move(scaled);
  }
  return true;
}

std::int32_t CreateTextureFromFile(GpuDevice& device, const std::string& path, int maxSize,
                                   std::shared_ptr<GpuTexture2D>& texture,
                                   std::shared_ptr<GpuShaderResourceView>& view, std::string& reason) {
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
  texture = device.CreateTexture2D(desc, picture.Rgba.data());
  if (texture) view = device.CreateShaderResourceView(texture);
  if (!view) {
    texture.reset();
    reason = path + ": the texture of " + std::to_string(picture.Width) + " x " +
             std::to_string(picture.Height) + " pixels could not be created";
    return TextureNotCreated;
  }
  return 0;
}

}  // namespace Nimb
