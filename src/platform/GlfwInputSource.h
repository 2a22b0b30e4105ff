#pragma once

#include "platform/InputSource.h"

struct GLFWwindow;

namespace Nimb {

// Reads input from GLFW for one window and time from the steady clock. Without a window
// (headless runs) no key or button is ever held, no gamepad is there and the cursor stays at
// (0, 0). The gamepad is the first joystick GLFW's built-in mappings know as one; pads come and go
// while the game runs (GLFW notices them as it polls events). The cursor
// position is the one GLFW last reported while polling events (asking the window system for it
// costs a round trip to the display server).
class GlfwInputSource : public InputSource {
 public:
  bool IsKeyPressed(int glfwKey) override;
  bool IsMouseButtonPressed(int button) override;
  GamepadState GetGamepad() override;
  void GetCursorPos(double& x, double& y) override;
  void GetWindowSize(int& width, int& height) override;
  std::uint32_t TickMs() override;
  std::int64_t NowNs() override;

  // The window to read from; not owned; null for none. Follows the window's cursor from now on
  // (the window's earlier cursor handler, if any, still runs).
  void SetWindow(GLFWwindow* window);

 private:
  static void OnCursorPos(GLFWwindow* window, double x, double y);

  GLFWwindow* window = nullptr;
  double cursorX = 0.0, cursorY = 0.0;  // window coordinates
  void (*previousCursorHandler)(GLFWwindow*, double, double) = nullptr;
};

// The process's GLFW-backed source.
GlfwInputSource& GetGlfwInputSource();

}  // namespace Nimb
