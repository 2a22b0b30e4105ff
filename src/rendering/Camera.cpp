#include "rendering/Camera.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Keyboard.h"
#include "engine/Mouse.h"
#include "objects/GameNames.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "platform/DesignResolution.h"
#include "platform/InputSource.h"
#include "rendering/ShaderConstants.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

namespace {

constexpr float ScreenAspect = 1.7777778f;  // bits 0x3fe38e39

// Keys of the keyboard's table are recorded as held, as Keyboard::IsKeyDown does; the keypad
// keys lie outside it and are only asked for.
bool Held(int key) {
  if (KeyIndex(key) >= 0) return Keyboard::IsKeyDown(key);
  return !Keyboard::IsCaptured() && GetInputSource().IsKeyPressed(key);
}

}  // namespace

void Camera::Init() {
  Engine& engine = Engine::Instance();
  ObjectManager = engine.Get<GameObjectManager>();
  if (auto* mouse = engine.Get<Mouse>()) {
    mouse->View = &ViewMatrix;
    mouse->ScreenView = &ScreenMatrix;
  }
}

void Camera::Update(float dt) {
  LastDt = dt;

  if (FollowPlayer) {
    Zoom = LockedZoom;
  } else {
    if (Held(Keys::Right))
      Position.x += PanSpeed * dt;
    else if (Held(Keys::Left))
      Position.x -= PanSpeed * dt;
    if (Held(Keys::Up))
      Position.y += PanSpeed * dt;
    else if (Held(Keys::Down))
      Position.y -= PanSpeed * dt;
    // By a factor, not a step: in is as fast as out, and the view never shrinks to nothing.
    if (Held(Keys::Equal) || Held(Keys::KeypadAdd)) {
      Zoom = std::max(MinFreeZoom, Zoom / KeyZoomFactor);
    } else if (Held(Keys::Minus) || Held(Keys::KeypadSubtract)) {
      Zoom = std::min(MaxFreeZoom, Zoom * KeyZoomFactor);
    }
  }

  RebuildView();
}

void Camera::RebuildView() {
  AspectRatio = ScreenAspect;
  // Scale, then move to Position; the view is its inverse, stored transposed (column-vector form).
  // A zoom of 0 makes the view degenerate; the inverse is then all zeros.
  ViewMatrix = Mat4::AffineRowVector(HalfView(Zoom), 0.0f, Position).Inverted().Transposed();
  ScreenMatrix = Mat4::AffineRowVector(HalfView(LockedZoom), 0.0f, Position).Inverted().Transposed();
}

Vec2 Camera::HalfView(float zoom) const {
  return {ViewSize.x * zoom / AspectRatio, ViewSize.y * zoom / AspectRatio};
}

Vec2 Camera::WorldAt(Vec2 picture, bool pinned) const {
  const Vec2 half = HalfView(pinned ? LockedZoom : Zoom);
  const float nx = 2.0f * picture.x / static_cast<float>(DesignWidth) - 1.0f;
  const float ny = 1.0f - 2.0f * picture.y / static_cast<float>(DesignHeight);
  return {Position.x + nx * half.x, Position.y + ny * half.y};
}

Vec2 Camera::PictureOf(Vec2 world, bool pinned) const {
  const Vec2 half = HalfView(pinned ? LockedZoom : Zoom);
  const float nx = half.x != 0.0f ? (world.x - Position.x) / half.x : 0.0f;
  const float ny = half.y != 0.0f ? (world.y - Position.y) / half.y : 0.0f;
  return {(nx + 1.0f) * 0.5f * static_cast<float>(DesignWidth),
          (1.0f - ny) * 0.5f * static_cast<float>(DesignHeight)};
}

void Camera::Draw() { GetShaderConstants().CameraMatrix = ViewMatrix; }

void Camera::Pin(GameObject& object) const {
  auto* transform = object.GetComponentAs<Transform>();
  if (!transform) return;
  transform->Translation = Vec2(Position.x + transform->UI_Offsets.x, Position.y + transform->UI_Offsets.y);
  transform->IsDirty = true;
  transform->PinnedToView = true;
}

bool Camera::IsPinned(const GameObject& object) {
  const auto* transform = object.GetComponentAs<Transform>();
  return transform && transform->PinnedToView;
}

void Camera::Follow(Vec2 target) {
  if (!FollowPlayer) return;
  const bool firstLevel = ObjectManager && ObjectManager->CurrentScene == Names::Level1;
  RightBound = firstLevel ? Level1RightBound : DefaultRightBound;
  Position = Position + (target - Position) * FollowFactor;
  Position.x = std::min(RightBound, std::max(LeftBound, Position.x));
}

}  // namespace Nimb
