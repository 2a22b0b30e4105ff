/*
 * Samples the input in force after each update step and appends it to a recording, adding a
 * checkpoint of the state at regular steps and, through CheckpointTheEnd, at the last one.
 */
#include "replay/InputRecorder.h"

namespace Nimb {

namespace {
constexpr int MouseButtonsLooked = 8;  // GLFW's buttons 0 to 7
}

RecordedStep SampleInput(ForwardingInputSource& source, std::int64_t step, std::vector<InputEvent>& events) {
  RecordedStep sample;
  sample.Step = step;
  for (int key : RecordedKeyCodes())
    if (source.IsKeyPressed(key)) sample.Keys.push_back(key);
  for (int button = 0; button < MouseButtonsLooked; ++button)
    if (source.IsMouseButtonPressed(button)) sample.Buttons.push_back(button);
  sample.Pad = source.SeenPad;
  sample.CursorX = source.SeenCursorX;
  sample.CursorY = source.SeenCursorY;
  sample.WindowWidth = source.SeenWidth;
  sample.WindowHeight = source.SeenHeight;
  // The swap hands over the events and leaves the caller's list empty for the next step.
  sample.Events.swap(events);
  return sample;
}

bool InputRecorder::PassEvent(InputEvent event) {
  if (pending.size() >= InputRecording::MaxEventsPerLine) return false;
  pending.push_back(event);
  return true;
}

void InputRecorder::EndStep() {
  const RecordedStep step = SampleInput(*this, recording.EndStep + 1, pending);
  // The first step fixes the recording's starting window size.
  if (recording.Steps.empty()) {
    recording.WindowWidth = step.WindowWidth;
    recording.WindowHeight = step.WindowHeight;
  }
  if (!recording.Append(step)) return;
  if (recording.EndStep % InputRecording::CheckpointSteps == 0) AddCheckpoint();
}

void InputRecorder::CheckpointTheEnd() {
  // No second checkpoint when EndStep already made one for this last step.
  if (recording.EndStep > 0 &&
      (recording.Checkpoints.empty() || recording.Checkpoints.back().Step != recording.EndStep))
    AddCheckpoint();
}

void InputRecorder::AddCheckpoint() {
  if (!stateSource) return;
  GameState now = stateSource();
  // Built against the previous checkpoint's state, so that state may be replaced only afterwards.
  recording.AddCheckpoint(Checkpoint::Between(recording.EndStep, lastCheckpointState, now));
  lastCheckpointState = std::move(now);
}

}  // namespace Nimb
