#pragma once

#include <cstdint>
#include <string>

namespace Nimb {

class GameFlow;
class GameObjectManager;
class HudState;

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
std::uint64_t GameStateHash(const GameObjectManager& manager, const GameFlow& flow, const HudState* hud);

// The hash as sixteen lower-case hexadecimal digits.
std::string GameStateHashText(std::uint64_t hash);

}  // namespace Nimb
