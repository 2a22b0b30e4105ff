#include "editor/WorldPicker.h"

#include <cmath>

#include "gameplay/MovingPlatform.h"
#include "gameplay/Physics.h"
#include "gameplay/RectCollider.h"
#include "objects/Behavior.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Sprite.h"

namespace Nimb {

bool WorldPicker::Box(const GameObject& object, Vec2& centre, Vec2& halfSize) {
  const auto* transform = object.GetComponentAs<Transform>();
  if (!transform || !object.GetComponentAs<Sprite>()) return false;
  const auto* collider = object.GetComponentAs<RectCollider>();
  if (collider && collider->Dimensions.x > 0.0f && collider->Dimensions.y > 0.0f) {
    centre = collider->Centre(transform->Translation);
    halfSize = collider->Dimensions;
  } else {
    centre = transform->Translation;
    halfSize = {0.5f * std::fabs(transform->Scale.x), 0.5f * std::fabs(transform->Scale.y)};
  }
  return true;
}

GameObject* WorldPicker::ObjectAt(const ObjectList& list, Vec2 point) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    GameObject* object = *it;
    Vec2 centre, half;
    if (!object || object->MarkedForDeletion || !Box(*object, centre, half)) continue;
    if (std::fabs(point.x - centre.x) <= half.x && std::fabs(point.y - centre.y) <= half.y) return object;
  }
  return nullptr;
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
  if (behavior && behavior->GetBehaviorType() == MovingPlatform::BehaviorId)
    for (Vec2& point : static_cast<MovingPlatform*>(behavior)->Points) point = point + delta;
}

}  // namespace Nimb
