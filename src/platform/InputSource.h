#pragma once
// The one seam through which the game reads the keyboard, the gamepad, the mouse buttons, the
// cursor and the clocks, and through which the window's events pass on their way to the game. The game uses
// the GLFW-backed source; tests and replays install their own.

#include <cstdint>

#include "platform/DesignResolution.h"
#include "platform/GamepadState.h"

namespace Nimb {

// What the window system delivers by callback rather than on asking.
enum class InputEvent {
  EscapePressed,  // the first press of escape (not its repeats)
  CloseButton,    // the window's close button
  Minimized,
  Restored,
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Whether the GLFW key code is held down in this step: down now, or pressed during the step's
  // poll of the window's events and let go again before it ended (a tap).
  virtual bool IsKeyPressed(int glfwKey) = 0;
  // Whether the GLFW mouse button (0 = left) is held down in this step, taps counted as for keys.
  virtual bool IsMouseButtonPressed(int button) = 0;
  // The gamepad now: the first joystick the window system maps as a gamepad; none by default.
  // Asked for once a step (each answer may be a new reading of the device).
  virtual GamepadState GetGamepad() { return {}; }
  // Cursor position in client pixels of the game window, origin top left; outside the window
  // (negative, say) while the pointer is not over it.
  virtual void GetCursorPos(double& x, double& y) = 0;
  // Client size of the game window in pixels; the design size where there is no window.
  virtual void GetWindowSize(int& width, int& height) {
    width = DesignWidth;
    height = DesignHeight;
  }
  // Millisecond tick counter; wraps around after 2^32 ms, so compare differences only.
  virtual std::uint32_t TickMs() = 0;
  // Monotonic clock in nanoseconds.
  virtual std::int64_t NowNs() = 0;
  // Told of each event the window system delivers, before the game acts on it; false holds the
  // event back from the game (scripted input plays its own events instead of live ones).
  virtual bool PassEvent(InputEvent) { return true; }
  // Told of a stop request the process received (SIGTERM, SIGINT, SIGHUP: the signal's number)
  // before the game acts on it; false holds it back (a replay stops on its own instead).
  virtual bool PassStopSignal(int) { return true; }
};

// The source in use: the installed one, else the process's GLFW-backed source.
InputSource& GetInputSource();
// Install a source (not owned); null restores the GLFW-backed source.
void SetInputSource(InputSource* source);

}  // namespace Nimb
