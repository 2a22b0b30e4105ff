#include "ui/UISystem.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/SoundEffectRegistry.h"
#include "audio/SoundEvent.h"
#include "engine/Engine.h"
#include "objects/EventManager.h"
#include "objects/GameObject.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

namespace {

// A sound event for one path of the list, chosen with rand(); null for an empty list.
std::unique_ptr<SoundEvent> DrawSound(const std::vector<std::string>& paths, const char* label) {
  if (paths.empty()) return nullptr;
  const std::size_t pick = static_cast<std::size_t>(std::rand()) % paths.size();
  auto event = std::make_unique<SoundEvent>(paths[pick], label, 0);
  // Posting does not deliver it; the collect dispatches it below.
  EventManager::Instance().Post(*event);
  return event;
}

}  // namespace

UISystem::UISystem() = default;
UISystem::~UISystem() = default;

void UISystem::Init() {
  objects = Engine::Instance().Get<GameObjectManager>();
  if (objects) objects->Flow.AddSceneChangeHook([this] { CollectedCount = 0; });
}

void UISystem::Collect() {
  if (!CollectSound || !ReactSound) {
    GameObject* player = objects ? objects->FindObject("Player") : nullptr;
    auto* registry = player ? player->GetComponentAs<SoundEffectRegistry>() : nullptr;
    if (registry) {
      if (!CollectSound) CollectSound = DrawSound(registry->CollectSounds, "toy_jingle");
      if (!ReactSound) ReactSound = DrawSound(registry->CollectReactSounds, "happy_cat_noises");
    }
  }
  ++CollectedCount;
  if (CollectSound) EventManager::Instance().Dispatch(*CollectSound);
  if (ReactSound) EventManager::Instance().Dispatch(*ReactSound);
}

}  // namespace Nimb
