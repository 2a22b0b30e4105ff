/*
 * Answers which object lies under a point and shifts an object with everything that remembers its
 * position. Box supplies a centre and half extents, Covers tests a point against them, and Pick
 * uses Covers to filter and Box again to compare sizes. MoveBy is independent of these and changes
 * the object in place.
 */
#include "editor/WorldPicker.h"

#include <cmath>

#include "gameplay/MovingPlatform.h"
#include "gameplay/Physics.h"
#include "gameplay/RectCollider.h"
#include "objects/Behavior.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Sprite.h"
#include "objects/GameNames.h"

namespace Nimb {

bool WorldPicker::Box(const GameObject& object, Vec2& centre, Vec2& halfSize) {
  const auto* transform = object.GetComponentAs<Transform>();
  if (!transform || !object.GetComponentAs<Sprite>()) return false;
  const auto* collider = object.GetComponentAs<RectCollider>();
  // A collider with a zero or negative side could hardly be clicked, so the picture's square is
  // used instead.
  if (collider && collider->Dimensions.x > 0.0f && collider->Dimensions.y > 0.0f) {
    centre = collider->Centre(transform->Translation);
    halfSize = collider->Dimensions;
  } else {
    centre = transform->Translation;
    // Collider dimensions are used as half extents as they are, while the scale is a full size: a
    // scale of -4 by 2 gives 2 by 1. The absolute value keeps a negative scale from making a box
    // that holds no point.
    halfSize = {0.5f * std::fabs(transform->Scale.x), 0.5f * std::fabs(transform->Scale.y)};
  }
  return true;
}

bool WorldPicker::Covers(const GameObject& object, Vec2 point) {
  Vec2 centre, half;
  if (object.MarkedForDeletion || !Box(object, centre, half)) return false;
  // The edges count: centre 10 and half size 2 cover 8 to 12 inclusive.
  return std::fabs(point.x - centre.x) <= half.x && std::fabs(point.y - centre.y) <= half.y;
}

GameObject* WorldPicker::Pick(const ObjectList& list, const ObjectList& above, Vec2 point, Vec2 abovePoint) {
  for (const GameObject* cover : above)
    if (cover && Covers(*cover, abovePoint)) return nullptr;
  GameObject* smallest = nullptr;
  float smallestArea = 0.0f;
  GameObject* background = nullptr;
  int backgrounds = 0;
  // Goes from the last drawn to the first; with the strict comparison below, the first one met of
  // equal size stays.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    GameObject* object = *it;
    if (!object || !Covers(*object, point)) continue;
    if (object->ArchetypeName == Names::BackgroundArchetype) {
      if (!background) background = object;
      ++backgrounds;
      continue;
    }
    Vec2 centre, half;
    Box(*object, centre, half);
    // This is a quarter of the true area, which leaves the order the same: a box of 4 by 2 gives
    // 2.
    const float area = half.x * half.y;
    if (!smallest || area < smallestArea) {
      smallest = object;
      smallestArea = area;
    }
  }
  // Sky and hills lie under everything: a click beside the level's objects must not take a
  // layer of them, and only one that is alone under the pointer can be meant.
  if (!smallest && backgrounds == 1) return background;
  return smallest;
}

void WorldPicker::MoveBy(GameObject& object, Vec2 delta, bool pinned) {
  auto* transform = object.GetComponentAs<Transform>();
  if (!transform) return;
  if (pinned) transform->UI_Offsets = transform->UI_Offsets + delta;
  transform->Translation = transform->Translation + delta;
  transform->StartTranslation = transform->StartTranslation + delta;
  transform->IsDirty = true;
  if (auto* physics = object.GetComponentAs<Physics>())
    physics->PrevTranslation = physics->PrevTranslation + delta;
  Behavior* behavior = GetBehavior(object);
  // The behaviour's type is checked before the cast. Shifting each point by the same delta keeps
  // the shape of the path.
  if (behavior && behavior->GetBehaviorType() == MovingPlatform::BehaviorId)
    for (Vec2& point : static_cast<MovingPlatform*>(behavior)->Points) point = point + delta;
}

}  // namespace Nimb
