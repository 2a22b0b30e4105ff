#include "replay/InputRecorder.h"

namespace Nimb {

namespace {
constexpr int MouseButtonsLooked = 8;  // GLFW's buttons 0 to 7
}

bool InputRecorder::PassEvent(InputEvent event) {
  pending.push_back(event);
  return true;
}

void InputRecorder::EndStep() {
  RecordedStep step;
  step.Step = recording.EndStep + 1;
  for (int key : RecordedKeyCodes())
    if (live.IsKeyPressed(key)) step.Keys.push_back(key);
  for (int button = 0; button < MouseButtonsLooked; ++button)
    if (live.IsMouseButtonPressed(button)) step.Buttons.push_back(button);
  live.GetCursorPos(step.CursorX, step.CursorY);
  live.GetWindowSize(step.WindowWidth, step.WindowHeight);
  step.Events.swap(pending);
  if (recording.Steps.empty()) {
    recording.WindowWidth = step.WindowWidth;
    recording.WindowHeight = step.WindowHeight;
  }
  recording.Append(step);
}

}  // namespace Nimb
