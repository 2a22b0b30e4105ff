#include "engine/Window.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Keyboard.h"
#include "engine/ProcessReset.h"
#include "platform/GlfwInputSource.h"
#include "platform/GpuTextureLoader.h"
#include "platform/GpuWindowHints.h"
#include "platform/PlatformSettings.h"
#include "platform/PlayerSettings.h"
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
bool windowMinimized = false;
bool windowed = false;  // the window is windowed now: its moves and resizes are the player's to keep
// Only ever counts up, also across a process reset: a frame watch compares it with its last frame's.
std::uint64_t pictureLosses = 0;

// The smallest windowed client size, pixels: the menus' buttons stay large enough to hit.
constexpr int MinWindowWidth = 480;
constexpr int MinWindowHeight = 270;
// Of the work area the fitted window takes at most, on each side.
constexpr int FitNumerator = 3;
constexpr int FitDenominator = 4;

void CloseCallback(GLFWwindow* window) {
  // GLFW set its flag before calling: a close that was held back leaves the window open.
  if (!Window::OnLiveEvent(InputEvent::CloseButton)) glfwSetWindowShouldClose(window, GLFW_FALSE);
}
void FramebufferSizeCallback(GLFWwindow*, int width, int height) { Window::OnFramebufferSize(width, height); }
void RefreshCallback(GLFWwindow*) { Window::OnPictureLost(); }
void IconifyCallback(GLFWwindow*, int iconified) {
  Window::OnLiveEvent(iconified == GLFW_TRUE ? InputEvent::Minimized : InputEvent::Restored);
}
// Windowed, the window's place and size as the player left it is kept for the next session:
// noted when it goes full-screen and when the game ends. (Its move and resize events are not
// used: those of a switch to full screen arrive after it, and look like the player's.)
void NoteWindowedPlace() {
  if (!windowed || !windowHandle) return;
  WindowRect place;
  glfwGetWindowPos(windowHandle, &place.X, &place.Y);
  glfwGetWindowSize(windowHandle, &place.Width, &place.Height);
  if (place.Width <= 0 || place.Height <= 0) return;  // minimised
  PlayerSettings& settings = GetPlayerSettings();
  settings.WindowX = place.X;
  settings.WindowY = place.Y;
  settings.WindowWidth = place.Width;
  settings.WindowHeight = place.Height;
}

std::vector<WindowRect> WorkAreas() {
  std::vector<WindowRect> areas;
  int count = 0;
  GLFWmonitor** monitors = glfwGetMonitors(&count);
  for (int i = 0; i < count; ++i) {
    WindowRect area;
    glfwGetMonitorWorkarea(monitors[i], &area.X, &area.Y, &area.Width, &area.Height);
    if (area.Width > 0 && area.Height > 0) areas.push_back(area);
  }
  return areas;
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
  windowed = false;
  windowMinimized = false;
  LoadPlayerSettings("");  // the window and the sound start from the defaults again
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
  // A new engine in the same process (the replay program playing several recordings) takes the
  // window and GL context the last one opened: a second window would hold its own buffers and
  // context, tens of MB under the software rasteriser, for nothing.
  if (!windowHandle) {
    RequestGpuContext();
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    windowHandle = glfwCreateWindow(Width, Height, "Tovelune", nullptr, nullptr);
    if (!windowHandle) {
      std::fprintf(stderr, "Tovelune: the game window could not be created (OpenGL 3.3 core needed)\n");
      glfwTerminate();
      std::exit(1);
    }
  }
  glfwSetWindowShouldClose(windowHandle, GLFW_FALSE);  // the last engine may have closed it
  glfwMakeContextCurrent(windowHandle);
  SetWindowIcon(windowHandle);
  GetGlfwInputSource().SetWindow(windowHandle);
  glfwSetWindowCloseCallback(windowHandle, &CloseCallback);
  glfwSetFramebufferSizeCallback(windowHandle, &FramebufferSizeCallback);
  glfwSetWindowRefreshCallback(windowHandle, &RefreshCallback);
  glfwSetWindowSizeLimits(windowHandle, MinWindowWidth, MinWindowHeight, GLFW_DONT_CARE, GLFW_DONT_CARE);
  if (GetPlayerSettings().Fullscreen)
    EnterFullscreen();
  else
    EnterWindowed();
}

Window::~Window() {
  if (Engine::ProcessExiting()) return;
  NoteWindowedPlace();
  SavePlayerSettings();
}

WindowRect Window::FitToWorkArea(const WindowRect& area) {
  long long width =
      std::min<long long>(static_cast<long long>(area.Width) * FitNumerator / FitDenominator, DesignWidth);
  const long long heightCap = static_cast<long long>(area.Height) * FitNumerator / FitDenominator;
  if (width * DesignHeight > heightCap * DesignWidth) width = heightCap * DesignWidth / DesignHeight;
  const long long height = width * DesignHeight / DesignWidth;
  return {area.X + static_cast<int>((area.Width - width) / 2),
          area.Y + static_cast<int>((area.Height - height) / 2), static_cast<int>(width),
          static_cast<int>(height)};
}

bool Window::IsOnScreen(const WindowRect& place, const WindowRect* areas, int count) {
  for (int i = 0; i < count; ++i) {
    const WindowRect& area = areas[i];
    const bool cornerIn = place.X >= area.X && place.Y >= area.Y && place.X < area.X + area.Width &&
                          place.Y < area.Y + area.Height;
    const int shownWidth = std::min(place.X + place.Width, area.X + area.Width) - place.X;
    const int shownHeight = std::min(place.Y + place.Height, area.Y + area.Height) - place.Y;
    if (cornerIn && shownWidth >= MinVisibleSide && shownHeight >= MinVisibleSide) return true;
  }
  return false;
}

void Window::Update(float) {
  if (const int signal = TakeStopSignal(); signal != 0 && GetInputSource().PassStopSignal(signal)) {
    // The status stays the close button's 0; standard error keeps why the game ended.
    std::fprintf(stderr, "Tovelune: %s received; quitting as through the close button\n",
                 StopSignalName(signal).c_str());
    OnStopSignal();
  }
  if (!windowHandle) return;
  glfwSetWindowIconifyCallback(windowHandle, &IconifyCallback);
  GetGlfwInputSource().PollEvents();  // the live window's, whichever source the game reads
}

void Window::EnterFullscreen() {
  fullscreen = true;
  OnPictureLost();
  if (!windowHandle) return;
  NoteWindowedPlace();
  windowed = false;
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
}

void Window::EnterWindowed() {
  fullscreen = false;
  OnPictureLost();
  if (!windowHandle) return;
  const std::vector<WindowRect> areas = WorkAreas();
  PlayerSettings& settings = GetPlayerSettings();
  WindowRect place{settings.WindowX, settings.WindowY, settings.WindowWidth, settings.WindowHeight};
  if (place.Width <= 0 || !IsOnScreen(place, areas.data(), static_cast<int>(areas.size()))) {
    // Fitted to the monitor it is full-screen on, else the primary one.
    GLFWmonitor* monitor = glfwGetWindowMonitor(windowHandle);
    if (!monitor) monitor = glfwGetPrimaryMonitor();
    WindowRect area{0, 0, DesignWidth, DesignHeight};
    if (monitor) glfwGetMonitorWorkarea(monitor, &area.X, &area.Y, &area.Width, &area.Height);
    place = FitToWorkArea(area);
  }
  glfwSetWindowMonitor(windowHandle, nullptr, place.X, place.Y, place.Width, place.Height, 0);
  windowed = true;
  settings.WindowX = place.X;
  settings.WindowY = place.Y;
  settings.WindowWidth = place.Width;
  settings.WindowHeight = place.Height;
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
  // Any size will do: the picture is letterboxed into it each frame, and the pointer is mapped
  // through the same letterbox. What the window showed is gone, though.
  OnPictureLost();
}

void Window::OnPictureLost() { ++pictureLosses; }

std::uint64_t Window::PictureLosses() { return pictureLosses; }

void Window::OnIconify(bool minimized) {
  windowMinimized = minimized;
  if (!minimized) OnPictureLost();
  if (minimizeHook) minimizeHook(minimized);
}

bool Window::IsMinimized() { return windowMinimized; }

int Window::RefreshRateHz() {
  constexpr int Assumed = 60;
  if (!windowHandle) return Assumed;
  GLFWmonitor* monitor = glfwGetWindowMonitor(windowHandle);
  if (!monitor) monitor = glfwGetPrimaryMonitor();
  const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
  return mode && mode->refreshRate > 0 ? mode->refreshRate : Assumed;
}

}  // namespace Nimb
