/*
 * Notes the current and the wanted scene on the manager and marks the change as under way; without
 * a manager, nothing happens.
 */
#include "scenes/ChangeScene.h"

#include "engine/Engine.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

void ChangeScene(const std::string& name) {
  auto* manager = Engine::Instance().Get<GameObjectManager>();
  if (!manager) return;
  manager->TransitionActive = true;
  manager->PreviousScene = manager->CurrentScene;
  manager->NextScene = name;
  manager->SetLoadingScreen();
  manager->SceneLoaded = false;
}

}  // namespace Nimb
