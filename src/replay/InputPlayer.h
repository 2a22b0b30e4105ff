#pragma once

#include <cstdint>
#include <functional>

#include "platform/ScriptedInputSource.h"
#include "replay/InputRecording.h"

namespace Nimb {

class Engine;

// Plays a recording back through scripted input in virtual time: before each update step it
// sets the keys, buttons, cursor and window size in force, moves the clock on by one step and
// delivers the step's window events, where the window's poll would have delivered them.
//
// The game's randomness is the unseeded rand(): a replay gives the recorded run's end when the
// rand() sequence starts where a fresh program's does (a new process, or srand(1)).
class InputPlayer {
 public:
  // Neither is owned; both must outlive the player. `input` must be the engine's input source.
  InputPlayer(const InputRecording& recording, ScriptedInputSource& input)
      : recording(recording), input(input) {}

  // Gets the input ready for the next step; false once the recording's steps have all run.
  bool PrepareStep();
  // The steps run so far (PrepareStep counts the one it prepares).
  std::int64_t StepsDone() const { return step; }
  // After a step has run: the recording's checkpoint of that step, or null. Call it after every
  // step; ExpectedState() is then the state the checkpoint's details describe.
  const Checkpoint* TakeCheckpoint();
  // The recorded state at the last checkpoint taken (as far as its details tell).
  const GameState& ExpectedState() const { return expected; }

  // Every remaining step: PrepareStep, then the engine's update, then `afterStep(step)`, which may
  // stop the replay by returning false. Returns the steps run.
  std::int64_t Play(Engine& engine, const std::function<bool(std::int64_t)>& afterStep = {});

 private:
  const InputRecording& recording;  // not owned
  ScriptedInputSource& input;       // not owned
  std::int64_t step = 0;
  std::size_t nextLine = 0;        // the first line not yet in force
  std::size_t nextCheckpoint = 0;  // the first checkpoint not yet taken
  GameState expected;
};

}  // namespace Nimb
