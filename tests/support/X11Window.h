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
  // Shows a window of the test's own, filled with `rgb` (0xRRGGBB), over the whole of `window`,
  // then takes it away again: as when another program's window passed over the game's. The
  // server paints nothing into what it uncovers (the game's window has no background of its
  // own): it shows the colour until the game draws there again, which an expose asks it to.
  void CoverAndUncover(unsigned long window, unsigned long rgb);

 private:
  void* display = nullptr;
};

}  // namespace Nimb::Testing
