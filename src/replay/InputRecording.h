#pragma once
// A recording of play: the input the game saw, step by step, as a small text file that a person
// can read and edit (the format is described in docs/InputRecording.md).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DesignResolution.h"
#include "platform/InputSource.h"

namespace Nimb {

// The input from one update step on (it holds until the next line), and the window's events
// delivered in that step.
struct RecordedStep {
  std::int64_t Step = 1;            // the first update step is 1
  std::vector<int> Keys;            // GLFW key codes held, ascending
  std::vector<int> Buttons;         // mouse buttons held (0 = left), ascending
  double CursorX = 0.0;             // window pixels from the left
  double CursorY = 0.0;             // window pixels from the top
  int WindowWidth = DesignWidth;    // client size, pixels
  int WindowHeight = DesignHeight;  //
  std::vector<InputEvent> Events;   // in the order they arrived
  int LineNumber = 0;               // where it was read; 0 when made in memory

  // Same keys, buttons, cursor and window size (events aside).
  bool SameInputAs(const RecordedStep& other) const;
};

class InputRecording {
 public:
  // The version this program writes and reads.
  static constexpr int FormatVersion = 1;
  // The first word of every recording.
  static constexpr const char* Magic = "tovelune-input-recording";
  // Longest run a file may ask for (over a year of play at 100 steps a second).
  static constexpr std::int64_t MaxSteps = 4'000'000'000;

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
  // kept only when it is the first, the input changed or events arrived. EndStep becomes step.Step.
  void Append(const RecordedStep& step);

  int WindowWidth = DesignWidth;    // client size at the start, pixels
  int WindowHeight = DesignHeight;  //
  std::vector<RecordedStep> Steps;  // ascending step numbers
  std::int64_t EndStep = 0;         // how many update steps the run took
};

// The name a recording uses for a GLFW key code ("A", "SPACE", "F8", "ESCAPE"); the decimal code
// for a key without a name.
std::string RecordedKeyName(int glfwKey);
// Every GLFW key code that has a name, ascending: the keys a recorder looks at.
const std::vector<int>& RecordedKeyCodes();

}  // namespace Nimb
