/*
 * Feeds a recording back one step at a time: PrepareStep moves the clock and applies the line due,
 * the engine updates, and TakeCheckpoint then brings the expected state up to that step.
 */
#include "replay/InputPlayer.h"

#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "engine/Window.h"

namespace Nimb {

bool InputPlayer::PrepareStep() {
  if (step >= recording.EndStep) return false;
  ++step;
  if (step == 1) input.SetWindowSize(recording.WindowWidth, recording.WindowHeight);
  input.AdvanceMs(StepMs);
  // A step without a line keeps the earlier input: with lines at 1 and 5, steps 2 to 4 only move
  // the clock.
  if (nextLine >= recording.Steps.size() || recording.Steps[nextLine].Step != step) return true;
  const RecordedStep& line = recording.Steps[nextLine++];
  input.ReleaseAll();
  for (int key : line.Keys) input.HoldKey(key);
  for (int button : line.Buttons) input.HoldButton(button);
  input.SetGamepad(line.Pad);
  input.SetCursor(line.CursorX, line.CursorY);
  input.SetWindowSize(line.WindowWidth, line.WindowHeight);
  for (InputEvent event : line.Events) Window::DeliverEvent(event);
  return true;
}

const Checkpoint* InputPlayer::TakeCheckpoint() {
  // Matches the current step exactly, so missing the step of one checkpoint would block the later
  // ones.
  if (nextCheckpoint >= recording.Checkpoints.size() || recording.Checkpoints[nextCheckpoint].Step != step)
    return nullptr;
  const Checkpoint& checkpoint = recording.Checkpoints[nextCheckpoint++];
  checkpoint.ApplyTo(expected);
  return &checkpoint;
}

std::int64_t InputPlayer::Play(Engine& engine, const std::function<bool(std::int64_t)>& afterStep) {
  const std::int64_t first = step;
  while (PrepareStep()) {
    engine.Update();
    if (afterStep && !afterStep(step)) break;
  }
  return step - first;
}

}  // namespace Nimb
