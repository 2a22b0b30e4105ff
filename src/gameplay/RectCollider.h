#pragma once

#include <cstdint>

#include "engine/Math.h"
#include "objects/CollisionComponent.h"

namespace Nimb {

// An axis-aligned box around the owner's Translation + TranslationOffset, reaching Dimensions
// (half-width, half-height) to each side. The player collision pass tests it against the
// player's box; menu buttons use it as their hit box.
class RectCollider : public CollisionComponent {
 public:
  RectCollider() : CollisionComponent("RectCollider") {}

  std::int32_t GetCollisionType() override { return CollisionType; }
  // No step: objects leave it out of theirs (a class below cannot give it one).
  void Update(float) final {}
  bool HasStep() const final { return false; }
  // "CollisionType", "Dimensions", "TranslationOffset", "IsTrigger", read and written in this order.
  const FieldTable* Fields() override;
  IComponent* Clone() override;

  // The box centre for an owner at `translation`, world units.
  Vec2 Centre(Vec2 translation) const { return translation + TranslationOffset; }
  bool OutlineBox(Vec2& halfSize, Vec2& offset) const override {
    halfSize = Dimensions;
    offset = TranslationOffset;
    return true;
  }

  bool IsTrigger = true;               // kept, saved and edited; the collision rules ignore it
  Vec2 Dimensions{0.0f, 0.0f};         // half-width and half-height, world units
  Vec2 TranslationOffset{0.0f, 0.0f};  // box centre relative to the owner's Translation
  std::int32_t CollisionType = RectangleCollision;
};

}  // namespace Nimb
