#pragma once
// The "pad" line of a recording (docs/InputRecording.md): the gamepad's state from a step on.
//
//   pad STEP none
//   pad STEP BUTTONS LEFT-X LEFT-Y RIGHT-X RIGHT-Y LEFT-TRIGGER RIGHT-TRIGGER

#include <cstdint>
#include <string>
#include <vector>

#include "platform/GamepadState.h"

namespace Nimb {

class PadLine {
 public:
  // The line's first word.
  static constexpr const char* Word = "pad";

  // The line, with its newline: `pad` from step `step` on.
  static std::string Text(std::int64_t step, const GamepadState& pad);
  // Reads a line's words (the first is Word) into `step` and `pad`; "" or what is wrong.
  static std::string Parse(const std::vector<std::string>& words, std::int64_t& step, GamepadState& pad);
  // The name a recording uses for a pad button (GLFW's, without its GLFW_GAMEPAD_BUTTON_ prefix).
  static const char* ButtonName(int button);
};

}  // namespace Nimb
