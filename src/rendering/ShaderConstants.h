#pragma once

#include <cstddef>

#include "engine/Math.h"

namespace Nimb {

// The CPU copy of the shader constant block: thirteen four-float registers, 208 bytes, uploaded
// whole before every draw. Matrices are stored row after row; ObjectMatrix and CameraMatrix in
// column-vector form (clip = CameraMatrix × (ObjectMatrix × position)), TextureMatrix in
// row-vector form ((u, v, 0, 1) × TextureMatrix).
struct ShaderConstants {
  Mat4 ObjectMatrix;   // registers 0-3: the object being drawn
  Mat4 CameraMatrix;   // registers 4-7: the camera's ViewMatrix, copied in by the camera every frame
  Mat4 TextureMatrix;  // registers 8-11: maps the quad's coordinates into the sheet frame
  // Register 12. x: the sprite's alpha; y: always 1; z: the drawing sprite's last time step in
  // seconds; w: 0.
  float DrawParams[4] = {1.0f, 1.0f, 0.5f, 0.0f};

  // The values the renderer starts with.
  static ShaderConstants Initial();
};

static_assert(sizeof(ShaderConstants) == 208, "the constant block is thirteen four-float registers");
static_assert(offsetof(ShaderConstants, DrawParams) == 192, "DrawParams is register 12");

// The process-wide copy: written by the camera (CameraMatrix) and by Graphics::DrawSprite.
ShaderConstants& GetShaderConstants();

}  // namespace Nimb
