#pragma once

#include "engine/ISystem.h"
#include "engine/Math.h"

namespace Nimb {

// Decides which part of the world is on screen and builds the view matrix from it.
class Camera : public ISystem {
 public:
  static constexpr SystemType Type = CameraType;

  void Init() override {}
  void Update(float) override {}
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

  Vec2 Position{0.0f, 0.0f};        // world point at the centre of the view
  Vec2 ViewSize{500.0f, 300.0f};    // base size of the view in world units
  float Zoom = 0.1f;                // larger shows more of the world
  bool FollowPlayer = true;         // locked to the player; false is the free camera
  float PanSpeed = 3000.0f;         // free camera, world units per unit of dt
  float AspectRatio = 1.7777778f;   // width over height
  float LastDt = 0.0f;              // dt of the current update, seconds
  Mat4 ViewMatrix = Mat4::Identity();  // column-vector form, handed to the renderer
  float LeftBound = -2240.0f;       // smallest x the follow step allows
  float RightBound = 15000.0f;      // largest x the follow step allows
};

}  // namespace Nimb
