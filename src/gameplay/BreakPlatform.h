#pragma once

#include "objects/Behavior.h"

namespace Nimb {

class SoundSystem;

// A platform that starts to break when the cat lands on it (state 1), becomes passable after
// TimeBeforeBreak (state 2, PlatActive false) and comes back after TimeBeforeRespawn (state 0).
class BreakPlatform : public Behavior {
 public:
  static constexpr BehaviorType BehaviorId = BreakPlatformBehavior;

  enum State : std::int32_t { Intact = 0, Breaking = 1, Broken = 2 };

  BreakPlatform();

  std::int32_t GetBehaviorType() override { return BehaviorId; }
  // "TimeBeforeBreak", "TimeBeforeRespawn", read and written; the countdowns and PlatActive are
  // not saved.
  const FieldTable* Fields() override;
  IComponent* Clone() override;
  bool CanAttach(GameObject& archetype) override { return IComponent::CanAttach(archetype); }

  // The state's animation; breaking also plays the break sound.
  void OnInit() override;
  // The countdown of the breaking and broken states; dt in the engine's seconds.
  void OnUpdate(float dt) override;

  float TimeBeforeBreak = 5.0f;    // seconds of dt from the landing to the break
  SoundSystem* Sound = nullptr;    // non-owning; resolved at construction
  float TimeBeforeRespawn = 5.0f;  // seconds of dt from the break to the return
  float BreakTimer = 0.0f;
  float RespawnTimer = 0.0f;
  bool PlatActive = true;  // solid; the platform contact ignores it while false
};

}  // namespace Nimb
