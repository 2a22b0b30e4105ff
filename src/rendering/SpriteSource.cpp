#include "rendering/SpriteSource.h"

#include <cstdio>

#include <rapidjson/document.h>

#include "engine/DataReport.h"
#include "engine/JsonRead.h"
#include "rendering/Graphics.h"
#include "rendering/SpriteDrawData.h"

namespace Nimb {

namespace {

// A grid count below 1 would divide by zero when a frame is chosen.
void ReadGridCount(const rapidjson::Value& object, const char* key, std::int32_t& target) {
  std::int32_t value = target;
  if (!ReadIntMember(object, key, value)) return;
  if (value < 1) {
    DataError("\"" + std::string(key) + "\" is " + std::to_string(value) + ", not at least 1");
    return;
  }
  target = value;
}

}  // namespace

void SpriteSource::Read(const rapidjson::Value& object) { ReadKeys(object, false); }

void SpriteSource::ReadNotingPicture(const rapidjson::Value& object) { ReadKeys(object, true); }

void SpriteSource::ReadKeys(const rapidjson::Value& object, bool notePicture) {
  if (!object.IsObject()) {
    DataError("the sprite source is not an object");
    return;
  }
  ReadStringMember(object, "SourceName", SourceName);
  ReadGridCount(object, "Cols", Cols);
  ReadGridCount(object, "Rows", Rows);
  std::string path;
  if (ReadStringMember(object, "Texture", path)) {
    Texture = path;
    if (!notePicture) {
      LoadPicture(path);
    } else {
      TextureView.reset();
      TextureResource.reset();
      hasPendingPicture = false;
      pictureNoted = GetGraphicsDevice() != nullptr;  // headless: no textures are made
    }
  }
}

void SpriteSource::DecodeNotedPicture() {
  if (!pictureNoted) return;
  pictureNoted = false;
  decodeFailure.clear();
  if (DecodePictureFile(Texture, MaxPictureSize, pendingPicture, decodeFailure)) {
    pendingOpaqueRows = FindOpaqueRows(pendingPicture);
    hasPendingPicture = true;
  } else if (decodeFailure.empty())
    decodeFailure = Texture + ": cannot be decoded";
}

void SpriteSource::Load(const std::string& path, std::int32_t cols, std::int32_t rows,
                        const std::string& name) {
  TextureResource.reset();
  Texture = path;
  LoadPicture(path);
  if (LoadResult < 0) return;
  // A grid of no columns or rows would divide by zero when a frame is chosen.
  if (cols < 1 || rows < 1) {
    std::fprintf(stderr, "sprite source '%s': %d columns and %d rows is no grid; kept %d by %d\n",
                 name.c_str(), cols, rows, Cols, Rows);
  } else {
    Cols = cols;
    Rows = rows;
  }
  SourceName = name;
}

void SpriteSource::LoadPicture(const std::string& path) {
  TextureView.reset();
  TextureResource.reset();
  OpaqueRows = PictureOpaqueRows{};
  hasPendingPicture = false;
  LoadError.clear();
  GpuDevice* device = GetGraphicsDevice();
  if (!device) return;  // headless: no textures are made
  std::string reason;
  if (!DecodePictureFile(path, MaxPictureSize, pendingPicture, reason)) {
    LoadResult = TextureFileUnreadable;
    LoadError = "picture " + reason;
    DataError(LoadError);
    return;
  }
  pendingOpaqueRows = FindOpaqueRows(pendingPicture);
  hasPendingPicture = true;
  // Decoding may run on the resource manager's worker; the texture is made where the device is.
  if (device->IsCurrentOnThisThread()) CreateTexture();
}

void SpriteSource::FinishLoading() {
  if (!decodeFailure.empty()) {
    LoadResult = TextureFileUnreadable;
    DataError("picture " + decodeFailure);
    decodeFailure.clear();
    return;
  }
  if (hasPendingPicture && GetGraphicsDevice() && GetGraphicsDevice()->IsCurrentOnThisThread())
    CreateTexture();
}

void SpriteSource::CreateTexture() {
  hasPendingPicture = false;
  std::string reason;
  LoadResult = CreateTextureFromPicture(*GetGraphicsDevice(), pendingPicture, Texture, TextureResource,
                                        TextureView, reason);
  pendingPicture = DecodedPicture{};
  if (LoadResult < 0) {
    LoadError = "picture " + reason;
    DataError(LoadError);
    return;
  }
  TextureDesc = TextureResource->Desc();
  OpaqueRows = pendingOpaqueRows;
}

void SpriteSource::ApplyFrame(SpriteDrawData& record) const {
  // Compared first: a handle copied for every draw costs two atomic reference counts.
  if (record.textureView != TextureView) record.textureView = TextureView;
  record.textureDesc = &TextureDesc;
  record.opaqueRows = &OpaqueRows;
  const std::uint32_t cols = static_cast<std::uint32_t>(Cols);
  const std::uint32_t column = record.frameIndex % cols;
  const std::uint32_t row = record.frameIndex / cols;
  const float sx = 1.0f / static_cast<float>(Cols);
  const float sy = 1.0f / static_cast<float>(Rows);
  // Mat4::AffineRowVector({sx, sy}, 0, {column sx, row sy}), without its cosine and sine of 0: the
  // same values to the bit (the one below the diagonal is −sy × sin 0, a negative zero).
  Mat4& frame = record.textureMatrix;
  frame = Mat4();
  frame(0, 0) = sx;
  frame(0, 1) = sx * 0.0f;
  frame(1, 0) = -sy * 0.0f;
  frame(1, 1) = sy;
  frame(2, 2) = 1.0f;
  frame(3, 0) = static_cast<float>(column) * sx;
  frame(3, 1) = static_cast<float>(row) * sy;
  frame(3, 3) = 1.0f;
}

}  // namespace Nimb
