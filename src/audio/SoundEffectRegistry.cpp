#include "audio/SoundEffectRegistry.h"

#include <rapidjson/document.h>

#include "engine/DataReport.h"
#include "objects/ComponentRegistry.h"
#include "objects/FieldTable.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(SoundEffectRegistry, "SoundEffectRegistry")

SoundEffectRegistry::SoundEffectRegistry() : IComponent("SoundRandomizer") { BuildIndex(); }

void SoundEffectRegistry::BuildIndex() {
  ListIndex = {{"JumpSounds", &JumpSounds},           {"LandSounds", &LandSounds},
               {"CollectSounds", &CollectSounds},     {"DeathSounds", &DeathSounds},
               {"IdleSounds", &IdleSounds},           {"JumpReactSounds", &JumpReactSounds},
               {"LandReactSounds", &LandReactSounds}, {"CollectReactSounds", &CollectReactSounds}};
}

const FieldTable* SoundEffectRegistry::Fields() {
  // The lists are written as held: writing fixed defaults instead would replace a designer's
  // sounds on save.
  static const FieldTable table = FieldsOf<SoundEffectRegistry>("SoundEffect")
                                      .Add("Jump", &SoundEffectRegistry::JumpSounds)
                                      .Add("Land", &SoundEffectRegistry::LandSounds)
                                      .Add("Collect", &SoundEffectRegistry::CollectSounds)
                                      .Add("Death", &SoundEffectRegistry::DeathSounds)
                                      .Add("Idle", &SoundEffectRegistry::IdleSounds)
                                      .Add("JumpReact", &SoundEffectRegistry::JumpReactSounds)
                                      .Add("LandReact", &SoundEffectRegistry::LandReactSounds)
                                      .Add("CollectReact", &SoundEffectRegistry::CollectReactSounds)
                                      .Add("SelectedList", &SoundEffectRegistry::SelectedList)
                                      .NotInFiles()
                                      .Add("WorkingCopy", &SoundEffectRegistry::WorkingCopy)
                                      .NotInFiles()
                                      .Add("SelectedSound", &SoundEffectRegistry::SelectedSound)
                                      .NotInFiles()
                                      .Add("NewSound", &SoundEffectRegistry::NewSound)
                                      .NotInFiles();
  return &table;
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

}  // namespace Nimb
