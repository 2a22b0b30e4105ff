#pragma once

#include "platform/InputSource.h"

struct GLFWwindow;

namespace Nimb {

// Reads input from GLFW for one window and time from the steady clock. Without a window
// (headless runs) no key or button is ever held and the cursor stays at (0, 0).
class GlfwInputSource : public InputSource {
 public:
  bool IsKeyPressed(int glfwKey) override;
  bool IsMouseButtonPressed(int button) override;
  void GetCursorPos(double& x, double& y) override;
  void GetWindowSize(int& width, int& height) override;
  std::uint32_t TickMs() override;
  std::int64_t NowNs() override;

  // The window to read from; not owned; null for none.
  void SetWindow(GLFWwindow* window) { this->window = window; }

 private:
  GLFWwindow* window = nullptr;
};

// The process's GLFW-backed source.
GlfwInputSource& GetGlfwInputSource();

}  // namespace Nimb
