#pragma once

#include <cstdint>
#include <functional>

#include "engine/ISystem.h"
#include "platform/DesignResolution.h"
#include "platform/InputSource.h"

struct GLFWwindow;

namespace Nimb {

// How the cursor behaves over the window: shown, hidden, or hidden and held by the window.
enum class CursorMode { Normal, Hidden, Disabled };

// A window's place and client size, screen pixels.
struct WindowRect {
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool operator==(const WindowRect&) const = default;
};

// The one game window (GLFW, with an OpenGL 3.3 core context). Starts full-screen or windowed as
// the player left it (PlayerSettings); windowed, it can be resized, and the picture stays 16:9,
// letterboxed into whatever size it has.
class Window : public ISystem {
 public:
  static constexpr SystemType Type = WindowType;

  Window(std::int32_t width = DesignWidth, std::int32_t height = DesignHeight)
      : Width(width), Height(height) {}

  // Opens the window, full-screen or windowed as the player's settings say, with the game's
  // icon. Exits the process with status 1 and a message
  // on standard error when GLFW or the window cannot start. Headless: opens nothing.
  void Init() override;
  // Installs the minimise handler and processes pending window events (all GLFW callbacks run here).
  void Update(float dt) override;
  void Draw() override {}
  std::int32_t GetType() override { return Type; }
  // Writes the settings when the window's place changed (the window goes away with the process).
  ~Window() override;

  // Full-screen on the monitor the window overlaps most, at the primary monitor's refresh rate.
  void EnterFullscreen();
  // Windowed at the place and size it had last (kept in the player's settings) when that is on
  // a monitor, else fitted to the work area of the monitor it is on (FitToWorkArea).
  void EnterWindowed();
  // Whether the window is full-screen now (as asked; true without a window).
  bool IsFullscreen() const { return fullscreen; }

  // The windowed place for a monitor's work area: three quarters of it at most, 16:9, centred;
  // never larger than the design size.
  static WindowRect FitToWorkArea(const WindowRect& workArea);
  // Whether a saved place shows the window's top left corner and at least MinVisibleSide pixels
  // of it on one of the work areas.
  static bool IsOnScreen(const WindowRect& place, const WindowRect* workAreas, int count);
  // Pixels of a saved window that must be on screen for the place to be used again.
  static constexpr int MinVisibleSide = 100;

  // Hooks installed by the systems that react to the window, in their Init (process-wide; a
  // process reset removes them). The close hook answers whether it took the close over (the quit
  // confirmation while paused); when it did not, or none is installed, the game quits.
  static void SetCloseHook(std::function<bool()> hook);
  static void SetMinimizeHook(std::function<void(bool minimized)> hook);

  // Sets the cursor mode over the window. The mode is remembered also without a window.
  static void SetCursorMode(CursorMode mode);
  static CursorMode GetCursorMode();
  // While forced (the level editor is shown), the window shows the normal cursor whatever mode
  // the game asks for; the mode asked for last applies again when the force ends.
  static void ForceNormalCursor(bool force);

  // The window's close button was pressed (GLFW has already set the should-close flag): the close
  // hook first, then the quit unless the hook took the close over.
  static void OnCloseButton();
  // The system asked the program to stop (SIGTERM, SIGINT or SIGHUP, noted by the platform's
  // handler and picked up in Update, unless the input source holds it back): the game quits as
  // after the close button, even while paused.
  static void OnStopSignal();
  // An event as the window system delivers it: the input source is told first and may hold it
  // back; otherwise it is delivered. Returns whether it was delivered.
  static bool OnLiveEvent(InputEvent event);
  // Acts on an event: escape's press goes to the keyboard's handler, the close button to
  // OnCloseButton, minimise and restore to OnIconify. Replays deliver recorded events here.
  static void DeliverEvent(InputEvent event);
  // The framebuffer changed size: keep the 16:9 picture.
  static void OnFramebufferSize(int width, int height);
  // The picture the window showed is gone or must be drawn again: the window system asked for a
  // refresh (an expose, GLFW's refresh callback), the framebuffer changed size, the window was
  // restored or switched between full screen and windowed. Counted in PictureLosses.
  static void OnPictureLost();
  // How many times the window lost its picture since the process started (only ever counts up):
  // a loop that draws only changed frames draws one after each (FrameWatch).
  static std::uint64_t PictureLosses();
  // The window was minimised (true) or restored (false): noted, and passed to the minimise hook.
  static void OnIconify(bool minimized);
  // Whether the window is minimised now (as the last OnIconify said).
  static bool IsMinimized();
  // The refresh rate of the monitor the window is on (the primary one when windowed), in
  // frames a second; 60 when the video mode reports none (Xvfb reports 0) or there is no window.
  static int RefreshRateHz();

  std::int32_t Width;   // client width, pixels
  std::int32_t Height;  // client height, pixels

 private:
  bool fullscreen = true;
};

// The game's own decision to quit (only ever goes from false to true).
bool IsCloseRequested();
// Set CloseRequested and the window's should-close flag; the main loop ends after this pass.
void RequestClose();
// The GLFW window, or null before Window::Init and in headless runs.
GLFWwindow* GetWindowHandle();
// The window's should-close flag (a flag of our own when headless).
bool IsWindowCloseFlagSet();
void SetWindowCloseFlag(bool value);

}  // namespace Nimb
