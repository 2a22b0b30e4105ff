#pragma once
// Looks at and drives another program's top-level window on the test display, as a window
// manager or a player would: find it by title, read where it is, press its close button.

#include <string>

namespace Nimb::Testing {

struct WindowGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class X11Display {
 public:
  // Opens $DISPLAY; IsOpen() is false when there is none.
  X11Display();
  ~X11Display();
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  bool IsOpen() const { return display != nullptr; }
  // Only windows of programs this process started count (by their _NET_WM_PID): other tests on
  // the same display, and this process's own window, are left out.
  // The first mapped top-level window titled exactly `title`, waiting up to timeoutMs; 0 if none.
  unsigned long WaitForWindow(const std::string& title, int timeoutMs);
  // How many top-level windows carry that title right now.
  int CountWindows(const std::string& title);
  // Position on the root window and size.
  WindowGeometry Geometry(unsigned long window);
  // What the window's close button does: a WM_DELETE_WINDOW message.
  void RequestClose(unsigned long window);

 private:
  void* display = nullptr;
};

}  // namespace Nimb::Testing
