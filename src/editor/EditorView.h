#pragma once

#include "engine/Math.h"
#include "rendering/Camera.h"

namespace Nimb {

// The level editor's view tools on the free camera: the mouse wheel zooms about the point under
// the pointer, and "frame selected" brings an object into the middle of the view. Both turn the
// camera lock off (the locked camera keeps its own zoom and follows the player). Only the level is
// zoomed: what hangs on the view (HUD, menus) keeps its size (Camera::ScreenMatrix).
class EditorView {
 public:
  static constexpr float NotchesPerDoubling = 4.0f;      // wheel notches that halve or double the view
  static constexpr float MinZoom = Camera::MinFreeZoom;  // closest in, as the keys go
  static constexpr float MaxZoom = Camera::MaxFreeZoom;  // farthest out
  static constexpr float FrameMargin = 1.1f;  // a framed object larger than the view fills 1/1.1 of it

  // The camera is not owned; null does nothing.
  explicit EditorView(Camera* camera) : camera(camera) {}

  // `notches` of the wheel (positive: towards the picture, in) with the pointer at `picture` (a
  // point of the 1920 × 1080 picture): the zoom changes by 2^(notches / NotchesPerDoubling) and
  // the world point under the pointer stays under it. Notches in and as many out at the same
  // place, with nothing else moving the camera meanwhile, give back the view exactly. A notch
  // that would go beyond MinZoom or MaxZoom is not taken.
  void ZoomAt(Vec2 picture, float notches);
  // Centres the view on a box (centre and half size, world units) and, when the box is larger
  // than the view, zooms out until it fits with a margin.
  void Frame(Vec2 centre, Vec2 halfSize);

 private:
  void Unlock();

  Camera* camera;
  // The zoom going on: where it started (the view and the point under the pointer) and how many
  // notches it has taken; the view it left, to know that nothing moved it since.
  struct Anchor {
    bool Valid = false;
    Vec2 Picture{0.0f, 0.0f};
    Vec2 World{0.0f, 0.0f};
    Vec2 StartPosition{0.0f, 0.0f};
    float StartZoom = 0.0f;
    float Notches = 0.0f;
    Vec2 LeftPosition{0.0f, 0.0f};
    float LeftZoom = 0.0f;
  } anchor;
};

}  // namespace Nimb
