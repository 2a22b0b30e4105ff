/*
 * Keeps two pad snapshots, this step's and the one before, and finds held and newly pressed
 * controls by comparing them. Queries look only at the snapshots, so their answers hold until the
 * next Read or process reset.
 */
#include "engine/Gamepad.h"

#include "engine/ProcessReset.h"
#include "platform/InputSource.h"

namespace Nimb {

namespace {

GamepadState current;
GamepadState previous;

void ResetPadState() {
  current = {};
  previous = {};
}
const bool resetHookAdded = (AddProcessResetHook(&ResetPadState), true);

float Axis(const GamepadState& state, int axis) { return state.Axes[static_cast<std::size_t>(axis)]; }

}  // namespace

void Gamepad::Read() {
  // Saved before the overwrite; a second Read within one step would make a new press look old.
  previous = current;
  current = GetInputSource().GetGamepad();
}

const GamepadState& Gamepad::State() { return current; }

bool Gamepad::IsDown(PadControl control) { return Holds(current, control); }

bool Gamepad::IsTriggered(PadControl control) { return Holds(current, control) && !Holds(previous, control); }

bool Gamepad::Holds(const GamepadState& state, PadControl control) {
  // A disconnected pad holds nothing, so a button still down on reconnection counts as a fresh
  // press.
  if (!state.Connected) return false;
  switch (control) {
    case PadControl::Left:
      // A tilt of exactly the dead zone does not count.
      return state.Held(PadButtons::DpadLeft) || Axis(state, PadAxes::LeftX) < -DeadZone;
    case PadControl::Right:
      return state.Held(PadButtons::DpadRight) || Axis(state, PadAxes::LeftX) > DeadZone;
    case PadControl::Up:
      return state.Held(PadButtons::DpadUp) || Axis(state, PadAxes::LeftY) < -DeadZone;
    case PadControl::Down:
      return state.Held(PadButtons::DpadDown) || Axis(state, PadAxes::LeftY) > DeadZone;
    case PadControl::South:
      return state.Held(PadButtons::South);
    case PadControl::East:
      return state.Held(PadButtons::East);
    case PadControl::Start:
      return state.Held(PadButtons::Start);
  }
  return false;
}

}  // namespace Nimb
