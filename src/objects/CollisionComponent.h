#pragma once

#include <cstdint>

#include "engine/Math.h"
#include "objects/IComponent.h"

namespace Nimb {

// The kinds of collider. Only the axis-aligned rectangle exists and is handled.
enum CollisionKind : std::int32_t {
  RectangleCollision = 0,
};

// Base of colliders: the component of type 3 that the player collision pass looks for.
class CollisionComponent : public IComponent {
 public:
  static constexpr ComponentType Kind = ColliderKind;

  using IComponent::IComponent;

  std::int32_t GetType() override { return Kind; }
  // The collider's kind; pairs whose other collider is not a rectangle are ignored.
  virtual std::int32_t GetCollisionType() = 0;
  // The box the debug outline draws: half-width and half-height, and its centre relative to the
  // owner's Translation (world units); false for a collider without one.
  virtual bool OutlineBox(Vec2& halfSize, Vec2& offset) const {
    (void)halfSize;
    (void)offset;
    return false;
  }
};

}  // namespace Nimb
