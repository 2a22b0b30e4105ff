#pragma once

#include "objects/Behavior.h"

namespace Nimb {

class HudState;

// The HUD's count of collected items: writes the HUD state's CollectedCount as the sprite's text.
class CollectibleOverlay : public Behavior {
 public:
  static constexpr BehaviorType BehaviorId = CollectibleOverlayBehavior;

  CollectibleOverlay();

  std::int32_t GetBehaviorType() override { return BehaviorId; }
  IComponent* Clone() override;
  // Reads nothing; writes an empty "CollectibleOverlay" object.
  const FieldTable* Fields() override;
  bool CanAttach(GameObject&) override { return false; }

  void OnUpdate(float dt) override;

  HudState* Hud = nullptr;  // non-owning; resolved at construction
};

}  // namespace Nimb
