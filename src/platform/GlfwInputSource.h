#pragma once

#include <bitset>

#include "platform/InputSource.h"

struct GLFWwindow;

namespace Nimb {

// Reads input from GLFW for one window and time from the steady clock. Without a window
// (headless runs) no key or button is ever held, no gamepad is there and the cursor stays at
// (0, 0). The gamepad is the first joystick GLFW's built-in mappings know as one; pads come and go
// while the game runs (GLFW notices them as it polls events). The cursor
// position is the one GLFW last reported while polling events (asking the window system for it
// costs a round trip to the display server); while the pointer is outside the window (it left,
// or another window lies over it) it is CursorOutside.
//
// A key or mouse button counts as held until the next poll when it went down during the last
// one, even if it came up again before the poll ended: an instant tap, or a brisk one on a slow
// step, is then seen by the step that polled it (and only by that step).
class GlfwInputSource : public InputSource {
 public:
  bool IsKeyPressed(int glfwKey) override;
  bool IsMouseButtonPressed(int button) override;
  GamepadState GetGamepad() override;
  void GetCursorPos(double& x, double& y) override;
  void GetWindowSize(int& width, int& height) override;
  std::uint32_t TickMs() override;
  std::int64_t NowNs() override;

  // The window to read from; not owned; null for none. Follows the window's cursor, its
  // pointer's comings and goings, its key presses and its mouse buttons' presses from now on
  // (the window's earlier handlers of those, if any, still run).
  void SetWindow(GLFWwindow* window);
  // The game's key handler: the window's key handler is the source's, which notes the key and
  // then runs this one (null for none).
  void SetKeyHandler(void (*handler)(GLFWwindow* window, int key, int scancode, int action, int mods)) {
    gameKeyHandler = handler;
  }
  // Processes the window system's pending events (every GLFW callback runs in here); the presses
  // it delivers count as held until the next poll.
  void PollEvents();

  // Both coordinates of the cursor while the pointer is not over the window: a point left of and
  // above the window's corner, so over no part of the picture, however it is letterboxed.
  static constexpr double CursorOutside = -1.0;

 private:
  static void OnCursorPos(GLFWwindow* window, double x, double y);
  static void OnCursorEnter(GLFWwindow* window, int entered);
  static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
  static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);

  static constexpr int KeyCodes = 349;    // GLFW_KEY_LAST + 1
  static constexpr int MouseButtons = 8;  // GLFW_MOUSE_BUTTON_LAST + 1

  GLFWwindow* window = nullptr;
  double cursorX = 0.0, cursorY = 0.0;  // window coordinates
  std::bitset<KeyCodes> keysPressed;    // went down during the last poll
  std::bitset<MouseButtons> buttonsPressed;
  void (*previousCursorHandler)(GLFWwindow*, double, double) = nullptr;
  void (*previousEnterHandler)(GLFWwindow*, int) = nullptr;
  void (*previousKeyHandler)(GLFWwindow*, int, int, int, int) = nullptr;
  void (*previousButtonHandler)(GLFWwindow*, int, int, int) = nullptr;
  void (*gameKeyHandler)(GLFWwindow*, int, int, int, int) = nullptr;
};

// The process's GLFW-backed source.
GlfwInputSource& GetGlfwInputSource();

}  // namespace Nimb
