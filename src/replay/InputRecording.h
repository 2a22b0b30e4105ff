#pragma once
// A recording of play: the input the game saw, step by step, with checkpoints of the game's state,
// as a small text file that a person can read and edit (the format is described in
// docs/InputRecording.md).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/DesignResolution.h"
#include "platform/InputSource.h"
#include "replay/GameStateHash.h"

namespace Nimb {

// The input from one update step on (it holds until the next line), and the window's events
// delivered in that step. Its keys, mouse buttons, cursor, window size and events make its step
// line; the gamepad has lines of its own ("pad"), written where it changed.
struct RecordedStep {
  std::int64_t Step = 1;            // the first update step is 1
  std::vector<int> Keys;            // GLFW key codes held, ascending
  std::vector<int> Buttons;         // mouse buttons held (0 = left), ascending
  double CursorX = 0.0;             // window pixels from the left
  double CursorY = 0.0;             // window pixels from the top
  int WindowWidth = DesignWidth;    // client size, pixels
  int WindowHeight = DesignHeight;  //
  std::vector<InputEvent> Events;   // in the order they arrived
  GamepadState Pad;                 // the gamepad (none before the first pad line)
  bool PadOnly = false;             // only the pad changed: a pad line without a step line
  int LineNumber = 0;               // where it was read; 0 when made in memory

  // Same keys, buttons, cursor, window size and pad (events aside).
  bool SameInputAs(const RecordedStep& other) const;
  // Same keys, buttons, cursor and window size: what a step line holds besides its events.
  bool SameLineInputAs(const RecordedStep& other) const;
};

// The state hash after a step, and what changed since the previous checkpoint among the things the
// hash covers (the "scene", "hud" and "object" lines under the "check" line).
struct Checkpoint : SceneFlags {
  std::int64_t Step = 0;   // the step after which the state was taken
  std::uint64_t Hash = 0;  // GameStateHash then
  // The scene names and flags (the SceneFlags) and the object count, when one of them changed.
  bool HasScene = false;
  std::uint32_t ObjectCount = 0;
  // The HUD's numbers, when they changed (HudPresent false: the HUD went away).
  bool HasHud = false;
  bool HudPresent = false;
  std::int32_t CollectedCount = 0;
  std::int32_t MaxCollectibles = 0;
  std::int32_t ShownHealth = 0;
  // The objects that differ from the ones at the same places at the previous checkpoint.
  std::vector<std::pair<std::uint32_t, ObjectState>> Objects;
  int LineNumber = 0;  // of the "check" line; 0 when made in memory

  // The checkpoint of `now` after `step`, holding what differs from `previous` (the state at the
  // previous checkpoint, or a default GameState for the first).
  static Checkpoint Between(std::int64_t step, const GameState& previous, const GameState& now);
  // `state` (the state at the previous checkpoint) brought to this checkpoint's.
  void ApplyTo(GameState& state) const;
  // Its lines in the file, each ending in a newline.
  std::string Text() const;
};

class InputRecording {
 public:
  // The newest version this program writes, the first with gamepad lines. A recording without them
  // is written as PadlessFormatVersion, as before the gamepad, so that older programs still play
  // it. Version 1 files (the same lines without checkpoints) and version 2 files (without gamepad
  // lines) are read too and play as they always did.
  static constexpr int FormatVersion = 3;
  static constexpr int PadlessFormatVersion = 2;
  static constexpr int OldestReadVersion = 1;
  // The first word of every recording.
  static constexpr const char* Magic = "tovelune-input-recording";
  // Longest run a file may ask for: 100 hours of play at 100 steps a second. A recorder notes no
  // step after it.
  static constexpr std::int64_t MaxSteps = 36'000'000;
  // Most window events one step line may carry; a recorder holds further events of the same step
  // back from the game.
  static constexpr std::size_t MaxEventsPerLine = 256;
  // Longest line read, bytes (comments included).
  static constexpr std::size_t MaxLineBytes = 65536;
  // Steps between two checkpoints written by the recorders.
  static constexpr std::int64_t CheckpointSteps = 100;

  // Reads a recording's text. On a fault returns false with `error` as "<name>:<line>: what is
  // wrong" (a file of another format version says which and why it cannot be played).
  static bool Parse(const std::string& text, const std::string& name, InputRecording& recording,
                    std::string& error);
  // Reads a regular file and parses it; false with the reason in `error`.
  static bool Load(const std::string& path, InputRecording& recording, std::string& error);

  // The text of the recording, in the current format version.
  std::string Text() const;
  // Writes Text() beside `path` and renames it over: the old file stays whole on failure
  // (standard error says why).
  bool Save(const std::string& path) const;

  // Notes the input of the next step (`step.Step` must follow the last noted one); a line is
  // kept only when it is the first, the input changed or events arrived (PadOnly is set when only
  // the pad changed). EndStep becomes step.Step.
  // False, noting nothing, once MaxSteps steps are noted.
  bool Append(const RecordedStep& step);
  // Notes a checkpoint after the last noted step (`checkpoint.Step` == EndStep, after any other).
  void AddCheckpoint(Checkpoint checkpoint);

  int WindowWidth = DesignWidth;        // client size at the start, pixels
  int WindowHeight = DesignHeight;      //
  std::vector<RecordedStep> Steps;      // ascending step numbers
  std::vector<Checkpoint> Checkpoints;  // ascending step numbers
  std::int64_t EndStep = 0;             // how many update steps the run took
};

// The first two lines of a recording (magic and version, the window's size at the start) and
// the comment that names the columns: of version FormatVersion when it has pad lines, else of
// PadlessFormatVersion.
std::string RecordingHeaderText(int windowWidth, int windowHeight, bool withPad = false);
// One step line with its newline (the pad has its own: PadLine). `width` and `height` are the
// window size in force before it; a change is written on the line and they take the new size.
std::string StepLineText(const RecordedStep& step, int& width, int& height);
// The last line: "end STEPS".
std::string EndLineText(std::int64_t endStep);

// The name a recording uses for a GLFW key code ("A", "SPACE", "F8", "ESCAPE"); the decimal code
// for a key without a name.
std::string RecordedKeyName(int glfwKey);
// Every GLFW key code that has a name, ascending: the keys a recorder looks at.
const std::vector<int>& RecordedKeyCodes();

}  // namespace Nimb
