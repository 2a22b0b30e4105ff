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
  // "CurrState", "NextState".
  void Read(const rapidjson::Value& value) override;
  IComponent* Clone() override { return new Platform(); }
  // "CurrState" and "NextState".
  void Write(JsonWriter& writer) override;
  bool CanAttach(GameObject& archetype) override { return IComponent::CanAttach(archetype); }
};

}  // namespace Nimb
