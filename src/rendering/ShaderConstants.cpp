/*
 * Holds one process-wide set of shader constants and hands it out by reference, so callers share
 * each other's changes until the process reset hook restores the initial values.
 */
#include "rendering/ShaderConstants.h"

#include "engine/ProcessReset.h"

namespace Nimb {

namespace {
constexpr float InitialObjectScale = 200.0f;

ShaderConstants processConstants = ShaderConstants::Initial();

void ResetShaderConstants() { processConstants = ShaderConstants::Initial(); }
const bool resetHookAdded = (AddProcessResetHook(&ResetShaderConstants), true);
}  // namespace

ShaderConstants ShaderConstants::Initial() {
  ShaderConstants constants;
  // The diagonal ends as 200, 200, 0, 1, so the point (0.5, 0.5, 3, 1) becomes (100, 100, 0, 1):
  // scaled in x and y, flattened in z.
  constants.ObjectMatrix = Mat4::Zero();
  constants.ObjectMatrix(0, 0) = InitialObjectScale;
  constants.ObjectMatrix(1, 1) = InitialObjectScale;
  constants.ObjectMatrix(3, 3) = 1.0f;
  constants.CameraMatrix = Mat4::Identity();
  constants.TextureMatrix = Mat4::Identity();
  return constants;
}

ShaderConstants& GetShaderConstants() { return processConstants; }

}  // namespace Nimb
