#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Nimb {

struct ShaderConstants;
struct SpriteDrawData;

// What a frame would show, written down instead of drawn: the window's state that decides where
// and whether the picture shows (its framebuffer size, the times it lost its picture, an overlay
// drawn outside the renderer), then every sprite the renderer would draw, in drawing order, with
// all that decides its pixels (the picture and quad it uses, its object, camera and frame
// matrices, its alpha, its debug outline). Two frames with equal signatures show the same
// picture: the renderer's pixels follow from exactly these.
//
// The GPU objects a signature names (pictures, quads) are compared by address and held while the
// signature lives, so that no new object can take the address of one named.
class FrameSignature {
 public:
  // Empty again, for the next frame (keeps its memory).
  void Clear();
  // The window: its framebuffer size in pixels, how many times it lost its picture, and whether
  // an overlay the renderer does not draw (the editor's) is shown.
  void AddWindow(int framebufferWidth, int framebufferHeight, std::uint64_t pictureLosses, bool overlayShown);
  // One Graphics::DrawSprite call, with the constant block as the call set it. A quad of alpha 0
  // draws nothing (and is left out) unless it is outlined.
  void AddSprite(const SpriteDrawData& data, const ShaderConstants& constants, bool outlined);

  bool operator==(const FrameSignature& other) const { return bytes == other.bytes; }

 private:
  template <class T>
  void Append(const T& value);
  // Appends the object's address and holds it.
  void AppendHeld(const std::shared_ptr<const void>& object);

  std::vector<unsigned char> bytes;
  std::vector<std::shared_ptr<const void>> held;
};

}  // namespace Nimb
