/*
 * Gathers sound-event paths into sets from two sources: objects already in the scene lists, and
 * the raw JSON of a scene file, from which no object is built. Both put an object's registry lists
 * in through AddSoundsOf, and a path named twice counts once. A missing manager, factory or
 * registry only makes the result smaller.
 */
#include "audio/SceneSounds.h"

#include <rapidjson/document.h>

#include <vector>

#include "audio/SoundEffectRegistry.h"
#include "objects/GameObject.h"
#include "platform/JsonFile.h"
#include "scenes/GameObjectFactory.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

namespace {

constexpr const char EventPrefix[] = "event:/";

void AddSoundsOf(const GameObject& object, std::unordered_set<std::string>& paths) {
  const auto* registry = object.GetComponentAs<SoundEffectRegistry>();
  if (!registry) return;
  for (const auto& [name, list] : registry->ListIndex) paths.insert(list->begin(), list->end());
}

}  // namespace

std::unordered_set<std::string> SceneSounds::InUse() const {
  std::unordered_set<std::string> paths;
  if (!objects) return paths;
  for (const auto& [name, list] : objects->Scenes)
    for (const GameObject* object : list)
      if (object) AddSoundsOf(*object, paths);
  for (const SceneAudio* audio : {&objects->StartAudio, &objects->EndAudio})
    if (audio->Set) paths.insert(audio->Path);
  return paths;
}

std::unordered_set<std::string> SceneSounds::InSceneFile(const std::string& path) const {
  std::unordered_set<std::string> paths;
  rapidjson::Document document;
  std::string whyNot;
  if (!LoadJsonFile(path, document, whyNot)) return paths;
  // An explicit stack in place of recursion, so deep nesting costs heap, not call stack; the order
  // of visits does not matter to a set.
  std::vector<const rapidjson::Value*> pending{&document};
  while (!pending.empty()) {
    const rapidjson::Value& value = *pending.back();
    pending.pop_back();
    if (value.IsString()) {
      const std::string text(value.GetString(), value.GetStringLength());
      if (text.rfind(EventPrefix, 0) == 0) paths.insert(text);
    } else if (value.IsArray()) {
      for (const rapidjson::Value& item : value.GetArray()) pending.push_back(&item);
    } else if (value.IsObject()) {
      for (const auto& member : value.GetObject()) {
        // An entity can give just its archetype's name, so the sounds behind it come from the
        // loaded object; one not loaded adds nothing.
        if (factory && member.name == "Archetype" && member.value.IsString())
          if (const GameObject* archetype = factory->LoadedArchetype(member.value.GetString()))
            AddSoundsOf(*archetype, paths);
        pending.push_back(&member.value);
      }
    }
  }
  return paths;
}

}  // namespace Nimb
