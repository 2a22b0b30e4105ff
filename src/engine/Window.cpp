#include "engine/Window.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/Keyboard.h"
#include "engine/ProcessReset.h"
#include "platform/GlfwInputSource.h"
#include "platform/GpuTextureLoader.h"
#include "platform/GpuWindowHints.h"
#include "platform/PlatformSettings.h"
#include "platform/ProcessSignals.h"

namespace Nimb {

namespace {

bool closeRequested = false;
bool headlessCloseFlag = false;
GLFWwindow* windowHandle = nullptr;
CursorMode cursorMode = CursorMode::Normal;
bool normalCursorForced = false;
std::function<bool()> closeHook;
std::function<void(bool)> minimizeHook;

void CloseCallback(GLFWwindow* window) {
  // GLFW set its flag before calling: a close that was held back leaves the window open.
  if (!Window::OnLiveEvent(InputEvent::CloseButton)) glfwSetWindowShouldClose(window, GLFW_FALSE);
}
void FramebufferSizeCallback(GLFWwindow*, int width, int height) { Window::OnFramebufferSize(width, height); }
void IconifyCallback(GLFWwindow*, int iconified) {
  Window::OnLiveEvent(iconified == GLFW_TRUE ? InputEvent::Minimized : InputEvent::Restored);
}
void ErrorCallback(int code, const char* description) {
  std::fprintf(stderr, "GLFW error %d: %s\n", code, description ? description : "(no description)");
}

// The window's icon in the sizes tools/make_icons.py draws; the window system picks among them.
constexpr const char* IconPaths[] = {"Assets/Icons/tovelune-16.png", "Assets/Icons/tovelune-32.png",
                                     "Assets/Icons/tovelune-48.png", "Assets/Icons/tovelune-64.png",
                                     "Assets/Icons/tovelune-128.png"};
constexpr int MaxIconSide = 256;  // pixels

void SetWindowIcon(GLFWwindow* window) {
  std::vector<DecodedPicture> pictures;
  std::vector<GLFWimage> images;
  for (const char* path : IconPaths) {
    DecodedPicture picture;
    std::string reason;
    if (!DecodePictureFile(path, MaxIconSide, picture, reason)) {
      std::fprintf(stderr, "window icon: %s\n", reason.c_str());
      continue;
    }
    images.push_back({picture.Width, picture.Height, picture.Rgba.get()});
    pictures.push_back(std::move(picture));
  }
  if (!images.empty()) glfwSetWindowIcon(window, static_cast<int>(images.size()), images.data());
}

void ResetWindowState() {
  closeRequested = false;
  headlessCloseFlag = false;
  closeHook = nullptr;
  minimizeHook = nullptr;
  cursorMode = CursorMode::Normal;
  normalCursorForced = false;
}
const bool resetHookAdded = (AddProcessResetHook(&ResetWindowState), true);

}  // namespace

bool IsCloseRequested() { return closeRequested; }

void RequestClose() {
  closeRequested = true;
  SetWindowCloseFlag(true);
}

GLFWwindow* GetWindowHandle() { return windowHandle; }

bool IsWindowCloseFlagSet() {
  if (windowHandle) return glfwWindowShouldClose(windowHandle) == GLFW_TRUE;
  return headlessCloseFlag;
}

void SetWindowCloseFlag(bool value) {
  if (windowHandle)
    glfwSetWindowShouldClose(windowHandle, value ? GLFW_TRUE : GLFW_FALSE);
  else
    headlessCloseFlag = value;
}

void Window::Init() {
  if (GetPlatformSettings().Headless) return;
  glfwSetErrorCallback(&ErrorCallback);
  if (glfwInit() != GLFW_TRUE) {
    std::fprintf(stderr, "Tovelune: GLFW could not be initialised (is a display available?)\n");
    std::exit(1);
  }
  RequestGpuContext();
  glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
  windowHandle = glfwCreateWindow(Width, Height, "Tovelune", nullptr, nullptr);
  if (!windowHandle) {
    std::fprintf(stderr, "Tovelune: the game window could not be created (OpenGL 3.3 core needed)\n");
    glfwTerminate();
    std::exit(1);
  }
  glfwMakeContextCurrent(windowHandle);
  SetWindowIcon(windowHandle);
  GetGlfwInputSource().SetWindow(windowHandle);
  glfwSetWindowCloseCallback(windowHandle, &CloseCallback);
  glfwSetFramebufferSizeCallback(windowHandle, &FramebufferSizeCallback);
  EnterFullscreen();
}

void Window::Update(float) {
  if (const int signal = TakeStopSignal(); signal != 0) {
    // The status stays the close button's 0; standard error keeps why the game ended.
    std::fprintf(stderr, "Tovelune: %s received; quitting as through the close button\n",
                 StopSignalName(signal).c_str());
    OnStopSignal();
  }
  if (!windowHandle) return;
  glfwSetWindowIconifyCallback(windowHandle, &IconifyCallback);
  glfwPollEvents();
}

void Window::EnterFullscreen() {
  if (!windowHandle) return;
  int refreshRate = GLFW_DONT_CARE;
  if (GLFWmonitor* primary = glfwGetPrimaryMonitor())
    if (const GLFWvidmode* mode = glfwGetVideoMode(primary)) refreshRate = mode->refreshRate;

  int x = 0, y = 0, w = 0, h = 0;
  glfwGetWindowPos(windowHandle, &x, &y);
  glfwGetWindowSize(windowHandle, &w, &h);

  int count = 0;
  GLFWmonitor** monitors = glfwGetMonitors(&count);
  GLFWmonitor* kept = nullptr;
  long long keptArea = 0;
  for (int i = 0; i < count; ++i) {
    int mx = 0, my = 0;
    glfwGetMonitorPos(monitors[i], &mx, &my);
    const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
    if (!mode) continue;
    long long overlapW = std::min(x + w, mx + mode->width) - std::max(x, mx);
    long long overlapH = std::min(y + h, my + mode->height) - std::max(y, my);
    if (overlapW < 0) overlapW = 0;
    if (overlapH < 0) overlapH = 0;
    const long long area = overlapW * overlapH;
    if (area > keptArea) {
      keptArea = area;
      kept = monitors[i];
    }
  }
  glfwSetWindowMonitor(windowHandle, kept, 0, 0, DesignWidth, DesignHeight, refreshRate);
  glfwSetWindowAspectRatio(windowHandle, 16, 9);
}

void Window::EnterWindowed() {
  if (!windowHandle) return;
  glfwSetWindowMonitor(windowHandle, nullptr, 200, 200, Width, Height, 0);
  glfwSetWindowSize(windowHandle, Width, Height);
}

void Window::ForceNormalCursor(bool force) {
  normalCursorForced = force;
  SetCursorMode(cursorMode);
}

void Window::SetCursorMode(CursorMode asked) {
  cursorMode = asked;
  if (!windowHandle) return;
  const CursorMode mode = normalCursorForced ? CursorMode::Normal : asked;
  const int glfwMode = mode == CursorMode::Normal   ? GLFW_CURSOR_NORMAL
                       : mode == CursorMode::Hidden ? GLFW_CURSOR_HIDDEN
                                                    : GLFW_CURSOR_DISABLED;
  // Asked for in every step: only a change goes to the window system.
  if (glfwGetInputMode(windowHandle, GLFW_CURSOR) != glfwMode)
    glfwSetInputMode(windowHandle, GLFW_CURSOR, glfwMode);
}

CursorMode Window::GetCursorMode() { return cursorMode; }

void Window::SetCloseHook(std::function<bool()> hook) { closeHook = std::move(hook); }

void Window::SetMinimizeHook(std::function<void(bool)> hook) { minimizeHook = std::move(hook); }

void Window::OnStopSignal() {
  // Nobody may be there to answer the quit confirmation: a stop request always quits, and ends
  // the way the close button ends the game.
  SetWindowCloseFlag(true);
  RequestClose();
}

void Window::OnCloseButton() {
  if (!windowHandle) headlessCloseFlag = true;  // GLFW sets its own flag before calling us
  if (closeHook && closeHook()) return;
  RequestClose();
}

bool Window::OnLiveEvent(InputEvent event) {
  if (!GetInputSource().PassEvent(event)) return false;
  DeliverEvent(event);
  return true;
}

void Window::DeliverEvent(InputEvent event) {
  switch (event) {
    case InputEvent::EscapePressed:
      Keyboard::OnKey(Keys::Escape, GLFW_PRESS);
      break;
    case InputEvent::CloseButton:
      OnCloseButton();
      break;
    case InputEvent::Minimized:
    case InputEvent::Restored:
      OnIconify(event == InputEvent::Minimized);
      break;
  }
}

void Window::OnFramebufferSize(int, int) {
  if (windowHandle) glfwSetWindowAspectRatio(windowHandle, DesignWidth, DesignHeight);
}

void Window::OnIconify(bool minimized) {
  if (minimizeHook) minimizeHook(minimized);
}

}  // namespace Nimb
