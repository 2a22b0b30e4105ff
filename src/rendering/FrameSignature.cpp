/*
 * Writes what decides a frame's picture into one run of bytes, so that comparing two frames is
 * comparing bytes. AddWindow and AddSprite append values in a fixed order, which equality depends
 * on. The held pointers are not compared; they keep the named addresses from being reused until
 * Clear.
 */
#include "rendering/FrameSignature.h"

#include <cstring>
#include <type_traits>

#include "platform/Gpu.h"
#include "rendering/ShaderConstants.h"
#include "rendering/SpriteDrawData.h"

namespace Nimb {

void FrameSignature::Clear() {
  bytes.clear();
  held.clear();
}

template <class T>
void FrameSignature::Append(const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  const std::size_t at = bytes.size();
  bytes.resize(at + sizeof(T));
  std::memcpy(bytes.data() + at, &value, sizeof(T));
}

void FrameSignature::AppendHeld(const std::shared_ptr<const void>& object) {
  Append(reinterpret_cast<std::uintptr_t>(object.get()));
  if (object) held.push_back(object);
}

void FrameSignature::AddWindow(int framebufferWidth, int framebufferHeight, std::uint64_t pictureLosses,
                               bool overlayShown) {
  Append(framebufferWidth);
  Append(framebufferHeight);
  Append(pictureLosses);
  Append(overlayShown);
}

void FrameSignature::AddSprite(const SpriteDrawData& data, const ShaderConstants& constants, bool outlined) {
  // The renderer's own rule: such a quad changes no colour the window shows.
  if (data.alpha == 0.0f && !outlined) return;
  // The flag goes in first because the texture fields are optional: records of different shape
  // then differ here instead of lining up by chance.
  const bool textured = data.textureView != nullptr;
  Append(textured);
  AppendHeld(data.vertexBuffer ? *data.vertexBuffer : nullptr);
  Append(constants.ObjectMatrix);
  Append(constants.CameraMatrix);
  Append(data.alpha);
  if (textured) {
    // The frame's texture matrix is read only by the textured program.
    AppendHeld(data.textureView);
    Append(constants.TextureMatrix);
  }
  Append(outlined);
  if (outlined) Append(data.outlineMatrix);
}

}  // namespace Nimb
