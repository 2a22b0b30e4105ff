#pragma once

#include <array>
#include <cstdint>

namespace Nimb {

// GLFW's gamepad buttons (its built-in mappings give every pad this layout), by place: South is A
// on an Xbox-style pad and the cross on others.
namespace PadButtons {
inline constexpr int South = 0;
inline constexpr int East = 1;
inline constexpr int West = 2;
inline constexpr int North = 3;
inline constexpr int LeftBumper = 4;
inline constexpr int RightBumper = 5;
inline constexpr int Back = 6;
inline constexpr int Start = 7;
inline constexpr int Guide = 8;
inline constexpr int LeftThumb = 9;
inline constexpr int RightThumb = 10;
inline constexpr int DpadUp = 11;
inline constexpr int DpadRight = 12;
inline constexpr int DpadDown = 13;
inline constexpr int DpadLeft = 14;
inline constexpr int Count = 15;
}  // namespace PadButtons

// GLFW's gamepad axes, each -1 to 1: the sticks with y down (-1 is up), the triggers -1 at rest.
namespace PadAxes {
inline constexpr int LeftX = 0;
inline constexpr int LeftY = 1;
inline constexpr int RightX = 2;
inline constexpr int RightY = 3;
inline constexpr int LeftTrigger = 4;
inline constexpr int RightTrigger = 5;
inline constexpr int Count = 6;
}  // namespace PadAxes

// The gamepad as the window system reports it: whether one is there, its buttons held and its axes.
// Without a pad nothing is held and every axis is 0.
struct GamepadState {
  bool Connected = false;
  std::uint16_t Buttons = 0;  // bit b: PadButtons b held
  std::array<float, PadAxes::Count> Axes{};

  bool Held(int button) const {
    return button >= 0 && button < PadButtons::Count && (Buttons >> button & 1u);
  }
  void Hold(int button, bool held = true) {
    if (button < 0 || button >= PadButtons::Count) return;
    const auto bit = static_cast<std::uint16_t>(1u << button);
    Buttons = held ? static_cast<std::uint16_t>(Buttons | bit) : static_cast<std::uint16_t>(Buttons & ~bit);
  }
  bool operator==(const GamepadState&) const = default;
};

}  // namespace Nimb
