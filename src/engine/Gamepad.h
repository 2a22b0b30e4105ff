#pragma once

#include "platform/GamepadState.h"

namespace Nimb {

// What a player does with the pad, as the game and the menus ask for it.
enum class PadControl {
  Left,   // the D-pad's left, or the left stick tilted left past the dead zone
  Right,  //
  Up,     //
  Down,   //
  South,  // A: jump, and press the focused button in menus
  East,   // B: back in menus, as escape
  Start,  // pause, as escape
};

// The gamepad, read once a step from the input source: held controls and their presses. The state
// is process-wide, as the keyboard's is; the keyboard system takes the step's reading (Keyboard::Update).
class Gamepad {
 public:
  // How far a stick must be tilted along an axis (of 1) before it counts as a direction: a stick at
  // rest never moves the cat, and a small slip across does not count as up or down.
  static constexpr float DeadZone = 0.35f;

  // The step's reading of the pad; the step before's becomes the history.
  static void Read();
  // The pad as read in this step.
  static const GamepadState& State();
  // Held in this step.
  static bool IsDown(PadControl control);
  // Held in this step and not in the step before.
  static bool IsTriggered(PadControl control);
  // Whether `state` holds the control.
  static bool Holds(const GamepadState& state, PadControl control);
};

}  // namespace Nimb
