#pragma once

#include "platform/InputSource.h"
#include "replay/InputRecording.h"

namespace Nimb {

// The input source of a recorded run: passes every question and every window event through to
// the live source and notes, after each update step, what the game saw in it.
class InputRecorder : public InputSource {
 public:
  // `live` is not owned and must outlive the recorder.
  explicit InputRecorder(InputSource& live) : live(live) {}

  bool IsKeyPressed(int glfwKey) override { return live.IsKeyPressed(glfwKey); }
  bool IsMouseButtonPressed(int button) override { return live.IsMouseButtonPressed(button); }
  void GetCursorPos(double& x, double& y) override { live.GetCursorPos(x, y); }
  void GetWindowSize(int& width, int& height) override { live.GetWindowSize(width, height); }
  std::uint32_t TickMs() override { return live.TickMs(); }
  std::int64_t NowNs() override { return live.NowNs(); }
  // Notes the event for the step it arrives in; the game always gets it.
  bool PassEvent(InputEvent event) override;

  // After each update step: notes the named keys and the mouse buttons held, the cursor and the
  // window size (the live source answers as it did during the step: nothing polls in between),
  // with the events that arrived during the step.
  void EndStep();

  const InputRecording& Recording() const { return recording; }

 private:
  InputSource& live;  // not owned
  InputRecording recording;
  std::vector<InputEvent> pending;  // arrived during the step under way
};

}  // namespace Nimb
