#pragma once

#include <cstdint>
#include <set>

#include "platform/InputSource.h"

namespace Nimb {

// Input and time under a script's control: tests and replays hold keys, buttons and the gamepad's
// buttons, tilt its axes, place the cursor and move a virtual clock. Nothing changes unless the script
// changes it: the live window's events and the process's stop requests are held back (the script delivers its
// own events through Window::DeliverEvent).
class ScriptedInputSource : public InputSource {
 public:
  bool IsKeyPressed(int glfwKey) override { return heldKeys.count(glfwKey) != 0; }
  bool IsMouseButtonPressed(int button) override { return heldButtons.count(button) != 0; }
  GamepadState GetGamepad() override { return pad; }
  void GetCursorPos(double& x, double& y) override {
    x = cursorX;
    y = cursorY;
  }
  void GetWindowSize(int& width, int& height) override {
    width = windowWidth;
    height = windowHeight;
  }
  std::uint32_t TickMs() override { return tickMs; }
  std::int64_t NowNs() override { return nowNs; }
  bool PassEvent(InputEvent event) override {
    if (event == InputEvent::CloseButton) liveCloseSeen = true;
    return false;
  }
  // Whether someone pressed the live window's close button (held back from the game).
  bool LiveCloseSeen() const { return liveCloseSeen; }
  bool PassStopSignal(int signal) override {
    liveStopSignal = signal;
    return false;
  }
  // The last stop signal the process received (held back from the game), or 0.
  int LiveStopSignal() const { return liveStopSignal; }

  void HoldKey(int glfwKey) { heldKeys.insert(glfwKey); }
  void ReleaseKey(int glfwKey) { heldKeys.erase(glfwKey); }
  void HoldButton(int button) { heldButtons.insert(button); }
  void ReleaseButton(int button) { heldButtons.erase(button); }
  // The pad's buttons and axes; holding or tilting connects it.
  void HoldPadButton(int button) {
    pad.Connected = true;
    pad.Hold(button);
  }
  void ReleasePadButton(int button) { pad.Hold(button, false); }
  void SetPadAxis(int axis, float value) {
    pad.Connected = true;
    if (axis >= 0 && axis < PadAxes::Count) pad.Axes[static_cast<std::size_t>(axis)] = value;
  }
  void SetGamepad(const GamepadState& state) { pad = state; }
  // Keys, mouse buttons and the pad's buttons let go, its axes at 0 (a pad stays connected).
  void ReleaseAll() {
    heldKeys.clear();
    heldButtons.clear();
    pad = GamepadState{pad.Connected};
  }
  void SetCursor(double x, double y) {
    cursorX = x;
    cursorY = y;
  }
  void SetWindowSize(int width, int height) {
    windowWidth = width;
    windowHeight = height;
  }
  // Move both clocks forward; the tick counter wraps like a 32-bit millisecond counter.
  void AdvanceMs(std::uint32_t ms) {
    tickMs += ms;
    nowNs += static_cast<std::int64_t>(ms) * 1000000;
  }
  void SetTickMs(std::uint32_t ms) { tickMs = ms; }

 private:
  std::set<int> heldKeys;
  std::set<int> heldButtons;
  GamepadState pad;
  double cursorX = 0.0;
  double cursorY = 0.0;
  int windowWidth = DesignWidth;
  int windowHeight = DesignHeight;
  std::uint32_t tickMs = 0;
  std::int64_t nowNs = 0;
  bool liveCloseSeen = false;
  int liveStopSignal = 0;
};

}  // namespace Nimb
