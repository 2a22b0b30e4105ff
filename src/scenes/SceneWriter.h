#pragma once

#include <string>
#include <vector>

namespace Nimb {

class Engine;
class GameObject;
class GameObjectFactory;
class GameObjectManager;
class JsonWriter;

// Writes scenes and entities as scene files hold them: the editor's saves and snapshots, and the
// entity texts it authors and merges edits into. A level's objects are written as designed (their
// AuthoredEntity), not as play left them. Owned by the object manager (GameObjectManager::Writer).
class SceneWriter {
 public:
  SceneWriter(GameObjectManager& manager, Engine& engine) : manager(manager), engine(engine) {}

  // Writes the scene to `path` in one piece, replacing the old file only when the whole text is
  // on disk. False (with the reason on standard error, and in `reason` when given) when nothing
  // was written: an empty scene or a failed write.
  bool WriteScene(const std::string& path, const std::string& sceneName, std::string* reason = nullptr);
  // The text WriteScene writes for the scene; empty for a scene without objects.
  std::string SceneText(const std::string& sceneName);
  // The objects of the scene a save writes, in the order it writes them: the order the level made
  // them in (AuthoredOrder); what the game spawned is left out.
  std::vector<GameObject*> SavedObjects(const std::string& sceneName);
  // The entity text of the object as it is now (ComposeObject), to author an object the editor
  // made; with `full` every component whole, for comparing before and after an edit.
  std::string ObjectText(GameObject& object, bool full);
  // The entity a level file would hold for the object as it is now, to author an object the
  // editor made: its archetype and name, and only the members and fields it sets over its
  // archetype (everything, when the archetype is not loaded or it has none).
  std::string AuthoredText(GameObject& object);
  // Merges an edit of the object into its AuthoredEntity: every member and every component field
  // whose value differs between `before` and `after` (ObjectText with `full`, around the edit) is
  // taken from `after`; a component `after` lacks is taken out. An object without AuthoredEntity
  // is authored as it is now (AuthoredText).
  void MergeEdit(GameObject& object, const std::string& before, const std::string& after);

 private:
  // Writes the whole document of the scene; false for a scene without objects.
  bool ComposeScene(const std::string& sceneName, JsonWriter& writer);
  // Writes one entity as the running object is: components (those the archetype supplies left
  // out, or each field the archetype sets the same), weight, parallax, name and archetype; with
  // `full` every component whole.
  void ComposeObject(GameObject& object, JsonWriter& writer, bool full);
  GameObjectFactory* Factory();

  GameObjectManager& manager;
  Engine& engine;
  GameObjectFactory* factory = nullptr;  // looked up on first use
};

}  // namespace Nimb
