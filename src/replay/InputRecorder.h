#pragma once

#include <functional>

#include "platform/ForwardingInputSource.h"
#include "replay/InputRecording.h"

namespace Nimb {

// The input the game saw in step `step`, as a recorder notes it at the step's end: every named key
// and the eight mouse buttons as `source` reports them (the window system's state of the step's
// poll), the gamepad, the cursor and the window size it last answered, with `events` (taken, leaving it
// empty).
RecordedStep SampleInput(ForwardingInputSource& source, std::int64_t step, std::vector<InputEvent>& events);

// The input source of a recorded run: passes every question and every window event through to
// the live source and notes, after each update step, what the game saw in it, with a checkpoint
// of the game's state every InputRecording::CheckpointSteps steps.
class InputRecorder : public ForwardingInputSource {
 public:
  // `live` is not owned and must outlive the recorder.
  explicit InputRecorder(InputSource& live) : ForwardingInputSource(live) {}

  // Notes the event for the step it arrives in; the game gets it, unless the step already has
  // InputRecording::MaxEventsPerLine events (a recording could not hold more).
  bool PassEvent(InputEvent event) override;

  // Where checkpoints come from: the game's state now (without it, none are noted).
  void SetStateSource(std::function<GameState()> source) { stateSource = std::move(source); }

  // After each update step: notes the named keys and the mouse buttons held (the live source
  // answers as it did during the step: nothing polls in between), the cursor and the window size
  // as the game last saw them, with the events that arrived during the step, and a checkpoint when
  // one is due.
  void EndStep();
  // A checkpoint after the last step, unless it has one: the run's end, checked by a replay.
  void CheckpointTheEnd();

  const InputRecording& Recording() const { return recording; }

 private:
  void AddCheckpoint();

  InputRecording recording;
  std::vector<InputEvent> pending;  // arrived during the step under way
  std::function<GameState()> stateSource;
  GameState lastCheckpointState;  // at the last checkpoint
};

}  // namespace Nimb
