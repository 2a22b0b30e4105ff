#pragma once

#include "platform/InputSource.h"

namespace Nimb {

// An input source that answers every question, and passes every event and stop request, as the
// live source it stands before does: the base of the sources that note what the game saw. It keeps
// the last gamepad state, cursor position and window size it answered: what the game saw, without asking the
// window system again (for a real window each of those questions is a round trip to the display
// server, and the pointer may have moved since).
class ForwardingInputSource : public InputSource {
 public:
  // `live` is not owned and must outlive this source.
  explicit ForwardingInputSource(InputSource& live) : live(live) {}

  bool IsKeyPressed(int glfwKey) override { return live.IsKeyPressed(glfwKey); }
  bool IsMouseButtonPressed(int button) override { return live.IsMouseButtonPressed(button); }
  GamepadState GetGamepad() override {
    SeenPad = live.GetGamepad();
    return SeenPad;
  }
  void GetCursorPos(double& x, double& y) override {
    live.GetCursorPos(x, y);
    SeenCursorX = x;
    SeenCursorY = y;
  }
  void GetWindowSize(int& width, int& height) override {
    live.GetWindowSize(width, height);
    SeenWidth = width;
    SeenHeight = height;
  }
  std::uint32_t TickMs() override { return live.TickMs(); }
  std::int64_t NowNs() override { return live.NowNs(); }
  bool PassEvent(InputEvent event) override { return live.PassEvent(event); }
  bool PassStopSignal(int signal) override { return live.PassStopSignal(signal); }

  // The last answers given (before any: no pad, the window's corner and the design size).
  GamepadState SeenPad;
  double SeenCursorX = 0.0;
  double SeenCursorY = 0.0;
  int SeenWidth = DesignWidth;
  int SeenHeight = DesignHeight;

 protected:
  InputSource& live;  // not owned
};

}  // namespace Nimb
