#pragma once
// Looks at and drives another program's top-level window on the test display, as a window
// manager or a player would: find it by title, read where it is, press its close button and keys.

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
  // The first mapped window of process `pid` (by _NET_WM_PID) titled exactly `title`, waiting up
  // to timeoutMs; 0 if none. Several programs may share the test display.
  unsigned long WaitForWindow(int pid, const std::string& title, int timeoutMs);
  // How many windows of process `pid` carry that title right now.
  int CountWindows(int pid, const std::string& title);
  // Position on the root window and size.
  WindowGeometry Geometry(unsigned long window);
  // What the window's close button does: a WM_DELETE_WINDOW message.
  void RequestClose(unsigned long window);
  // A key going down or up over the window, named as X names its key symbols ("F12", "space").
  void SendKey(unsigned long window, const std::string& keyName, bool down);

 private:
  void* display = nullptr;
};

}  // namespace Nimb::Testing
