/*
 * Answers the game's questions about input from GLFW and the steady clock. SetWindow seeds the
 * cursor and hooks four callbacks in front of the window's own; PollEvents empties the sets of
 * taps and lets GLFW refill them through those callbacks. The key and button questions then join
 * GLFW's present state with the taps, while the cursor comes from what the callbacks stored. The
 * callbacks are static and reach their state through GetGlfwInputSource, so they serve that one
 * object. SetInputSource can put another source in front of it for callers of GetInputSource.
 */
#include "platform/GlfwInputSource.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Nimb {

namespace {
// Not owned. Null lets the GLFW source answer, so an installed source must be taken out again
// before it is destroyed.
InputSource* installedSource = nullptr;
}

InputSource& GetInputSource() { return installedSource ? *installedSource : GetGlfwInputSource(); }

void SetInputSource(InputSource* source) { installedSource = source; }

GlfwInputSource& GetGlfwInputSource() {
  static GlfwInputSource source;
  return source;
}

// The header sizes its bit sets with plain numbers, as it does not include GLFW; this stops the
// build if GLFW's ranges differ from them.
static_assert(GLFW_KEY_LAST + 1 == 349 && GLFW_MOUSE_BUTTON_LAST + 1 == 8);

bool GlfwInputSource::IsKeyPressed(int glfwKey) {
  // The range is checked first because GLFW_KEY_UNKNOWN is -1, which neither glfwGetKey nor the
  // bit set accepts.
  if (!window || glfwKey < GLFW_KEY_SPACE || glfwKey > GLFW_KEY_LAST) return false;
  return glfwGetKey(window, glfwKey) == GLFW_PRESS || keysPressed.test(static_cast<std::size_t>(glfwKey));
}

bool GlfwInputSource::IsMouseButtonPressed(int button) {
  if (!window || button < 0 || button > GLFW_MOUSE_BUTTON_LAST) return false;
  return glfwGetMouseButton(window, button) == GLFW_PRESS ||
         buttonsPressed.test(static_cast<std::size_t>(button));
}

void GlfwInputSource::PollEvents() {
  // Emptied before the poll, not after: the callbacks run inside glfwPollEvents, and clearing
  // later would drop the taps they have just noted.
  keysPressed.reset();
  buttonsPressed.reset();
  glfwPollEvents();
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

namespace {
// Installs `ours` as the window's handler and returns the one it replaces (null when that was
// already ours: set twice).
template <class Handler, class Setter>
Handler* Chain(GLFWwindow* window, Setter set, Handler* ours) {
  Handler* previous = set(window, ours);
  // Kept as the previous handler, our own would call itself without end.
  return previous == ours ? nullptr : previous;
}
}  // namespace

void GlfwInputSource::SetWindow(GLFWwindow* value) {
  window = value;
  cursorX = cursorY = 0.0;
  keysPressed.reset();
  buttonsPressed.reset();
  previousCursorHandler = nullptr;
  previousEnterHandler = nullptr;
  previousKeyHandler = nullptr;
  previousButtonHandler = nullptr;
  if (!window) return;
  glfwGetCursorPos(window, &cursorX, &cursorY);
  // A pointer that starts outside sends no leave event, so its place is set here.
  if (glfwGetWindowAttrib(window, GLFW_HOVERED) != GLFW_TRUE) cursorX = cursorY = CursorOutside;
  previousCursorHandler = Chain(window, &glfwSetCursorPosCallback, &GlfwInputSource::OnCursorPos);
  previousEnterHandler = Chain(window, &glfwSetCursorEnterCallback, &GlfwInputSource::OnCursorEnter);
  previousKeyHandler = Chain(window, &glfwSetKeyCallback, &GlfwInputSource::OnKey);
  previousButtonHandler = Chain(window, &glfwSetMouseButtonCallback, &GlfwInputSource::OnMouseButton);
}

void GlfwInputSource::OnCursorPos(GLFWwindow* window, double x, double y) {
  GlfwInputSource& source = GetGlfwInputSource();
  // SetWindow leaves its callbacks on a window it turns away from, so events may come from one
  // that is not being read.
  if (window == source.window) {
    source.cursorX = x;
    source.cursorY = y;
  }
  if (source.previousCursorHandler) source.previousCursorHandler(window, x, y);
}

void GlfwInputSource::OnCursorEnter(GLFWwindow* window, int entered) {
  GlfwInputSource& source = GetGlfwInputSource();
  if (window == source.window) {
    // Back in: where it came in (a motion may not follow before the step reads it).
    if (entered == GLFW_TRUE)
      glfwGetCursorPos(window, &source.cursorX, &source.cursorY);
    else
      source.cursorX = source.cursorY = CursorOutside;
  }
  if (source.previousEnterHandler) source.previousEnterHandler(window, entered);
}

void GlfwInputSource::OnKey(GLFWwindow* window, int key, int scancode, int action, int mods) {
  GlfwInputSource& source = GetGlfwInputSource();
  // A key GLFW does not know arrives as -1 and must not index the set. Repeats are not presses and
  // are not noted.
  if (window == source.window && action == GLFW_PRESS && key >= 0 && key <= GLFW_KEY_LAST)
    source.keysPressed.set(static_cast<std::size_t>(key));
  if (source.previousKeyHandler) source.previousKeyHandler(window, key, scancode, action, mods);
  if (source.gameKeyHandler) source.gameKeyHandler(window, key, scancode, action, mods);
}

void GlfwInputSource::OnMouseButton(GLFWwindow* window, int button, int action, int mods) {
  GlfwInputSource& source = GetGlfwInputSource();
  if (window == source.window && action == GLFW_PRESS && button >= 0 && button <= GLFW_MOUSE_BUTTON_LAST)
    source.buttonsPressed.set(static_cast<std::size_t>(button));
  if (source.previousButtonHandler) source.previousButtonHandler(window, button, action, mods);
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
  // Keeps the low 32 bits, so the count wraps after 4,294,967,296 ms, about 49.7 days. Unsigned
  // subtraction of two ticks still gives the right span across one wrap.
  return static_cast<std::uint32_t>(ms);
}

std::int64_t GlfwInputSource::NowNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace Nimb
