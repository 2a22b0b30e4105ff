#pragma once

#include <cstdint>
#include <memory>

#include "engine/ISystem.h"

namespace Nimb {

class GameObjectManager;
class SoundEvent;

// The numbers the heads-up display shows, and the sounds of collecting.
class UISystem : public ISystem {
 public:
  static constexpr SystemType Type = UISystemType;

  UISystem();
  ~UISystem() override;

  // Resolves the object manager; every scene change asked for from then on resets CollectedCount.
  void Init() override;
  void Update(float) override {}
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

  // Counts one collected item and plays the collect jingle and the cat's reaction. The two sounds
  // are drawn from the current "Player"'s sound lists on the first collect that finds them, then
  // replayed on every later collect. Without a "Player", or with an empty list, that sound is not
  // played (and drawn again next time); the item still counts.
  void Collect();

  std::int32_t MaxCollectibles = 47;         // the level's collectible total; a scene file replaces it
  std::int32_t CollectedCount = 0;           // items collected since the last scene change
  std::int32_t ShownHealth = 0;              // the player's health, copied here every step
  std::unique_ptr<SoundEvent> CollectSound;  // null until drawn
  std::unique_ptr<SoundEvent> ReactSound;    // null until drawn

 private:
  GameObjectManager* objects = nullptr;  // resolved in Init
};

}  // namespace Nimb
