/*
 * Keeps the tally of collected items and dispatches the two sounds of a collect. Init fetches the
 * object manager, through which Collect later finds the player and its sound lists.
 */
#include "ui/UISystem.h"

#include <string>
#include <vector>

#include "audio/SoundEffectRegistry.h"
#include "audio/SoundEvent.h"
#include "engine/Engine.h"
#include "objects/EventManager.h"
#include "objects/GameObject.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

UISystem::UISystem() = default;
UISystem::~UISystem() = default;

void UISystem::Init() {
  objects = Engine::Instance().Get<GameObjectManager>();
  // The hook holds a bare pointer to this system, so it must not run once the system is destroyed.
  if (objects) objects->Flow.AddSceneChangeHook([this] { CollectedCount = 0; });
}

void UISystem::Collect() {
  // Each event is tested on its own, so one already drawn is kept while the other is tried again.
  if (!CollectSound || !ReactSound) {
    GameObject* player = objects ? objects->FindObject("Player") : nullptr;
    auto* registry = player ? player->GetComponentAs<SoundEffectRegistry>() : nullptr;
    if (registry) {
      if (!CollectSound) CollectSound = DrawSoundEvent(registry->CollectSounds, "toy_jingle");
      if (!ReactSound) ReactSound = DrawSoundEvent(registry->CollectReactSounds, "happy_cat_noises");
    }
  }
  ++CollectedCount;
  if (CollectSound) EventManager::Instance().Dispatch(*CollectSound);
  if (ReactSound) EventManager::Instance().Dispatch(*ReactSound);
}

}  // namespace Nimb
