#pragma once
// Loads picture files into textures of the GPU layer (PNG, JPEG, BMP, TGA and the other formats
// stb_image reads). Colour values are used as stored (no sRGB conversion) and no mip chain is built.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace Nimb {

class GpuDevice;
class GpuShaderResourceView;
class GpuTexture2D;

// A decoded picture: Width × Height RGBA bytes, top row first; Rgba is empty when nothing was
// decoded. The bytes are the decoder's own buffer, not a copy: a large picture is held once.
struct DecodedPicture {
  int Width = 0;
  int Height = 0;
  std::unique_ptr<std::uint8_t[], void (*)(void*)> Rgba{nullptr, &std::free};
};

// The longest run of whole rows of a picture, [First, End) from the top, in which every pixel has
// full opacity; empty (First == End) when no row is opaque. A picture opaque throughout has First 0
// and End its height. The renderer draws what shows only these rows without blending. Also the
// whole rows at the top (ClearAbove) and at the bottom (ClearBelow) in which every pixel is fully
// transparent, which the renderer leaves out (a picture transparent throughout has ClearAbove
// its height and ClearBelow 0).
struct PictureOpaqueRows {
  std::uint32_t First = 0;
  std::uint32_t End = 0;
  std::uint32_t ClearAbove = 0;
  std::uint32_t ClearBelow = 0;
  bool operator==(const PictureOpaqueRows&) const = default;
};
PictureOpaqueRows FindOpaqueRows(const DecodedPicture& picture);

// The widest and tallest picture file decoded, in pixels: larger ones are refused before
// decoding (one of 8192 x 8192 takes 256 MB decoded).
inline constexpr int MaxPictureSide = 8192;

// The most a picture may take decoded, bytes: width x height x 4 channels (every picture is
// decoded to RGBA) x the bytes of one channel in the file, 1, or 2 for 16-bit pictures (the
// decoder holds them at full depth before narrowing them to 8 bits) and 4 for HDR ones. 16 M
// pixels of 8-bit RGBA, 4096 x 4096, nearly four times the largest picture the game ships; the
// decoder needs about twice this while it works. Checked from the header, before decoding.
inline constexpr long long MaxDecodedPictureBytes = 64LL << 20;

// Decodes the file to 8 bits a channel (16-bit pictures too). A picture wider or taller than
// maxSize pixels is scaled down, keeping its aspect ratio, until it fits. False with the reason,
// naming the file, when it cannot be read or decoded, is larger than MaxPictureSide on a side or
// would take more than MaxDecodedPictureBytes decoded.
bool DecodePictureFile(const std::string& path, int maxSize, DecodedPicture& picture, std::string& reason);

// Decodes the file and creates a shader-readable texture and its view from it. Returns 0 on
// success and a negative code on failure, with the reason in `reason`; both handles stay empty then.
std::int32_t CreateTextureFromFile(GpuDevice& device, const std::string& path, int maxSize,
                                   std::shared_ptr<GpuTexture2D>& texture,
                                   std::shared_ptr<GpuShaderResourceView>& view, std::string& reason);

// Creates a shader-readable texture and its view from a decoded picture; same results as
// CreateTextureFromFile.
std::int32_t CreateTextureFromPicture(GpuDevice& device, const DecodedPicture& picture,
                                      const std::string& path, std::shared_ptr<GpuTexture2D>& texture,
                                      std::shared_ptr<GpuShaderResourceView>& view, std::string& reason);

// Failure codes of CreateTextureFromFile.
inline constexpr std::int32_t TextureFileUnreadable = -1;
inline constexpr std::int32_t TextureNotCreated = -2;

}  // namespace Nimb
