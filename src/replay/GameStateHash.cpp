#include "replay/GameStateHash.h"

#include <bit>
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
  void Add(const std::string& name) {
    bytes += name;
    bytes += '\0';
  }
  void Add(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xffu);
  }
  void Add(std::int32_t value) { Add(static_cast<std::uint32_t>(value)); }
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

}  // namespace

std::uint64_t GameStateHash(const GameObjectManager& manager, const GameFlow& flow, const HudState* hud) {
  StateBytes state;
  state.Add(manager.CurrentScene);
  state.Add(flow.NextScene);
  for (bool flag : {flow.Paused, flow.Quitting, flow.OptionsOpen, flow.HowToPlayOpen, flow.TransitionActive})
    state.Add(flag);
  const ObjectList* list = manager.FindList(manager.CurrentScene);
  state.Add(static_cast<std::uint32_t>(list ? list->size() : 0));
  if (list) {
    for (GameObject* object : *list) {
      state.Add(object->Name);
      if (const auto* transform = object->GetComponentAs<Transform>()) {
        state.Add(transform->Translation);
        state.Add(transform->UI_Offsets);
        state.Add(transform->Scale);
        state.Add(transform->Rotation);
      }
      if (const Behavior* behavior = GetBehavior(*object)) state.Add(behavior->CurrState);
      if (const auto* health = object->GetComponentAs<HealthComponent>()) {
        state.Add(health->CurrentHealth);
        state.Add(health->MaxHealth);
      }
    }
  }
  if (hud) {
    state.Add(hud->CollectedCount);
    state.Add(hud->MaxCollectibles);
    state.Add(hud->ShownHealth);
  }
  return static_cast<std::uint64_t>(Fnv1aHash{}(state.Bytes()));
}

std::string GameStateHashText(std::uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace Nimb
