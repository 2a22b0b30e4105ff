#include "scenes/SceneWriter.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/JsonRead.h"
#include "engine/JsonWriter.h"
#include "objects/GameNames.h"
#include "objects/GameObject.h"
#include "scenes/CollectibleTotal.h"
#include "scenes/GameObjectFactory.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

GameObjectFactory* SceneWriter::Factory() {
  if (!factory) factory = engine.Get<GameObjectFactory>();
  return factory;
}

bool SceneWriter::WriteScene(const std::string& path, const std::string& sceneName, std::string* reason) {
  JsonWriter writer;
  if (!ComposeScene(sceneName, writer)) {
    const std::string why = "Scene '" + sceneName + "' has no objects; '" + path + "' was not written";
    std::fprintf(stderr, "%s\n", why.c_str());
    if (reason) *reason = why;
    return false;
  }
  if (writer.WriteToFile(path)) return true;
  if (reason) *reason = writer.FailureReason();
  return false;
}

std::string SceneWriter::SceneText(const std::string& sceneName) {
  JsonWriter writer;
  return ComposeScene(sceneName, writer) ? writer.Text() : std::string();
}

void SceneWriter::ComposeObject(GameObject& object, JsonWriter& writer, bool full) {
  writer.StartObject();
  // Without a loaded prototype nothing can be left to the archetype: every component is written.
  GameObjectFactory* builder = Factory();
  GameObject* prototype =
      !full && builder && object.HasArchetype ? builder->LoadedArchetype(object.ArchetypeName) : nullptr;
  for (IComponent* component : object.Components) {
    if (!component) continue;
    if (!prototype)
      component->Write(writer);
    else if (!component->CanAttach(*prototype))
      component->WriteOverArchetype(writer, *prototype);
  }
  writer.WriteFloat("Weight", object.LayerWeight);
  writer.WriteFloat("Parallax Strength", object.ParallaxStrength);
  writer.WriteString("Name", object.Name);
  if (object.HasArchetype) writer.WriteString("Archetype", object.ArchetypeName);
  writer.EndObject();
}

std::vector<GameObject*> SceneWriter::SavedObjects(const std::string& sceneName) {
  std::vector<GameObject*> saved;
  // What the game made while running is no part of the level.
  for (GameObject* object : manager.GetSceneObjects(sceneName))
    if (object && !object->SpawnedAtRunTime) saved.push_back(object);
  // Play reorders the list (a removed object's place is taken by the last one): the level keeps
  // the order its file (and then the editor) made the objects in, so that reading the save gives
  // the lists reading the file gave.
  std::stable_sort(saved.begin(), saved.end(), [](const GameObject* a, const GameObject* b) {
    return a->AuthoredOrder < b->AuthoredOrder;
  });
  return saved;
}

std::string SceneWriter::ObjectText(GameObject& object, bool full) {
  JsonWriter writer;
  ComposeObject(object, writer, full);
  return writer.Text();
}

std::string SceneWriter::AuthoredText(GameObject& object) {
  GameObjectFactory* builder = Factory();
  GameObject* prototype =
      builder && object.HasArchetype ? builder->LoadedArchetype(object.ArchetypeName) : nullptr;
  if (!prototype) return ObjectText(object, false);
  // What differs between the archetype and the object, merged into the least entity of that
  // archetype, as a file sets it.
  JsonWriter least;
  least.StartObject();
  least.WriteString("Archetype", object.ArchetypeName);
  least.WriteString("Name", object.Name);
  least.EndObject();
  const std::string authored = std::move(object.AuthoredEntity);
  object.AuthoredEntity = least.Text();
  MergeEdit(object, ObjectText(*prototype, true), ObjectText(object, true));
  std::string text = std::move(object.AuthoredEntity);
  object.AuthoredEntity = authored;
  return text;
}

void SceneWriter::MergeEdit(GameObject& object, const std::string& before, const std::string& after) {
  rapidjson::Document was, now, authored;
  std::string whyNot;
  if (!ParseJsonText(before, was, whyNot) || !ParseJsonText(after, now, whyNot) || !was.IsObject() ||
      !now.IsObject())
    return;
  if (object.AuthoredEntity.empty() || !ParseJsonText(object.AuthoredEntity, authored, whyNot) ||
      !authored.IsObject()) {
    object.AuthoredEntity = AuthoredText(object);
    return;
  }
  auto& allocator = authored.GetAllocator();
  auto set = [&](rapidjson::Value& into, const rapidjson::Value& key, const rapidjson::Value& value) {
    rapidjson::Value copy(value, allocator);
    const auto found = into.FindMember(key);
    if (found != into.MemberEnd())
      found->value = copy;
    else
      into.AddMember(rapidjson::Value(key, allocator), copy, allocator);
  };
  for (auto member = now.MemberBegin(); member != now.MemberEnd(); ++member) {
    const auto old = was.FindMember(member->name);
    if (old != was.MemberEnd() && old->value == member->value) continue;
    // A component: only the fields the edit changed, over what the entity sets already.
    if (old != was.MemberEnd() && member->value.IsObject() && old->value.IsObject()) {
      auto into = authored.FindMember(member->name);
      if (into == authored.MemberEnd() || !into->value.IsObject()) {
        authored.AddMember(rapidjson::Value(member->name, allocator),
                           rapidjson::Value(rapidjson::kObjectType), allocator);
        into = authored.FindMember(member->name);
      }
      for (auto field = member->value.MemberBegin(); field != member->value.MemberEnd(); ++field) {
        const auto oldField = old->value.FindMember(field->name);
        if (oldField == old->value.MemberEnd() || !(oldField->value == field->value))
          set(into->value, field->name, field->value);
      }
      continue;
    }
    set(authored, member->name, member->value);
  }
  // A component the edit took away.
  for (auto member = was.MemberBegin(); member != was.MemberEnd(); ++member)
    if (member->value.IsObject() && !now.HasMember(member->name)) authored.RemoveMember(member->name);
  object.AuthoredEntity = JsonText(authored);
}

bool SceneWriter::ComposeScene(const std::string& sceneName, JsonWriter& writer) {
  const ObjectList list = manager.GetSceneObjects(sceneName);
  if (list.empty()) return false;

  writer.StartObject();
  writer.WriteKey("Scene");
  writer.StartObject();
  writer.WriteString("SceneName", sceneName);
  if (sceneName != Names::PauseMenuOverlay && sceneName != Names::UiOverlay) {
    writer.WriteKey("AudioStart");
    writer.StartArray();
    writer.WriteStringValue(manager.StartAudio.Path);
    writer.WriteStringValue(manager.StartAudio.Label);
    writer.EndArray();
    writer.WriteKey("AudioEnd");
    writer.StartArray();
    writer.WriteStringValue(manager.EndAudio.Path);
    writer.WriteStringValue(manager.EndAudio.Label);
    writer.EndArray();
    // The scene's own total: a level's toys when it holds any (as reading it back counts them),
    // else what its file gave; a scene whose file gave none still gives none, so reading the saved
    // file back leaves the HUD's total as reading the original did.
    const std::int32_t toys =
        Names::IsOverlay(sceneName) ? 0 : CollectibleTotal::ToysIn(SavedObjects(sceneName));
    if (toys > 0)
      writer.WriteInt("MaxCollectibles", toys);
    else if (const std::int32_t* total = manager.GetCollectibleTotal(sceneName))
      writer.WriteInt("MaxCollectibles", *total);
    if (const CameraSettings* camera = manager.GetCameraSettings(sceneName)) {
      writer.WriteKey("Camera");
      writer.StartObject();
      writer.WriteFloat("LookAhead", camera->LookAhead);
      writer.WriteBool("HoldHeight", camera->HoldHeight);
      writer.WriteVec2("DeadZone", camera->DeadZone.x, camera->DeadZone.y);
      if (camera->HasCeiling) writer.WriteFloat("Ceiling", camera->Ceiling);
      writer.EndObject();
    }
  }
  writer.WriteKey("Entities");
  writer.StartArray();
  for (GameObject* object : SavedObjects(sceneName)) {
    // The designed entity, not the running object with what play did to it; an object no file
    // and no edit authored (made by code) is written as it is.
    rapidjson::Document authored;
    std::string whyNot;
    if (!object->AuthoredEntity.empty() && ParseJsonText(object->AuthoredEntity, authored, whyNot) &&
        authored.IsObject())
      WriteJsonValue(writer, authored);
    else
      ComposeObject(*object, writer, false);
  }
  writer.EndArray();
  writer.EndObject();
  writer.EndObject();
  return true;
}

}  // namespace Nimb
