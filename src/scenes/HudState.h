#pragma once

#include <cstdint>

#include "engine/ISystem.h"

namespace Nimb {

// The numbers the heads-up display shows. Scene files set the total, play sets the rest; the
// health and count sprites read them. The game flow zeroes CollectedCount at every scene change.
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
};

}  // namespace Nimb
