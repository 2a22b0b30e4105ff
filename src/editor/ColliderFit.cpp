#include "editor/ColliderFit.h"

#include <cmath>

#include "gameplay/RectCollider.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Sprite.h"

namespace Nimb {

namespace {
// The new length of a box measure `base` taken at scale `from`, for the scale `to`; unchanged
// when it was taken at scale 0 (there is no ratio).
float Scaled(float base, float from, float to, bool absolute) {
  if (from == 0.0f) return base;
  const float ratio = to / from;
  return base * (absolute ? std::fabs(ratio) : ratio);
}
}  // namespace

bool ColliderFit::CanFit(const GameObject& object) {
  return object.GetComponentAs<Transform>() && object.GetComponentAs<Sprite>() &&
         object.GetComponentAs<RectCollider>();
}

bool ColliderFit::FitToSprite(GameObject& object) {
  if (!CanFit(object)) return false;
  const auto* transform = object.GetComponentAs<Transform>();
  auto* collider = object.GetComponentAs<RectCollider>();
  // The sprite is drawn on a unit quad scaled by Scale around the Translation.
  collider->Dimensions = {0.5f * std::fabs(transform->Scale.x), 0.5f * std::fabs(transform->Scale.y)};
  collider->TranslationOffset = {0.0f, 0.0f};
  return true;
}

void ColliderFit::Rebase(Vec2 scale, Vec2 dimensions, Vec2 offset) {
  baseScale = scale;
  baseDimensions = dimensions;
  baseOffset = offset;
}

void ColliderFit::Before(GameObject* object) {
  noted = false;
  const auto* transform = object ? object->GetComponentAs<Transform>() : nullptr;
  const auto* collider = object ? object->GetComponentAs<RectCollider>() : nullptr;
  if (!transform || !collider) {
    held = nullptr;
    return;
  }
  const bool same = object == held && object->EditorSerial == heldSerial && transform->Scale == lastScale &&
                    collider->Dimensions == lastDimensions && collider->TranslationOffset == lastOffset;
  if (!same) {
    held = object;
    heldSerial = object->EditorSerial;
    Rebase(transform->Scale, collider->Dimensions, collider->TranslationOffset);
  }
  lastScale = transform->Scale;
  lastDimensions = collider->Dimensions;
  lastOffset = collider->TranslationOffset;
  noted = true;
}

void ColliderFit::After(GameObject* object) {
  if (!noted || !object || object != held) return;
  noted = false;
  const auto* transform = object->GetComponentAs<Transform>();
  auto* collider = object->GetComponentAs<RectCollider>();
  if (!transform || !collider) {
    held = nullptr;
    return;
  }
  // The box itself was edited in this frame: it is the designer's, and the new base.
  if (collider->Dimensions != lastDimensions || collider->TranslationOffset != lastOffset) {
    Rebase(transform->Scale, collider->Dimensions, collider->TranslationOffset);
  } else if (transform->Scale != lastScale) {
    const Vec2 to = transform->Scale;
    collider->Dimensions = {Scaled(baseDimensions.x, baseScale.x, to.x, true),
                            Scaled(baseDimensions.y, baseScale.y, to.y, true)};
    collider->TranslationOffset = {Scaled(baseOffset.x, baseScale.x, to.x, false),
                                   Scaled(baseOffset.y, baseScale.y, to.y, false)};
  }
  lastScale = transform->Scale;
  lastDimensions = collider->Dimensions;
  lastOffset = collider->TranslationOffset;
}

}  // namespace Nimb
