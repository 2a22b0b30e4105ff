#pragma once
// A display of the test's own: an Xvfb server started for one test and made the test process's
// $DISPLAY, so that the pointer and the keyboard a test drives through the X server reach only
// its own program, whatever other tests run beside it on the shared display.

#include <sys/types.h>

#include <string>

namespace Nimb::Testing {

class PrivateDisplay {
 public:
  // Starts Xvfb with one screen of that size (no window manager); Ready() is false when it could
  // not start.
  explicit PrivateDisplay(int width = 1920, int height = 1080);
  // Stops the server and puts $DISPLAY back.
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  bool Ready() const { return !name.empty(); }
  // ":<number>".
  const std::string& Name() const { return name; }

 private:
  pid_t server = -1;
  std::string name;
  std::string previous;
  bool hadPrevious = false;
};

// Runs xdotool with the arguments on the current $DISPLAY; true when it succeeded.
bool Xdotool(const std::string& arguments);

}  // namespace Nimb::Testing
