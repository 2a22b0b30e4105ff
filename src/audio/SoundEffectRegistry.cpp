/*
 * Holds an object's sound paths in eight lists and moves them between JSON, clones and the
 * editor's working copy. One table of keys and member pointers, SoundLists, drives the file
 * fields, the comparison with an archetype and the shortened save, so the three agree on names and
 * order. Reading and cloning go through the field table from Fields(), while SelectList finds a
 * list through ListIndex, whose keys are the longer member names. The editing methods touch only
 * the inspector state.
 */
#include "audio/SoundEffectRegistry.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>

#include "engine/DataReport.h"
#include "engine/JsonWriter.h"
#include "objects/GameObject.h"
#include "objects/ComponentRegistry.h"
#include "objects/FieldTable.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(SoundEffectRegistry, "SoundEffectRegistry")

SoundEffectRegistry::SoundEffectRegistry() : IComponent("SoundRandomizer") { BuildIndex(); }

std::unique_ptr<SoundEvent> DrawSoundEvent(const std::vector<std::string>& paths, const char* label) {
  // Leaves before the modulo below, which is undefined for a length of zero.
  if (paths.empty()) return nullptr;
  return std::make_unique<SoundEvent>(paths[static_cast<std::size_t>(std::rand()) % paths.size()], label);
}

void SoundEffectRegistry::BuildIndex() {
  // These point into this very registry, so the map must not be copied to another one: its entries
  // would still lead to the source's lists.
  ListIndex = {{"JumpSounds", &JumpSounds},           {"LandSounds", &LandSounds},
               {"CollectSounds", &CollectSounds},     {"DeathSounds", &DeathSounds},
               {"IdleSounds", &IdleSounds},           {"JumpReactSounds", &JumpReactSounds},
               {"LandReactSounds", &LandReactSounds}, {"CollectReactSounds", &CollectReactSounds}};
}

namespace {

// The eight lists under their keys, in the order they are read and written.
struct SoundList {
  const char* Key;
  std::vector<std::string> SoundEffectRegistry::*List;
};
const SoundList SoundLists[] = {
    {"Jump", &SoundEffectRegistry::JumpSounds},
    {"Land", &SoundEffectRegistry::LandSounds},
    {"Collect", &SoundEffectRegistry::CollectSounds},
    {"Death", &SoundEffectRegistry::DeathSounds},
    {"Idle", &SoundEffectRegistry::IdleSounds},
    {"JumpReact", &SoundEffectRegistry::JumpReactSounds},
    {"LandReact", &SoundEffectRegistry::LandReactSounds},
    {"CollectReact", &SoundEffectRegistry::CollectReactSounds},
};

SoundEffectRegistry* RegistryOf(GameObject& object) {
  return static_cast<SoundEffectRegistry*>(object.GetComponent(SoundEffectRegistry::Kind));
}

bool StartsWith(const std::vector<std::string>& list, const std::vector<std::string>& start) {
  // The size test comes first because std::equal reads start.size() entries of list; an empty
  // start matches any list.
  return list.size() >= start.size() && std::equal(start.begin(), start.end(), list.begin());
}

}  // namespace

const FieldTable* SoundEffectRegistry::Fields() {
  // The lists are written as held: writing fixed defaults instead would replace a designer's
  // sounds on save.
  static const FieldTable table = [] {
    FieldsOf<SoundEffectRegistry> fields("SoundEffect");
    for (const SoundList& list : SoundLists) fields.Add(list.Key, list.List);
    // In the table although no file holds them, because Clone copies through the table.
    fields.Add("SelectedList", &SoundEffectRegistry::SelectedList)
        .NotInFiles()
        .Add("WorkingCopy", &SoundEffectRegistry::WorkingCopy)
        .NotInFiles()
        .Add("SelectedSound", &SoundEffectRegistry::SelectedSound)
        .NotInFiles()
        .Add("NewSound", &SoundEffectRegistry::NewSound)
        .NotInFiles();
    return fields;
  }();
  return &table;
}

bool SoundEffectRegistry::CanAttach(GameObject& archetype) {
  const SoundEffectRegistry* own = RegistryOf(archetype);
  if (!own) return false;
  if (own == this) return true;
  // Order and repeats count: {a, b} and {b, a} differ.
  for (const SoundList& list : SoundLists)
    if (this->*list.List != own->*list.List) return false;
  return true;
}

void SoundEffectRegistry::WriteOverArchetype(JsonWriter& writer, GameObject& archetype) {
  const SoundEffectRegistry* own = RegistryOf(archetype);
  if (!own) {
    Write(writer);
    return;
  }
  writer.WriteKey("SoundEffect");
  writer.StartObject();
  for (const SoundList& list : SoundLists) {
    const std::vector<std::string>& held = this->*list.List;
    const std::vector<std::string>& supplied = own->*list.List;
    // With {a} supplied, a held {a, b} gives from = 1 and writes only b; a held {b, a} gives 0 and
    // writes both; a held {a} gives 1, its full size, and the key is left out.
    const std::size_t from = StartsWith(held, supplied) ? supplied.size() : 0;
    if (from == held.size()) continue;  // nothing beyond the archetype's
    writer.WriteKey(list.Key);
    writer.StartArray();
    for (std::size_t i = from; i < held.size(); ++i) writer.WriteStringValue(held[i]);
    writer.EndArray();
  }
  writer.EndObject();
}

void SoundEffectRegistry::Read(const rapidjson::Value& value) {
  if (!value.IsObject()) {
    DataError("\"SoundEffect\" is not an object; no sounds read");
    return;
  }
  Fields()->Read(*this, value);
}

IComponent* SoundEffectRegistry::Clone() {
  auto* copy = new SoundEffectRegistry();  // builds its own list index
  Fields()->Copy(*this, *copy);
  return copy;
}

void SoundEffectRegistry::SelectList(const std::string& name) {
  const auto found = ListIndex.find(name);
  if (found == ListIndex.end()) return;
  SelectedList = name;
  // A copy, so edits stay out of the list itself; choosing the same list again discards them.
  WorkingCopy = *found->second;
}

void SoundEffectRegistry::DeleteSelectedSound() {
  for (std::string& entry : WorkingCopy) {
    if (entry != SelectedSound) continue;
    // From {a, b, c}, removing a leaves {c, b}; of equal entries only the first goes. The loop
    // must end here, since pop_back invalidates its end iterator.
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

}  // namespace Nimb
