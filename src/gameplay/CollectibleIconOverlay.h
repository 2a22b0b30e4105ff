#pragma once

#include <cstdint>

#include "objects/Behavior.h"

namespace Nimb {

class HudState;

// The HUD's progress icon: four pictures (states 0 to 3) for none, up to half, more than half
// and all of IconMaximum items collected.
class CollectibleIconOverlay : public Behavior {
 public:
  static constexpr BehaviorType BehaviorId = CollectibleIconOverlayBehavior;

  CollectibleIconOverlay();

  std::int32_t GetBehaviorType() override { return BehaviorId; }
  IComponent* Clone() override;
  // Reads nothing; writes an empty "CollectibleIconOverlay" object.
  const FieldTable* Fields() override;
  bool CanAttach(GameObject&) override { return false; }

  // States 0 to 3 show their picture.
  void OnInit() override;
  // Takes the HUD state's current MaxCollectibles as IconMaximum and requests the icon level of the
  // current count; counts above the maximum or below 0 keep it.
  void OnUpdate(float dt) override;
  // The icon level for `count` of `maximum` items, or -1 when the level stays as it is.
  static std::int32_t IconLevel(std::int32_t count, std::int32_t maximum);

  HudState* Hud = nullptr;       // non-owning; resolved at construction
  std::int32_t IconMaximum = 0;  // the HUD's MaxCollectibles, taken again at every update
};

}  // namespace Nimb
