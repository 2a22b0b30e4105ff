#pragma once

#include <cstdint>
#include <string>

#include "objects/IEvent.h"

namespace Nimb {

class GameObject;

// One player pair of the collision pass: posted once per pair and delivered at once to the
// collision system, which tests the two boxes and answers a contact.
class CollisionEvent : public IEvent {
 public:
  CollisionEvent() = default;
  CollisionEvent(GameObject* first, GameObject* second, std::int32_t collisionType)
      : First(first), Second(second), CollisionType(collisionType) {}

  EventType GetType() const override { return CollisionEventType; }
  void SetLabel(const std::string& label) override { Label = label; }
  std::string GetLabel() const override { return Label; }

  GameObject* First = nullptr;     // non-owning: the player
  GameObject* Second = nullptr;    // non-owning: the other object of the pair
  std::int32_t CollisionType = 0;  // the kind of Second's collider
  std::string Label;               // always empty for collisions
};

}  // namespace Nimb
