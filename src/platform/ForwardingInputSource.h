#pragma once

#include "platform/InputSource.h"

namespace Nimb {

// An input source that answers every question, and passes every event and stop request, as the
// live source it stands before does: the base of the sources that note what the game saw.
class ForwardingInputSource : public InputSource {
 public:
  // `live` is not owned and must outlive this source.
  explicit ForwardingInputSource(InputSource& live) : live(live) {}

  bool IsKeyPressed(int glfwKey) override { return live.IsKeyPressed(glfwKey); }
  bool IsMouseButtonPressed(int button) override { return live.IsMouseButtonPressed(button); }
  void GetCursorPos(double& x, double& y) override { live.GetCursorPos(x, y); }
  void GetWindowSize(int& width, int& height) override { live.GetWindowSize(width, height); }
  std::uint32_t TickMs() override { return live.TickMs(); }
  std::int64_t NowNs() override { return live.NowNs(); }
  bool PassEvent(InputEvent event) override { return live.PassEvent(event); }
  bool PassStopSignal(int signal) override { return live.PassStopSignal(signal); }

 protected:
  InputSource& live;  // not owned
};

}  // namespace Nimb
