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

// The one game window (GLFW, with an OpenGL 3.3 core context). Starts full-screen.
class Window : public ISystem {
 public:
  static constexpr SystemType Type = WindowType;

  Window(std::int32_t width = DesignWidth, std::int32_t height = DesignHeight)
      : Width(width), Height(height) {}

  // Opens the window and makes it full-screen. Exits the process with status 1 and a message
  // on standard error when GLFW or the window cannot start. Headless: opens nothing.
  void Init() override;
  // Installs the minimise handler and processes pending window events (all GLFW callbacks run here).
  void Update(float dt) override;
  void Draw() override {}
  std::int32_t GetType() override { return Type; }
  ~Window() override = default;  // the window goes away with the process

  // Full-screen on the monitor the window overlaps most, at the primary monitor's refresh rate.
  void EnterFullscreen();
  // Windowed at (200, 200), Width by Height.
  void EnterWindowed();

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
  // The window was minimised (true) or restored (false): passed to the minimise hook.
  static void OnIconify(bool minimized);

  std::int32_t Width;   // client width, pixels
  std::int32_t Height;  // client height, pixels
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
