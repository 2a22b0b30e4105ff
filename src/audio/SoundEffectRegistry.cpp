#include "audio/SoundEffectRegistry.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <rapidjson/document.h>

#include "engine/DataReport.h"
#include "objects/ComponentRegistry.h"
#include "engine/JsonWriter.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(SoundEffectRegistry, "SoundEffectRegistry")

namespace {

// The JSON keys in reading and writing order, with the list each one fills.
struct ListKey {
  const char* Key;
  std::vector<std::string> SoundEffectRegistry::*List;
};
constexpr ListKey ListKeys[] = {
    {"Jump", &SoundEffectRegistry::JumpSounds},
    {"Land", &SoundEffectRegistry::LandSounds},
    {"Collect", &SoundEffectRegistry::CollectSounds},
    {"Death", &SoundEffectRegistry::DeathSounds},
    {"Idle", &SoundEffectRegistry::IdleSounds},
    {"JumpReact", &SoundEffectRegistry::JumpReactSounds},
    {"LandReact", &SoundEffectRegistry::LandReactSounds},
    {"CollectReact", &SoundEffectRegistry::CollectReactSounds},
};

}  // namespace

SoundEffectRegistry::SoundEffectRegistry() : IComponent("SoundRandomizer") { BuildIndex(); }

void SoundEffectRegistry::BuildIndex() {
  ListIndex = {{"JumpSounds", &JumpSounds},           {"LandSounds", &LandSounds},
               {"CollectSounds", &CollectSounds},     {"DeathSounds", &DeathSounds},
               {"IdleSounds", &IdleSounds},           {"JumpReactSounds", &JumpReactSounds},
               {"LandReactSounds", &LandReactSounds}, {"CollectReactSounds", &CollectReactSounds}};
}

void SoundEffectRegistry::Read(const rapidjson::Value& value) {
  if (!value.IsObject()) {
    DataError("\"SoundEffect\" is not an object; no sounds read");
    return;
  }
  for (const ListKey& entry : ListKeys) {
    const auto member = value.FindMember(entry.Key);
    if (member == value.MemberEnd()) continue;
    std::vector<std::string>& list = this->*entry.List;
    const rapidjson::Value& sounds = member->value;
    if (sounds.IsString()) {
      list.emplace_back(sounds.GetString(), sounds.GetStringLength());
    } else if (sounds.IsArray()) {
      for (rapidjson::SizeType i = 0; i < sounds.Size(); ++i) {
        if (sounds[i].IsString())
          list.emplace_back(sounds[i].GetString(), sounds[i].GetStringLength());
        else
          DataError(std::string("\"SoundEffect\" \"") + entry.Key + "\" element " + std::to_string(i) +
                    " is not a string; skipped");
      }
    } else {
      DataError(std::string("\"SoundEffect\" \"") + entry.Key +
                "\" is neither a string nor an array of strings; ignored");
    }
  }
}

IComponent* SoundEffectRegistry::Clone() {
  auto* copy = new SoundEffectRegistry();
  for (const ListKey& entry : ListKeys) copy->*entry.List = this->*entry.List;
  copy->SelectedList = SelectedList;
  copy->WorkingCopy = WorkingCopy;
  copy->SelectedSound = SelectedSound;
  copy->NewSound = NewSound;
  return copy;
}

void SoundEffectRegistry::Write(JsonWriter& writer) {
  // The lists as held: writing fixed defaults instead would replace a designer's sounds on save.
  writer.WriteKey("SoundEffect");
  writer.StartObject();
  for (const ListKey& entry : ListKeys) {
    writer.WriteKey(entry.Key);
    writer.StartArray();
    for (const std::string& path : this->*entry.List) writer.WriteStringValue(path);
    writer.EndArray();
  }
  writer.EndObject();
}

void SoundEffectRegistry::SelectList(const std::string& name) {
  const auto found = ListIndex.find(name);
  if (found == ListIndex.end()) return;
  SelectedList = name;
  WorkingCopy = *found->second;
}

void SoundEffectRegistry::DeleteSelectedSound() {
  for (std::string& entry : WorkingCopy) {
    if (entry != SelectedSound) continue;
    entry = WorkingCopy.back();
    WorkingCopy.pop_back();
    SelectedSound.clear();  // the sound it named is gone
    return;
  }
}

void SoundEffectRegistry::AddSound() {
  WorkingCopy.push_back("event:/" + NewSound);
  NewSound.clear();
}

void SoundEffectRegistry::Inspect() {
  if (ImGui::BeginCombo(" ", SelectedList.c_str())) {
    for (const auto& [name, list] : ListIndex) {
      const bool selected = name == SelectedList && *list == WorkingCopy;
      if (ImGui::Selectable(name.c_str(), selected)) SelectList(name);
    }
    ImGui::EndCombo();
  }
  if (WorkingCopy.empty()) return;
  ImGui::PushID("Effect");
  if (ImGui::BeginCombo(" ", SelectedSound.c_str())) {
    for (std::size_t i = 0; i < WorkingCopy.size(); ++i) {
      ImGui::PushID(static_cast<int>(i));  // the same path may be listed twice
      if (ImGui::Selectable(WorkingCopy[i].c_str(), WorkingCopy[i] == SelectedSound))
        SelectedSound = WorkingCopy[i];
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  if (ImGui::Button("Delete Selected Sound")) DeleteSelectedSound();
  ImGui::InputText("Sound", &NewSound);
  if (ImGui::Button("Add Sound")) AddSound();
  ImGui::PopID();
}

}  // namespace Nimb
