#pragma once
// Recorded play for tests: a small text of steps and keys, played through the engine harness.
//
//   # comment (also after a line's content)
//   120                 120 steps with no key held
//   45 D                45 steps holding D
//   8 D Space           8 steps holding D and space together
//   shot Level1_Jump    a checkpoint: the callback is told the name (screenshots)
//
// Keys: A, D, S, W, Space, F8, F9, Escape, Left, Right, Up, Down, Tab, Enter. The gamepad (a line
// naming it connects it): its buttons PadSouth, PadEast, PadStart and the D-pad's PadLeft,
// PadRight, PadUp, PadDown; the left stick tilted all the way, StickLeft, StickRight, StickUp,
// StickDown. Every line releases what the line before held.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Nimb::Testing {

class EngineHarness;

struct ScriptLine {
  int Steps = 0;                                     // 0 for a checkpoint
  std::vector<int> Keys;                             // GLFW key codes held for the line's steps
  std::vector<int> HeldPadButtons;                   // the gamepad's buttons held (PadButtons)
  std::vector<std::pair<int, float>> TiltedPadAxes;  // the gamepad's axes tilted (PadAxes), and how far
  std::string Checkpoint;                            // the name of a "shot" line
  int LineNumber = 0;
};

class InputScript {
 public:
  // Parses the text; a bad line is a test failure naming its line (ADD_FAILURE) and is skipped.
  static InputScript Parse(const std::string& text, const std::string& name);
  // Reads and parses a file under tests/ of the repository ("gameplay/Level_1.run").
  static InputScript Load(const std::string& relativePath);

  // Plays every line: holds its keys in the harness's scripted input and steps. Checkpoints call
  // `onCheckpoint` with their name. Releases every key at the end.
  void Play(EngineHarness& harness, const std::function<void(const std::string&)>& onCheckpoint = {}) const;
  // The steps the whole script takes.
  int TotalSteps() const;

  std::vector<ScriptLine> Lines;
};

// A hash of what a run leaves behind: the game's state hash (GameStateHash, the one the replay
// tool prints), so equal hashes mean the same final state.
std::uint64_t FinalStateHash(EngineHarness& harness);

}  // namespace Nimb::Testing
