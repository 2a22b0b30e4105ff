#pragma once

#include <string>

#include "objects/Behavior.h"

namespace Nimb {

class SceneRequests;

// The level's goal. Its contact starts the win sequence and gives it a Timer; once the timer has
// run out the block leaves for NextScene (state 1), or for "MainMenu" when it names none.
class WinBlock : public Behavior {
 public:
  static constexpr BehaviorType BehaviorId = WinBlockBehavior;
  // Seconds of dt from the touch to the scene change.
  static constexpr float CelebrationTime = 7.0f;

  enum State : std::int32_t { Waiting = 0, Leaving = 1 };

  WinBlock();

  std::int32_t GetBehaviorType() override { return BehaviorId; }
  // "CurrState", "NextState" and "NextScene", read and written, so that a saved level still leads on.
  const FieldTable* Fields() override;
  IComponent* Clone() override;
  bool CanAttach(GameObject& archetype) override { return IComponent::CanAttach(archetype); }

  // In state 1, changes the scene; a finished Timer requests state 1.
  void OnUpdate(float dt) override;

  std::string NextScene;            // where a won level leads
  SceneRequests* Scenes = nullptr;  // non-owning; resolved at construction

 private:
  bool reportedEmpty = false;
};

}  // namespace Nimb
