#pragma once

#include <cstdint>

#include "objects/IComponent.h"

namespace Nimb {

// The number of a behaviour kind, returned by Behavior::GetBehaviorType.
enum BehaviorType : std::int32_t {
  PlayerControllerBehavior = 0,
  PlatformBehavior = 1,
  LoseBlockBehavior = 2,
  WinBlockBehavior = 3,
  CollectibleBehavior = 4,
  ButtonBehavior = 5,
  MovingPlatformBehavior = 6,
  CollectibleOverlayBehavior = 7,
  CollectibleIconOverlayBehavior = 8,
  BreakPlatformBehavior = 10,
  ToyTallyBehavior = 11,
};

// A component with gameplay logic and a small state machine: CurrState follows NextState one
// step late, with OnExit and OnInit around every change.
class Behavior : public IComponent {
 public:
  using IComponent::IComponent;

  std::int32_t GetType() override { return BehaviorKind; }
  // Runs the state machine: on a change OnExit, switch, OnInit; then OnUpdate every step.
  void Update(float dt) override;
  // Every behaviour states its own rule for saving.
  bool CanAttach(GameObject& archetype) override = 0;

  // Entering CurrState.
  virtual void OnInit() {}
  // Per-step work.
  virtual void OnUpdate(float dt) { (void)dt; }
  // Leaving CurrState; also called once before the first OnInit, so it must be harmless then.
  virtual void OnExit() {}
  virtual std::int32_t GetBehaviorType() = 0;

  std::int32_t CurrState = -1;  // the state whose OnInit has run
  std::int32_t NextState = 0;   // the requested state
};

}  // namespace Nimb
