#include "platform/GlfwInputSource.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Nimb {

namespace {
InputSource* installedSource = nullptr;
}

InputSource& GetInputSource() { return installedSource ? *installedSource : GetGlfwInputSource(); }

void SetInputSource(InputSource* source) { installedSource = source; }

GlfwInputSource& GetGlfwInputSource() {
  static GlfwInputSource source;
  return source;
}

bool GlfwInputSource::IsKeyPressed(int glfwKey) {
  if (!window || glfwKey < GLFW_KEY_SPACE || glfwKey > GLFW_KEY_LAST) return false;
  return glfwGetKey(window, glfwKey) == GLFW_PRESS;
}

bool GlfwInputSource::IsMouseButtonPressed(int button) {
  if (!window || button < 0 || button > GLFW_MOUSE_BUTTON_LAST) return false;
  return glfwGetMouseButton(window, button) == GLFW_PRESS;
}

GamepadState GlfwInputSource::GetGamepad() {
  GamepadState pad;
  if (!window) return pad;  // GLFW is not running
  for (int joystick = GLFW_JOYSTICK_1; joystick <= GLFW_JOYSTICK_LAST; ++joystick) {
    GLFWgamepadstate state;
    // False for a joystick that is not there, has gone, or has no mapping.
    if (glfwGetGamepadState(joystick, &state) != GLFW_TRUE) continue;
    pad.Connected = true;
    for (int button = 0; button < PadButtons::Count; ++button)
      pad.Hold(button, state.buttons[button] == GLFW_PRESS);
    // GLFW keeps its axes within -1 to 1; a recording holds no other value.
    for (int axis = 0; axis < PadAxes::Count; ++axis)
      pad.Axes[static_cast<std::size_t>(axis)] =
          std::isfinite(state.axes[axis]) ? std::clamp(state.axes[axis], -1.0f, 1.0f) : 0.0f;
    break;
  }
  return pad;
}

void GlfwInputSource::SetWindow(GLFWwindow* value) {
  window = value;
  cursorX = cursorY = 0.0;
  previousCursorHandler = nullptr;
  if (!window) return;
  glfwGetCursorPos(window, &cursorX, &cursorY);
  previousCursorHandler = glfwSetCursorPosCallback(window, &GlfwInputSource::OnCursorPos);
  if (previousCursorHandler == &GlfwInputSource::OnCursorPos) previousCursorHandler = nullptr;  // set twice
}

void GlfwInputSource::OnCursorPos(GLFWwindow* window, double x, double y) {
  GlfwInputSource& source = GetGlfwInputSource();
  if (window == source.window) {
    source.cursorX = x;
    source.cursorY = y;
  }
  if (source.previousCursorHandler) source.previousCursorHandler(window, x, y);
}

void GlfwInputSource::GetCursorPos(double& x, double& y) {
  x = window ? cursorX : 0.0;
  y = window ? cursorY : 0.0;
}

void GlfwInputSource::GetWindowSize(int& width, int& height) {
  if (!window) return InputSource::GetWindowSize(width, height);
  glfwGetWindowSize(window, &width, &height);
}

std::uint32_t GlfwInputSource::TickMs() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<std::uint32_t>(ms);
}

std::int64_t GlfwInputSource::NowNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace Nimb
