#pragma once

#include "objects/Behavior.h"

namespace Nimb {

// A static platform. It has no logic: it gives the object the behaviour the collision pass looks
// for, and its archetype "Platform" chooses the push-out response.
class Platform : public Behavior {
 public:
  static constexpr BehaviorType BehaviorId = PlatformBehavior;

  Platform() : Behavior("Platform") {}

  std::int32_t GetBehaviorType() override { return BehaviorId; }
  // "CurrState" and "NextState", read and written.
  const FieldTable* Fields() override;
  IComponent* Clone() override { return new Platform(); }
  bool CanAttach(GameObject& archetype) override { return IComponent::CanAttach(archetype); }
};

}  // namespace Nimb
