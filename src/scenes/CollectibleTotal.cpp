/*
 * Derives a scene's collectible total from its object list and passes it to the manager's record
 * and, for the current scene, to the HUD.
 */
#include "scenes/CollectibleTotal.h"

#include "objects/Behavior.h"
#include "objects/GameNames.h"
#include "objects/GameObject.h"
#include "scenes/GameObjectManager.h"
#include "scenes/HudState.h"

namespace Nimb {

std::int32_t CollectibleTotal::ToysIn(const std::vector<GameObject*>& objects) {
  std::int32_t toys = 0;
  for (const GameObject* object : objects)
    if (object && !object->SpawnedAtRunTime && !object->MarkedForDeletion &&
        object->HasBehavior(CollectibleBehavior))
      ++toys;
  return toys;
}

void CollectibleTotal::Follow(GameObjectManager& objects, HudState* hud, const std::string& sceneName,
                              bool evenWithoutToys) {
  if (sceneName.empty() || Names::IsOverlay(sceneName)) return;
  const ObjectList* list = objects.FindList(sceneName);
  const std::int32_t toys = list ? ToysIn(*list) : 0;
  // A scene without a list counts as 0 toys, so it keeps its recorded total unless evenWithoutToys
  // is set.
  if (toys == 0 && !evenWithoutToys) return;
  const std::int32_t* recorded = objects.GetCollectibleTotal(sceneName);
  if (!recorded || *recorded != toys) objects.SetCollectibleTotal(sceneName, toys);
  // CurrentScene must already name the level, as Deserializer::ReadScene arranges before it calls
  // Follow.
  if (hud && sceneName == objects.CurrentScene) hud->MaxCollectibles = toys;
}

}  // namespace Nimb
