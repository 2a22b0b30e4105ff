#pragma once

#include "engine/ISystem.h"
#include "engine/Math.h"

namespace Nimb {

class GameObject;
class GameObjectManager;

// Decides which part of the world is on screen and builds the view matrix from it. Locked
// (FollowPlayer), the camera follow rule eases it towards the player within horizontal bounds; free,
// the arrow keys move it and the equal and minus keys zoom.
class Camera : public ISystem {
 public:
  static constexpr SystemType Type = CameraType;

  // Follow easing per step: the float nearest 1/12 (bits 0x3daaaaab).
  static constexpr float FollowFactor = 0.083333336f;
  static constexpr float LockedZoom = 5.0f;
  // Free camera: each update while equal or keypad plus is held divides the zoom by this, while
  // minus or keypad minus is held multiplies it: as fast in as out, a halving or a doubling every
  // 50 updates (2^(1/50)), within MinFreeZoom to MaxFreeZoom.
  static constexpr float KeyZoomFactor = 1.0139595f;
  static constexpr float MinFreeZoom = LockedZoom / 16.0f;  // closest in
  static constexpr float MaxFreeZoom = LockedZoom * 16.0f;  // farthest out
  static constexpr float Level1RightBound = 4700.0f;
  static constexpr float DefaultRightBound = 15000.0f;

  // Finds the object manager and hands the view matrix to the mouse, which maps the cursor
  // through it.
  void Init() override;
  // Reads the free-camera keys (or fixes the zoom while locked) and rebuilds ViewMatrix.
  void Update(float dt) override;
  // Copies ViewMatrix into the renderer's CameraMatrix.
  void Draw() override;
  std::int32_t GetType() override { return Type; }

  // One follow step towards `target` (world units), bounded horizontally; nothing while unlocked.
  void Follow(Vec2 target);
  // Pins an overlay object to the view: its Translation becomes Position plus its UI_Offsets,
  // and it is marked PinnedToView. Objects without a Transform stay as they are.
  void Pin(GameObject& object) const;
  // Whether the object hangs on the view (pinned in this run): drawn through ScreenMatrix.
  static bool IsPinned(const GameObject& object);
  // Builds ViewMatrix and ScreenMatrix from Position and Zoom now (Update does it every step), so
  // that a change made between steps is seen by what is drawn next.
  void RebuildView();
  // Half the width and height of the view in world units at `zoom`.
  Vec2 HalfView(float zoom) const;
  // The point of the world (or, `pinned`, of what hangs on the view) shown at `picture`, a point
  // of the 1920 × 1080 picture in pixels from its top left; and the way back.
  Vec2 WorldAt(Vec2 picture, bool pinned = false) const;
  Vec2 PictureOf(Vec2 world, bool pinned = false) const;

  GameObjectManager* ObjectManager = nullptr;  // not owned; looked up in Init
  Vec2 Position{0.0f, 0.0f};                   // world point at the centre of the view
  Vec2 ViewSize{500.0f, 300.0f};               // base size of the view in world units
  float Zoom = 0.1f;                           // larger shows more of the world
  bool FollowPlayer = true;                    // locked to the player; false is the free camera
  float PanSpeed = 3000.0f;                    // free camera, world units per unit of dt
  float AspectRatio = 1.7777778f;              // width over height
  float LastDt = 0.0f;                         // dt of the current update, seconds
  Mat4 ViewMatrix = Mat4::Identity();          // column-vector form, handed to the renderer
  // The view at Position with the locked zoom, for what hangs on the view: the HUD and the menus
  // keep their size on screen while the free camera zooms (equal to ViewMatrix at that zoom).
  Mat4 ScreenMatrix = Mat4::Identity();
  float LeftBound = -2240.0f;   // smallest x the follow step allows
  float RightBound = 15000.0f;  // largest x the follow step allows
};

}  // namespace Nimb
