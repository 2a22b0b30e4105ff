#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <rapidjson/fwd.h>

#include "platform/Gpu.h"
#include "platform/GpuTextureLoader.h"

namespace Nimb {

struct SpriteDrawData;

// A picture cut into a grid of frames: frame f lies in column f mod Cols and row f div Cols,
// numbered left to right, then top to bottom. Shared through reference-counted handles; the last
// handle releases the texture.
class SpriteSource {
 public:
  // The largest width or height a picture keeps; bigger pictures are scaled down to fit.
  static constexpr int MaxPictureSize = 3000;

  // Applies "SourceName", "Cols", "Rows" and "Texture", in that order; reading "Texture" loads the
  // picture. Malformed keys and Cols or Rows below 1 are reported and leave the value as it was.
  void Read(const rapidjson::Value& object);
  // As Read, but the picture is only noted: DecodeNotedPicture decodes it (on any thread, with no
  // message) and FinishLoading then makes its texture, or says why it could not be read.
  void ReadNotingPicture(const rapidjson::Value& object);
  void DecodeNotedPicture();
  // Loads the picture at `path` and, when that succeeds, takes the grid and the name (the editor's
  // sprite-source adder). A failed load reports the reason and keeps grid and name.
  void Load(const std::string& path, std::int32_t cols, std::int32_t rows, const std::string& name);
  // Creates the texture of a picture that was decoded on a thread without the GPU device (or
  // reports why a noted picture could not be decoded).
  void FinishLoading();
  // Points the record at this source's texture and sets its texture matrix to the record's frame.
  void ApplyFrame(SpriteDrawData& record) const;

  // Whether a picture is loaded (never in headless runs, which create no textures).
  bool HasTexture() const { return TextureView != nullptr; }

  std::int32_t LoadResult = 0;  // result of the last load: 0 or more succeeded, negative failed
  std::string LoadError;        // why the last load failed (as reported); empty after a success
  std::shared_ptr<GpuShaderResourceView> TextureView;
  std::shared_ptr<GpuTexture2D> TextureResource;
  GpuTexture2DDesc TextureDesc;             // width, height and format once a picture is loaded
  PictureOpaqueRows OpaqueRows;             // the picture's opaque rows once it is loaded
  std::string SourceName = "SpriteSource";  // the name the cache keeps it under
  std::string Texture;                      // picture path as written in the data
  std::int32_t Rows = 1;                    // rows of frames, at least 1
  std::int32_t Cols = 1;                    // frames per row, at least 1

 private:
  void ReadKeys(const rapidjson::Value& object, bool notePicture);
  void LoadPicture(const std::string& path);
  void CreateTexture();

  // A picture decoded away from the device's thread, waiting for FinishLoading.
  DecodedPicture pendingPicture;
  PictureOpaqueRows pendingOpaqueRows;  // found where the picture was decoded
  bool hasPendingPicture = false;
  bool pictureNoted = false;  // ReadNotingPicture left the picture to DecodeNotedPicture
  std::string decodeFailure;  // why DecodeNotedPicture could not decode it, for FinishLoading
};

}  // namespace Nimb
