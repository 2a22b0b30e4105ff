#pragma once

#include <string>
#include <unordered_set>

namespace Nimb {

class GameObjectFactory;
class GameObjectManager;

// Which sound events the scenes use: the paths their objects' sound lists (SoundEffectRegistry)
// and the scenes' start and end audio name. The sound system keeps these decoded and lets the
// others go at a scene change, as the resource cache does with pictures.
class SceneSounds {
 public:
  // Neither is owned; either may be null (then it adds nothing).
  SceneSounds(const GameObjectManager* objects, const GameObjectFactory* factory)
      : objects(objects), factory(factory) {}

  // The paths the objects of every loaded list (scene and overlays) name, and the current
  // scene's start and end audio.
  std::unordered_set<std::string> InUse() const;
  // The "event:/..." paths the scene file at `path` names anywhere, and those of the loaded
  // archetypes its entities name; empty when it cannot be read (the scene reader says why).
  std::unordered_set<std::string> InSceneFile(const std::string& path) const;

 private:
  const GameObjectManager* objects;  // not owned
  const GameObjectFactory* factory;  // not owned
};

}  // namespace Nimb
