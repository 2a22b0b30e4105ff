#include "scenes/Deserializer.h"

#include <rapidjson/document.h>

#include <cstdio>

#include "engine/DataReport.h"
#include "engine/Engine.h"
#include "engine/JsonRead.h"
#include "objects/GameObject.h"
#include "platform/JsonFile.h"
#include "platform/PathInsideFolder.h"
#include "scenes/CollectibleTotal.h"
#include "scenes/GameObjectFactory.h"
#include "objects/GameNames.h"
#include "scenes/GameObjectManager.h"
#include "engine/JsonWriter.h"
#include "scenes/HudState.h"

namespace Nimb {

namespace {

// An array whose first two elements are strings: the audio pair [path, label].
bool IsAudioPair(const rapidjson::Value& value) {
  return value.IsArray() && value.Size() >= 2 && value[0].IsString() && value[1].IsString();
}

const rapidjson::Value* Member(const rapidjson::Value& object, const char* key) {
  const auto it = object.FindMember(key);
  return it == object.MemberEnd() ? nullptr : &it->value;
}

// "entity 3 'Player'" for messages: the entity's own name, else its archetype's.
std::string EntityLabel(rapidjson::SizeType index, const rapidjson::Value& entity) {
  std::string label = "entity " + std::to_string(index);
  if (entity.IsObject()) {
    const rapidjson::Value* name = Member(entity, "Name");
    const rapidjson::Value* archetype = Member(entity, "Archetype");
    if (name && name->IsString())
      label += std::string(" '") + name->GetString() + "'";
    else if (archetype && archetype->IsString())
      label += std::string(" (archetype '") + archetype->GetString() + "')";
  }
  return label;
}

}  // namespace

void Deserializer::Init() {
  manager = engine.Get<GameObjectManager>();
  factory = engine.Get<GameObjectFactory>();
}

GameObjectManager* Deserializer::Manager() {
  if (!manager) manager = engine.Get<GameObjectManager>();
  return manager;
}

GameObjectFactory* Deserializer::Factory() {
  if (!factory) factory = engine.Get<GameObjectFactory>();
  return factory;
}

void Deserializer::Update(float) {
  // Every path pending now is read as queued (twice if queued twice); an "OldScene" list can add
  // each further path once in this step, so files that name each other are each read once.
  queuedThisStep.clear();
  queuedThisStep.insert(PendingFiles.begin(), PendingFiles.end());
  while (!PendingFiles.empty()) {
    // A copy: reading may append to the list and move its storage.
    const std::string path = PendingFiles.front();
    ReadFile(path);
    if (PendingFiles.size() > 1) PendingFiles.front() = std::move(PendingFiles.back());
    PendingFiles.pop_back();
  }
  queuedThisStep.clear();
}

void Deserializer::QueueOldScene(std::string path) {
  if (const std::string leaves = WhyPathLeavesFolder(path); !leaves.empty())
    return DataError("\"OldScene\" names '" + path + "', which " + leaves + "; not read");
  if (!queuedThisStep.insert(path).second) {
    DataError(
        "\"OldScene\" names '" + path +
        "', which is already read or queued in this step (a loop of \"OldScene\" lists?); not read again");
    return;
  }
  PendingFiles.push_back(std::move(path));
}

void Deserializer::ReportUnreadable(const std::string& path, const std::string& reason) {
  // A destination that cannot be read is asked for again in every step of its fade: say it once.
  auto [entry, added] = unreadable.try_emplace(path, reason);
  if (!added) {
    if (entry->second == reason) return;
    entry->second = reason;
  }
  DataContext scope("scene " + path);
  DataError(reason);
}

void Deserializer::ReadFile(const std::string& path) {
  rapidjson::Document document;
  std::string whyNot;
  if (!LoadJsonFile(path, document, whyNot)) {
    ReportUnreadable(path, whyNot + "; nothing read");
    return;
  }
  if (!document.IsObject()) {
    ReportUnreadable(path, "the root is not an object; nothing read");
    return;
  }
  unreadable.erase(path);
  DataContext scope("scene " + path);
  // Every object made asks for the current scene to be sorted; one sort per file is enough.
  GameObjectManager* objects = Manager();
  if (objects) objects->HoldSorting();
  for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it)
    ReadTopLevel(std::string(it->name.GetString(), it->name.GetStringLength()), it->value);
  if (objects) objects->ReleaseSorting();
}

void Deserializer::ReadTopLevel(const std::string& key, const rapidjson::Value& value) {
  if (key == "OldScene") {
    if (!value.IsArray()) {
      DataError("\"OldScene\" is not an array; skipped");
    } else {
      for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
        if (value[i].IsString())
          QueueOldScene(std::string(value[i].GetString(), value[i].GetStringLength()));
        else
          DataError("\"OldScene\" element " + std::to_string(i) + " is not a string; skipped");
      }
    }
  } else if (key == "Scene") {
    if (value.IsObject())
      ReadScene(value);
    else
      DataError("\"Scene\" is not an object; skipped");
  }
  SceneLoaded = true;
}

void Deserializer::ReadScene(const rapidjson::Value& scene) {
  GameObjectManager* objects = Manager();
  if (!objects) return;
  std::string sceneName;
  const bool named = ReadStringMember(scene, "SceneName", sceneName);

  // Audio first, then the collectible total, then the objects, whatever the order of the keys.
  ReadAudio(scene);

  std::int32_t total = 0;
  if (ReadIntMember(scene, "MaxCollectibles", total)) {
    if (!hud) hud = engine.Get<HudState>();
    if (hud) hud->MaxCollectibles = total;
    if (named) objects->SetCollectibleTotal(sceneName, total);
  }
  if (const rapidjson::Value* camera = Member(scene, "Camera"); camera && named) {
    if (camera->IsObject()) {
      CameraSettings settings;
      ReadFloatMember(*camera, "LookAhead", settings.LookAhead);
      ReadBoolMember(*camera, "HoldHeight", settings.HoldHeight);
      ReadVec2Member(*camera, "DeadZone", settings.DeadZone);
      settings.HasCeiling = ReadFloatMember(*camera, "Ceiling", settings.Ceiling);
      objects->SetCameraSettings(sceneName, settings);
    } else {
      DataError("\"Camera\" is not an object; the camera follows plainly");
    }
  }

  if (named && sceneName.empty()) {
    // An unnamed list could never be unloaded: a scene change skips an empty current scene.
    DataError("\"SceneName\" is empty; no objects made");
    return;
  }
  if (!named) return;
  ReadEntities(scene, sceneName);
  if (Names::IsOverlay(sceneName)) return;
  // Only after all of its objects exist.
  objects->CurrentScene = sceneName;
  // A level's total is the number of its toys, whatever number its file gives.
  if (!hud) hud = engine.Get<HudState>();
  CollectibleTotal::Follow(*objects, hud, sceneName, false);
}

void Deserializer::ReadAudio(const rapidjson::Value& scene) {
  const rapidjson::Value* start = Member(scene, "AudioStart");
  const rapidjson::Value* end = Member(scene, "AudioEnd");
  if (!start) {
    if (end) DataError("\"AudioEnd\" without \"AudioStart\"; the scene's audio is not recorded");
    return;
  }
  // Start and end audio are recorded together or not at all, so that a scene never leaves with
  // another scene's end audio after it set its own start audio.
  if (!IsAudioPair(*start)) {
    DataError("\"AudioStart\" is not an array of two strings; the scene's audio is not recorded");
    return;
  }
  if (!end) {
    DataError("\"AudioStart\" without \"AudioEnd\"; the scene's audio is not recorded");
    return;
  }
  if (!IsAudioPair(*end)) {
    DataError("\"AudioEnd\" is not an array of two strings; the scene's audio is not recorded");
    return;
  }
  GameObjectManager* objects = Manager();
  objects->SetStartAudio((*start)[0].GetString(), (*start)[1].GetString());
  objects->SetEndAudio((*end)[0].GetString(), (*end)[1].GetString());
}

void Deserializer::ReadEntities(const rapidjson::Value& scene, const std::string& sceneName,
                                std::vector<GameObject*>* built) {
  const rapidjson::Value* entities = Member(scene, "Entities");
  if (!entities) return;
  if (!entities->IsArray()) {
    DataError("\"Entities\" is not an array; the scene gets no objects");
    return;
  }
  GameObjectFactory* builder = Factory();
  if (!builder) return;
  for (rapidjson::SizeType i = 0; i < entities->Size(); ++i) {
    const rapidjson::Value& entity = (*entities)[i];
    DataContext scope(EntityLabel(i, entity));
    if (!entity.IsObject()) {
      DataError("is not an object; skipped");
      if (built) built->push_back(nullptr);
      continue;
    }
    GameObject* object = builder->BuildEntity(entity, sceneName);
    if (object) {
      object->AuthoredEntity = JsonText(entity);
      NoteAuthored(*object);
    }
    if (built) built->push_back(object);
  }
}

bool Deserializer::ReadSceneObjects(const std::string& text, const std::string& sceneName,
                                    std::vector<GameObject*>* built) {
  rapidjson::Document document;
  std::string whyNot;
  if (!ParseJsonText(text, document, whyNot) || !document.IsObject()) return false;
  const rapidjson::Value* scene = Member(document, "Scene");
  if (!scene || !scene->IsObject()) return false;
  const rapidjson::Value* entities = Member(*scene, "Entities");
  if (entities && !entities->IsArray()) return false;
  DataContext scope("scene '" + sceneName + "' (as the editor kept it)");
  GameObjectManager* objects = Manager();
  if (objects) objects->HoldSorting();
  ReadEntities(*scene, sceneName, built);
  if (objects) objects->ReleaseSorting();
  return true;
}

void Deserializer::NoteAuthored(GameObject& object) { object.AuthoredOrder = ++lastAuthored; }

}  // namespace Nimb
