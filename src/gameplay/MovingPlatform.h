#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "objects/Behavior.h"

namespace Nimb {

// Drives its object's Physics velocity along a list of points: back and forth, or in a closed
// loop (DirectRestart). A leg ends when the platform has travelled the leg's length, wherever it
// started; state 1 is the one-step leg change, state 0 the travel.
class MovingPlatform : public Behavior {
 public:
  static constexpr BehaviorType BehaviorId = MovingPlatformBehavior;

  MovingPlatform() : Behavior("MovingPlatform") {}

  std::int32_t GetBehaviorType() override { return BehaviorId; }
  // Read: "Points" (replaces the list), "MoveSpeed", "DirectRestart". Written: "MoveSpeed",
  // "Points", "DirectRestart"; the progress along the path is not saved.
  const FieldTable* Fields() override;
  IComponent* Clone() override;
  bool CanAttach(GameObject& archetype) override { return IComponent::CanAttach(archetype); }

  // In state 1: the next leg begins and sets the velocity.
  void OnInit() override;
  // Adds the distance moved in the last step; a finished leg requests state 1. dt is not used.
  void OnUpdate(float dt) override;

  float MoveSpeed = 1.0f;    // length of the velocity set on each leg
  std::vector<Vec2> Points;  // the path, world units
  std::int32_t FromIndex = 0;
  std::int32_t ToIndex = 0;
  bool DirectRestart = true;  // after the last point, straight back to point 0
  bool Reversed = false;      // travelling from the last point towards the first
  float LegDistance = 0.0f;   // distance travelled on the current leg, world units

 private:
  bool reportedMissing = false;
};

}  // namespace Nimb
