/*
 * Turns the live game state into plain values, a 64-bit hash and readable differences.
 * CaptureGameState copies what counts from the manager, the flow and an optional HUD into a
 * GameState; GameStateHash lays those values out as one byte string and hashes it.
 * GameStateDifferences takes two captured states and words what differs between them. Equality,
 * hash and differences all treat floats as bit patterns, so they agree about NaN and signed zero.
 * Changing which values are added, their order or their width changes the hash, and checkpoints
 * recorded before then no longer match.
 */
#include "replay/GameStateHash.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>

#include "engine/Fnv1aHash.h"
#include "flow/GameFlow.h"
#include "gameplay/HealthComponent.h"
#include "objects/Behavior.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "scenes/GameObjectManager.h"
#include "scenes/HudState.h"

namespace Nimb {

namespace {

// The bytes the hash runs over, in a fixed byte order whatever the machine's.
class StateBytes {
 public:
  // The zero byte keeps neighbouring names apart: "ab", "c" and "a", "bc" would otherwise give the
  // same bytes.
  void Add(const std::string& name) {
    bytes += name;
    bytes += '\0';
  }
  void Add(std::uint32_t value) {
    // Lowest byte first through shifts, so 0x01020304 becomes 04 03 02 01 on any machine.
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xffu);
  }
  void Add(std::int32_t value) { Add(static_cast<std::uint32_t>(value)); }
  // A flag takes four bytes like a number. Names must arrive as std::string: a bare string literal
  // would convert to bool and land here.
  void Add(bool value) { Add(static_cast<std::uint32_t>(value ? 1 : 0)); }
  void Add(float value) { Add(std::bit_cast<std::uint32_t>(value)); }
  void Add(Vec2 value) {
    Add(value.x);
    Add(value.y);
  }
  const std::string& Bytes() const { return bytes; }

 private:
  std::string bytes;
};

// Floats compare by their bits, as the hash sees them (a NaN equals itself, -0 differs from 0).
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameBits(Vec2 a, Vec2 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }

std::string FloatText(float value) {
  char text[32];
  // Shortest text that reads back as the same float, so two different finite values never print
  // alike. No terminator is written; result.ptr marks the end.
  const auto result = std::to_chars(text, text + sizeof(text), value);
  return std::string(text, result.ptr);
}
std::string VecText(Vec2 value) { return "(" + FloatText(value.x) + ", " + FloatText(value.y) + ")"; }

std::string Recorded(const std::string& field, const std::string& recorded, const std::string& replayed) {
  return field + " recorded " + recorded + ", replayed " + replayed;
}

// Gathers the differing fields first, then gives each its own line under the object's index and
// replayed name; a changed name shows both values in its own field.
void AddObjectDifferences(std::size_t index, const ObjectState& recorded, const ObjectState& replayed,
                          std::vector<std::string>& lines) {
  std::vector<std::string> fields;
  if (recorded.Name != replayed.Name)
    fields.push_back(Recorded("Name", "'" + recorded.Name + "'", "'" + replayed.Name + "'"));
  // With a Transform on one side only, one line says so instead of comparing real values with
  // defaults.
  if (recorded.HasTransform != replayed.HasTransform) {
    fields.push_back(recorded.HasTransform ? "Transform recorded, missing in the replay"
                                           : "Transform not recorded, present in the replay");
  } else if (recorded.HasTransform) {
    if (!SameBits(recorded.Translation, replayed.Translation))
      fields.push_back(Recorded("Translation", VecText(recorded.Translation), VecText(replayed.Translation)));
    if (!SameBits(recorded.UI_Offsets, replayed.UI_Offsets))
      fields.push_back(Recorded("UI_Offsets", VecText(recorded.UI_Offsets), VecText(replayed.UI_Offsets)));
    if (!SameBits(recorded.Scale, replayed.Scale))
      fields.push_back(Recorded("Scale", VecText(recorded.Scale), VecText(replayed.Scale)));
    if (!SameBits(recorded.Rotation, replayed.Rotation))
      fields.push_back(Recorded("Rotation", FloatText(recorded.Rotation), FloatText(replayed.Rotation)));
  }
  // The flag is tested as well, since a missing behaviour keeps State at 0: absent against a real
  // state 0 reads "recorded none, replayed 0".
  if (recorded.HasBehavior != replayed.HasBehavior || recorded.State != replayed.State)
    fields.push_back(Recorded("behaviour state",
                              recorded.HasBehavior ? std::to_string(recorded.State) : "none",
                              replayed.HasBehavior ? std::to_string(replayed.State) : "none"));
  const auto health = [](const ObjectState& object) {
    return object.HasHealth ? std::to_string(object.CurrentHealth) + "/" + std::to_string(object.MaxHealth)
                            : std::string("none");
  };
  // Comparing the texts covers presence and both numbers at once, for example "3/5" against
  // "none".
  if (health(recorded) != health(replayed))
    fields.push_back(Recorded("health", health(recorded), health(replayed)));
  for (const std::string& field : fields)
    lines.push_back("object " + std::to_string(index) + " '" + replayed.Name + "': " + field);
}

}  // namespace

// Fields of a missing component are compared too. CaptureGameState leaves them at their defaults,
// so two objects lacking the same component still match.
bool ObjectState::operator==(const ObjectState& other) const {
  return Name == other.Name && HasTransform == other.HasTransform &&
         SameBits(Translation, other.Translation) && SameBits(UI_Offsets, other.UI_Offsets) &&
         SameBits(Scale, other.Scale) && SameBits(Rotation, other.Rotation) &&
         HasBehavior == other.HasBehavior && State == other.State && HasHealth == other.HasHealth &&
         CurrentHealth == other.CurrentHealth && MaxHealth == other.MaxHealth;
}

bool GameState::operator==(const GameState& other) const {
  // The cast picks the comparison of the inherited part; without it this operator would call
  // itself endlessly.
  return static_cast<const SceneFlags&>(*this) == other && Objects == other.Objects &&
         HasHud == other.HasHud && CollectedCount == other.CollectedCount &&
         MaxCollectibles == other.MaxCollectibles && ShownHealth == other.ShownHealth;
}

GameState CaptureGameState(const GameObjectManager& manager, const GameFlow& flow, const HudState* hud) {
  GameState state;
  state.CurrentScene = manager.CurrentScene;
  state.NextScene = flow.NextScene;
  state.Paused = flow.Paused;
  state.Quitting = flow.Quitting;
  state.OptionsOpen = flow.OptionsOpen;
  state.HowToPlayOpen = flow.HowToPlayOpen;
  state.TransitionActive = flow.TransitionActive;
  // A scene without a list leaves Objects empty, which hashes as a count of 0.
  if (const ObjectList* list = manager.FindList(manager.CurrentScene)) {
    state.Objects.reserve(list->size());
    for (GameObject* object : *list) {
      // The reference points into the vector and is used only until the next emplace_back.
      ObjectState& kept = state.Objects.emplace_back();
      kept.Name = object->Name;
      if (const auto* transform = object->GetComponentAs<Transform>()) {
        kept.HasTransform = true;
        kept.Translation = transform->Translation;
        kept.UI_Offsets = transform->UI_Offsets;
        kept.Scale = transform->Scale;
        kept.Rotation = transform->Rotation;
      }
      if (const Behavior* behavior = GetBehavior(*object)) {
        kept.HasBehavior = true;
        kept.State = behavior->CurrState;
      }
      if (const auto* health = object->GetComponentAs<HealthComponent>()) {
        kept.HasHealth = true;
        kept.CurrentHealth = health->CurrentHealth;
        kept.MaxHealth = health->MaxHealth;
      }
    }
  }
  // Without a HUD the counts stay 0 and HasHud false, and GameStateHash then adds no HUD bytes.
  if (hud) {
    state.HasHud = true;
    state.CollectedCount = hud->CollectedCount;
    state.MaxCollectibles = hud->MaxCollectibles;
    state.ShownHealth = hud->ShownHealth;
  }
  return state;
}

std::uint64_t GameStateHash(const GameState& state) {
  StateBytes bytes;
  bytes.Add(state.CurrentScene);
  bytes.Add(state.NextScene);
  for (bool flag : state.Flags()) bytes.Add(flag);
  bytes.Add(static_cast<std::uint32_t>(state.Objects.size()));
  for (const ObjectState& object : state.Objects) {
    // An object named "Player" adds 7 bytes for the name, 28 for a Transform, 4 for a behaviour
    // and 8 for health, 47 in all.
    bytes.Add(object.Name);
    if (object.HasTransform) {
      bytes.Add(object.Translation);
      bytes.Add(object.UI_Offsets);
      bytes.Add(object.Scale);
      bytes.Add(object.Rotation);
    }
    if (object.HasBehavior) bytes.Add(object.State);
    if (object.HasHealth) {
      bytes.Add(object.CurrentHealth);
      bytes.Add(object.MaxHealth);
    }
  }
  if (state.HasHud) {
    bytes.Add(state.CollectedCount);
    bytes.Add(state.MaxCollectibles);
    bytes.Add(state.ShownHealth);
  }
  return static_cast<std::uint64_t>(Fnv1aHash{}(bytes.Bytes()));
}

std::uint64_t GameStateHash(const GameObjectManager& manager, const GameFlow& flow, const HudState* hud) {
  return GameStateHash(CaptureGameState(manager, flow, hud));
}

std::string GameStateHashText(std::uint64_t hash) {
  // Sixteen digits and the terminator. Leading zeros are kept, so 255 becomes 00000000000000ff.
  char text[17];
  std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::vector<std::string> GameStateDifferences(const GameState& recorded, const GameState& replayed) {
  std::vector<std::string> lines;
  // Compares the finished texts, so equal wording adds no line.
  const auto differ = [&lines](const std::string& what, const std::string& was, const std::string& is) {
    if (was != is) lines.push_back(Recorded(what, was, is));
  };
  const auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
  differ("scene", "'" + recorded.CurrentScene + "'", "'" + replayed.CurrentScene + "'");
  differ("next scene", "'" + recorded.NextScene + "'", "'" + replayed.NextScene + "'");
  for (std::size_t i = 0; i < SceneFlags::FlagCount; ++i)
    differ(SceneFlags::FlagNames[i], flag(recorded.Flags()[i]), flag(replayed.Flags()[i]));
  differ("object count", std::to_string(recorded.Objects.size()), std::to_string(replayed.Objects.size()));
  // Objects are paired by position, not name. If A, B, C was recorded and A, C replayed, place 1
  // compares B with C and place 2 is reported as missing.
  const std::size_t both = std::min(recorded.Objects.size(), replayed.Objects.size());
  for (std::size_t index = 0; index < both; ++index)
    if (!(recorded.Objects[index] == replayed.Objects[index]))
      AddObjectDifferences(index, recorded.Objects[index], replayed.Objects[index], lines);
  // At most one of the next two loops runs, the one for the longer list.
  for (std::size_t index = both; index < recorded.Objects.size(); ++index)
    lines.push_back("object " + std::to_string(index) + " '" + recorded.Objects[index].Name +
                    "': recorded, missing in the replay");
  for (std::size_t index = both; index < replayed.Objects.size(); ++index)
    lines.push_back("object " + std::to_string(index) + " '" + replayed.Objects[index].Name +
                    "': in the replay, not recorded");
  if (recorded.HasHud && replayed.HasHud) {
    differ("HUD CollectedCount", std::to_string(recorded.CollectedCount),
           std::to_string(replayed.CollectedCount));
    differ("HUD MaxCollectibles", std::to_string(recorded.MaxCollectibles),
           std::to_string(replayed.MaxCollectibles));
    differ("HUD ShownHealth", std::to_string(recorded.ShownHealth), std::to_string(replayed.ShownHealth));
  }
  return lines;
}

}  // namespace Nimb
