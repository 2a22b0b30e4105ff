#pragma once

#include "objects/Behavior.h"
#include "rendering/VfxEvent.h"

namespace Nimb {

// An item to collect. The collision response counts it, hides it (Alpha 0) and sends Effect, a
// sparkle where the item stood; an item whose Alpha is 0 is never collected again.
class Collectible : public Behavior {
 public:
  static constexpr BehaviorType BehaviorId = CollectibleBehavior;

  enum State : std::int32_t { Waiting = 0, Collected = 1 };

  Collectible() : Behavior("Collectible") {}

  std::int32_t GetBehaviorType() override { return BehaviorId; }
  // Reads "CurrState" and "NextState"; writes nothing (its state comes from its archetype).
  const FieldTable* Fields() override;
  IComponent* Clone() override { return new Collectible(); }
  bool CanAttach(GameObject& archetype) override { return IComponent::CanAttach(archetype); }

  // Entering state 0: aims Effect at the item.
  void OnInit() override;
  // In state 1 the item stays hidden.
  void OnUpdate(float dt) override;

  VfxEvent Effect;

 private:
  bool reportedMissing = false;
};

// The sparkle rule of the current scene's walk: a "Collectible_Sparkle" whose timer has finished
// is marked for deletion.
void MarkFinishedSparkle(GameObject& object);

}  // namespace Nimb
