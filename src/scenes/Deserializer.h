#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

#include "engine/ISystem.h"

namespace Nimb {

class Engine;
class GameObject;
class GameObjectFactory;
class GameObjectManager;
class JsonWriter;
class HudState;

// Reads scene and overlay files. Other parts queue paths on PendingFiles; every queued file is
// read at the start of the next step, before the object manager updates. A bad entity or key
// is skipped with a message on standard error naming the file, the entity and the fault; the
// rest of the file loads.
class Deserializer : public ISystem {
 public:
  static constexpr SystemType Type = DeserializerType;

  // The engine under construction; only its system list may be used before Init.
  explicit Deserializer(Engine& engine) : engine(engine) {}

  // Looks up the object manager and the factory.
  void Init() override;
  // Reads every pending file, also those queued while reading ("OldScene"). A path an "OldScene"
  // list names that is already read or queued in this step is reported and not queued again,
  // so lists that name each other (or themselves) end. dt is unused.
  void Update(float dt) override;
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

  // Reads one file (a path relative to the working directory). A file that cannot be opened or
  // parsed, or whose root is not an object, is reported and read no further.
  void ReadFile(const std::string& path);
  // One member of a file's root object; sets SceneLoaded whatever the key.
  void ReadTopLevel(const std::string& key, const rapidjson::Value& value);
  // Writes the scene to `path` in one piece, replacing the old file only when the whole text is
  // on disk. False (with the reason on standard error, and in `reason` when given) when nothing
  // was written: an empty scene or a failed write.
  bool WriteScene(const std::string& path, const std::string& sceneName, std::string* reason = nullptr);
  // The text WriteScene writes for the scene; empty for a scene without objects.
  std::string SceneText(const std::string& sceneName);
  // Builds the objects of `text` (a scene's text as SceneText gives it) into the list of
  // `sceneName`, leaving the current scene, its audio and its collectible total as they are.
  // False, with nothing made, when the text is not a scene. `built`, when given, gets the object
  // made from each entity of the text in order (null for an entity that made none).
  bool ReadSceneObjects(const std::string& text, const std::string& sceneName,
                        std::vector<GameObject*>* built = nullptr);

  // The objects of the scene a save writes, in the order it writes them: the order the level made
  // them in (AuthoredOrder); what the game spawned is left out.
  std::vector<GameObject*> SavedObjects(const std::string& sceneName);
  // Marks the object as made now, after every object made before (AuthoredOrder).
  void NoteAuthored(GameObject& object);
  // The entity text of the object as it is now (ComposeObject), to author an object the editor
  // made; with `full` every component whole, for comparing before and after an edit.
  std::string ObjectText(GameObject& object, bool full);
  // Merges an edit of the object into its AuthoredEntity: every member and every component field
  // whose value differs between `before` and `after` (ObjectText with `full`, around the edit) is
  // taken from `after`; a component `after` lacks is taken out. An object without AuthoredEntity
  // is authored whole from `after`... as it is now (ObjectText).
  void MergeEdit(GameObject& object, const std::string& before, const std::string& after);

  // File paths waiting to be read. Taking the first entry moves the last one into its place,
  // so A, B, C are read A, C, B.
  std::vector<std::string> PendingFiles;
  // Set by every member of a file read; the game flow clears it when a scene change is asked for
  // and so learns whether the destination could be read.
  bool SceneLoaded = false;

 private:
  // Appends an "OldScene" path unless this step has read or queued it already, or it leads out
  // of the game's folder (absolute, or climbing out through "..").
  void QueueOldScene(std::string path);
  void ReadScene(const rapidjson::Value& scene);
  void ReadAudio(const rapidjson::Value& scene);
  void ReadEntities(const rapidjson::Value& scene, const std::string& sceneName,
                    std::vector<GameObject*>* built = nullptr);
  // Writes the whole document of the scene; false for a scene without objects.
  bool ComposeScene(const std::string& sceneName, JsonWriter& writer);
  // Writes one entity as the running object is: components (those the archetype supplies left
  // out, or each field the archetype sets the same), weight, parallax, name and archetype; with
  // `full` every component whole.
  void ComposeObject(GameObject& object, JsonWriter& writer, bool full);
  // Says that a path cannot be read, unless the last attempt failed the same way and the file
  // has not been read since.
  void ReportUnreadable(const std::string& path, const std::string& reason);
  GameObjectManager* Manager();
  GameObjectFactory* Factory();

  Engine& engine;
  GameObjectManager* manager = nullptr;           // looked up in Init
  GameObjectFactory* factory = nullptr;           // looked up in Init
  HudState* hud = nullptr;                        // looked up when a file first sets "MaxCollectibles"
  std::map<std::string, std::string> unreadable;  // path -> the failure last reported for it
  std::set<std::string> queuedThisStep;           // paths read or queued in the running Update
  std::uint64_t lastAuthored = 0;                 // the last AuthoredOrder given
};

}  // namespace Nimb
