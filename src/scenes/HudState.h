#pragma once

#include <cstdint>

#include "engine/ISystem.h"
#include "scenes/ToyRecord.h"

namespace Nimb {

// The numbers the heads-up display shows. Scene files set the total, play sets the rest; the
// health and count sprites read them. The game flow zeroes CollectedCount at every scene change,
// after the level left has handed its count to Toys.
class HudState : public ISystem {
 public:
  static constexpr SystemType Type = HudStateType;

  void Init() override {}
  void Update(float) override {}
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

  std::int32_t MaxCollectibles = 47;  // the level's collectible total; a scene file replaces it
  std::int32_t CollectedCount = 0;    // items collected since the last scene change
  std::int32_t ShownHealth = 0;       // the player's health, copied here every step
  std::int32_t ShownMaxHealth = 0;    // the player's full health: the row of hearts is this long
  ToyRecord Toys;                     // the toys of the levels left in this run

  // The toys of the whole run so far: the levels left and the current one.
  std::int32_t RunFound() const { return Toys.Found() + CollectedCount; }
};

}  // namespace Nimb
