#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "replay/SceneFlags.h"

namespace Nimb {

class GameFlow;
class GameObjectManager;
class HudState;

// What the state hash covers of one object of the current scene. A missing component leaves its
// part out (Has... false, the values at their defaults).
struct ObjectState {
  std::string Name;
  bool HasTransform = false;
  Vec2 Translation{0.0f, 0.0f};
  Vec2 UI_Offsets{0.0f, 0.0f};
  Vec2 Scale{0.0f, 0.0f};
  float Rotation = 0.0f;  // degrees
  bool HasBehavior = false;
  std::int32_t State = 0;  // the behaviour's CurrState
  bool HasHealth = false;
  std::int32_t CurrentHealth = 0;
  std::int32_t MaxHealth = 0;

  bool operator==(const ObjectState&) const;
};

// Everything the state hash covers, kept as values: checkpoints of a recording hold it, so that a
// replay that goes another way can say which objects and fields differ.
struct GameState : SceneFlags {
  std::vector<ObjectState> Objects;  // the current scene's, in list order
  bool HasHud = false;
  std::int32_t CollectedCount = 0;
  std::int32_t MaxCollectibles = 0;
  std::int32_t ShownHealth = 0;

  bool operator==(const GameState&) const;
};

// The state now; `hud` may be null.
GameState CaptureGameState(const GameObjectManager& manager, const GameFlow& flow, const HudState* hud);

// The state a run ends in, as one number: the same number means the same end. FNV-1a (64-bit)
// over, in this order:
//   the current scene's name and the next scene's name;
//   the flags Paused, Quitting, OptionsOpen, HowToPlayOpen and TransitionActive;
//   the number of objects in the current scene, then each of them in list order: its name, its
//   Transform's translation, UI offsets, scale and rotation (the bit patterns of the floats), its
//   behaviour's state, its health (current and maximum);
//   the HUD's collected count, collectible total and shown health.
// A missing component or system adds nothing. Integers and float bit patterns are added as
// their four bytes, lowest first; every name is followed by a zero byte.
// The hash changes whenever content changes what a run does or where it ends.
std::uint64_t GameStateHash(const GameState& state);
std::uint64_t GameStateHash(const GameObjectManager& manager, const GameFlow& flow, const HudState* hud);

// The hash as sixteen lower-case hexadecimal digits.
std::string GameStateHashText(std::uint64_t hash);

// What differs between a recorded state and a replayed one, one line each, naming the object (its
// place in the list and its name) and the field: "object 12 'Player': Translation recorded
// (120.5, -40), replayed (121, -40)". Empty when the two are equal.
std::vector<std::string> GameStateDifferences(const GameState& recorded, const GameState& replayed);

}  // namespace Nimb
