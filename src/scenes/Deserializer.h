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
class HudState;

// Reads scene and overlay files. Other parts queue paths on PendingFiles; every queued file is
// read at the start of the next step, before the object manager updates. A bad entity or key
// is skipped with a message on standard error naming the file, the entity and the fault; the
// rest of the file loads. Writing scenes is the SceneWriter's (GameObjectManager::Writer).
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
  // Builds the objects of `text` (a scene's text as SceneText gives it) into the list of
  // `sceneName`, leaving the current scene, its audio and its collectible total as they are.
  // False, with nothing made, when the text is not a scene. `built`, when given, gets the object
  // made from each entity of the text in order (null for an entity that made none).
  bool ReadSceneObjects(const std::string& text, const std::string& sceneName,
                        std::vector<GameObject*>* built = nullptr);

  // Marks the object as made now, after every object made before (AuthoredOrder).
  void NoteAuthored(GameObject& object);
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
  // Says that a path cannot be read, unless the last attempt failed the same way and the file
  // has not been read since.
  void ReportUnreadable(const std::string& path, const std::string& reason);
  GameObjectManager* Manager();
  GameObjectFactory* Factory();

  Engine& engine;
  GameObjectManager* manager = nullptr;           // looked up in Init
  GameObjectFactory* factory = nullptr;           // looked up in Init
  HudState* hud = nullptr;                        // looked up when a file first sets a total or a level
  std::map<std::string, std::string> unreadable;  // path -> the failure last reported for it
  std::set<std::string> queuedThisStep;           // paths read or queued in the running Update
  std::uint64_t lastAuthored = 0;                 // the last AuthoredOrder given
};

}  // namespace Nimb
