#pragma once

#include <cstdint>
#include <memory>

#include "engine/Math.h"

namespace Nimb {

class GpuBuffer;
class GpuSamplerState;
class GpuShaderResourceView;
struct GpuTexture2DDesc;
struct PictureOpaqueRows;

// What one sprite hands to Graphics::DrawSprite. Owned by the Sprite; filled by the sprite and
// its sprite source before every draw.
struct SpriteDrawData {
  // The QuadMeshCache slot of the quad's vertex buffer; null until the sprite draws (and in
  // headless runs, where there is no cache).
  std::shared_ptr<GpuBuffer>* vertexBuffer = nullptr;
  Mat4 objectMatrix = Mat4::Zero();  // column-vector form
  // Always empty: DrawOutline binds it, which unbinds the sprite's sampler.
  std::shared_ptr<GpuSamplerState> sampler;
  // The picture; empty draws the quad with the generic (vertex colour) program.
  std::shared_ptr<GpuShaderResourceView> textureView;
  const GpuTexture2DDesc* textureDesc = nullptr;  // not owned: the sprite source's description
  // Not owned: the sprite source's opaque rows of its picture; null draws the picture blended.
  const PictureOpaqueRows* opaqueRows = nullptr;
  Mat4 outlineMatrix = Mat4::Zero();  // column-vector form; the debug outline
  Mat4 textureMatrix = Mat4::Zero();  // row-vector form; the sheet frame
  std::uint32_t frameIndex = 0;       // frame of the sheet, left to right, top to bottom
  float alpha = 1.0f;                 // 0 invisible, 1 as the picture
  float timeStep = 0.02f;             // seconds; overwritten before every draw
};

}  // namespace Nimb
