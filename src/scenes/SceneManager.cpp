/*
 * Queues the opening scene at start-up, or does nothing when no object manager is registered.
 */
#include "scenes/SceneManager.h"

#include "engine/Engine.h"
#include "scenes/GameNames.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

void SceneManager::Init() {
  if (auto* objects = Engine::Instance().Get<GameObjectManager>()) objects->LoadScene(Names::StartToBlack);
}

}  // namespace Nimb
