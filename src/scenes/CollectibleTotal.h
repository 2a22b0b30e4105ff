#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Nimb {

class GameObject;
class GameObjectManager;
class HudState;

// The collectible total of a level is the number of toys it holds: the HUD's "of N" and the
// "MaxCollectibles" a save writes follow the level's toys, so that a designer who adds or removes
// one never has to keep a second number in step. A scene without toys (a menu, an overlay, a
// level file of the tests' own) keeps the total its file gives.
class CollectibleTotal {
 public:
  // The toys among `objects`: objects with a collectible behaviour that the level holds (not
  // spawned at run time, not being deleted), collected or not.
  static std::int32_t ToysIn(const std::vector<GameObject*>& objects);
  // Makes the total of the level `sceneName` its number of toys: recorded for its save, and the
  // HUD's when it is the current scene. Overlays are left alone, and so is a level without toys
  // unless `evenWithoutToys` (the designer took its last toy away). `hud` may be null.
  static void Follow(GameObjectManager& objects, HudState* hud, const std::string& sceneName,
                     bool evenWithoutToys);
};

}  // namespace Nimb
