#pragma once

#include "objects/Behavior.h"
#include "rendering/VfxEvent.h"

namespace Nimb {

// A hazard. Its contact hurts or kills the cat (the collision response) and sends Effect: a
// poison splash 150 below the block or, for a block showing "LV2Spikes", vines, which also grow
// when the block first enters a state.
class LoseBlock : public Behavior {
 public:
  static constexpr BehaviorType BehaviorId = LoseBlockBehavior;
  // How far below the block its effect appears, world units.
  static constexpr float EffectDrop = 150.0f;

  LoseBlock() : Behavior("Lose Block") {}

  std::int32_t GetBehaviorType() override { return BehaviorId; }
  // Reads "CurrState" and "NextState"; writes nothing (its state comes from its archetype).
  const FieldTable* Fields() override;
  IComponent* Clone() override { return new LoseBlock(); }
  bool CanAttach(GameObject& archetype) override { return IComponent::CanAttach(archetype); }

  // On every state entry: aims Effect below the block; vines are sent at once.
  void OnInit() override;

  VfxEvent Effect;

 private:
  bool reportedMissing = false;
};

}  // namespace Nimb
