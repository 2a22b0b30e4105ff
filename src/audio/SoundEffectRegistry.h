#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundEvent.h"
#include "objects/IComponent.h"

namespace Nimb {

// Gives an object its own lists of sound-event paths, one per kind of moment. Senders draw one
// path from a list (rand() modulo its length) and play it as a SoundEvent. Read from the JSON
// member "SoundEffect"; listed by the editor as "SoundRandomizer".
class SoundEffectRegistry : public IComponent {
 public:
  static constexpr ComponentType Kind = SoundEffectKind;

  SoundEffectRegistry();

  std::int32_t GetType() override { return Kind; }
  // No step: objects leave it out of theirs (a class below cannot give it one).
  void Update(float) final {}
  bool HasStep() const final { return false; }
  // Appends to the lists: "Jump", "Land", "Collect", "Death", "Idle", "JumpReact", "LandReact",
  // "CollectReact", each a string or an array of strings. Other values are reported and skipped.
  void Read(const rapidjson::Value& value) override;
  // Copies the lists and the inspector state; the copy's list index refers to its own lists.
  IComponent* Clone() override;
  // "SoundEffect" with the eight lists as the registry holds them, and the inspector state
  // (outside files). The editor panel (src/editor/SoundEffectRegistryPanel) shows the list combo,
  // and for a non-empty working copy the sound combo, "Delete Selected Sound", "Sound" and
  // "Add Sound"; only the working copy changes, the lists stay as read.
  const FieldTable* Fields() override;
  // True when the archetype's registry is this one, or holds exactly these lists: an object
  // built from the archetype adds no sounds, so its save leaves the registry out.
  bool CanAttach(GameObject& archetype) override;
  // Reading "SoundEffect" over an archetype's clone appends to the archetype's lists, so an
  // object's save holds only the sounds after the archetype's in each list; a list that does not
  // begin with the archetype's (which reading never makes) is written whole.
  void WriteOverArchetype(JsonWriter& writer, GameObject& archetype) override;

  // Inspector steps, used by the editor panel.
  // Makes `name` the selected list and the working copy a copy of it (unknown names are ignored).
  void SelectList(const std::string& name);
  // Overwrites the working-copy entry equal to SelectedSound with the last entry and drops the
  // last (order is not kept); the selected sound is cleared. Nothing without such an entry.
  void DeleteSelectedSound();
  // Appends "event:/" + NewSound to the working copy and empties NewSound.
  void AddSound();

  std::vector<std::string> JumpSounds;
  std::vector<std::string> LandSounds;
  std::vector<std::string> CollectSounds;
  std::vector<std::string> DeathSounds;
  std::vector<std::string> IdleSounds;
  std::vector<std::string> JumpReactSounds;
  std::vector<std::string> LandReactSounds;
  std::vector<std::string> CollectReactSounds;

  // The eight lists by name ("CollectReactSounds" ... "LandSounds"), pointing at this registry's own.
  std::map<std::string, std::vector<std::string>*> ListIndex;
  // Inspector state.
  std::string SelectedList;
  std::vector<std::string> WorkingCopy;
  std::string SelectedSound;
  std::string NewSound;  // the text of the "Sound" field, without "event:/"

 private:
  void BuildIndex();
};

// A sound event for one path of `paths`, drawn with rand() modulo its length, for the caller to
// dispatch; null for an empty list. `label` tags the event.
std::unique_ptr<SoundEvent> DrawSoundEvent(const std::vector<std::string>& paths, const char* label);

}  // namespace Nimb
