/*
 * Turns a gamepad state into one line of text and back. Both directions go through ButtonNames,
 * where a button's place in the table is its index in GamepadState, so reordering the names would
 * change what existing recordings mean. Parse gets the line already split into words, and hands
 * the button word to ParseButtons. Both return an empty string for success and the fault's text
 * otherwise.
 */
#include "replay/PadLine.h"

#include <charconv>
#include <cmath>

#include "replay/InputRecording.h"

namespace Nimb {

namespace {

constexpr const char* NoPad = "none";
constexpr const char* NoButton = "-";
constexpr char ListSeparator = '+';
constexpr std::size_t PadWords = 3 + PadAxes::Count;  // "pad", the step, the buttons, the axes

constexpr const char* ButtonNames[PadButtons::Count] = {
    "A",     "B",          "X",           "Y",       "LEFT_BUMPER", "RIGHT_BUMPER", "BACK",     "START",
    "GUIDE", "LEFT_THUMB", "RIGHT_THUMB", "DPAD_UP", "DPAD_RIGHT",  "DPAD_DOWN",    "DPAD_LEFT"};

int ButtonFromName(std::string_view name) {
  for (int button = 0; button < PadButtons::Count; ++button)
    if (name == ButtonNames[button]) return button;
  return -1;
}

template <class Number>
bool ParseNumber(const std::string& word, Number& value) {
  // The number must fill the whole word: "0.5x" stops at the x and is refused.
  const char* end = word.data() + word.size();
  const auto [stop, fault] = std::from_chars(word.data(), end, value);
  return fault == std::errc() && stop == end;
}

// "-" or button names joined by '+', each once.
std::string ParseButtons(const std::string& word, GamepadState& pad) {
  if (word == NoButton) return "";
  // The bound is <= so that a trailing separator is caught: "A+" leaves an empty name at the end,
  // which is no button's name. "A+B" gives A from 0, B from 2, and ends at 4.
  for (std::size_t at = 0; at <= word.size();) {
    const std::size_t end = std::min(word.find(ListSeparator, at), word.size());
    const std::string_view name(word.data() + at, end - at);
    const int button = ButtonFromName(name);
    if (button < 0) return "unknown pad button \"" + std::string(name) + "\"";
    if (pad.Held(button)) return "pad button \"" + std::string(name) + "\" is listed twice";
    pad.Hold(button);
    at = end + 1;
  }
  return "";
}

}  // namespace

const char* PadLine::ButtonName(int button) {
  return button >= 0 && button < PadButtons::Count ? ButtonNames[button] : "";
}

std::string PadLine::Text(std::int64_t step, const GamepadState& pad) {
  std::string text = std::string(Word) + " " + std::to_string(step) + " ";
  if (!pad.Connected) return text + NoPad + "\n";
  std::string buttons;
  for (int button = 0; button < PadButtons::Count; ++button)
    if (pad.Held(button))
      buttons += (buttons.empty() ? "" : std::string(1, ListSeparator)) + ButtonNames[button];
  text += buttons.empty() ? NoButton : buttons;
  for (float value : pad.Axes) {
    char number[32];
    const auto written = std::to_chars(number, number + sizeof(number), value);  // the shortest exact text
    text += " " + std::string(number, written.ptr);
  }
  return text + "\n";
}

std::string PadLine::Parse(const std::vector<std::string>& words, std::int64_t& step, GamepadState& pad) {
  const char* expected =
      "expected \"pad STEP none\" or \"pad STEP BUTTONS LEFT-X LEFT-Y RIGHT-X RIGHT-Y LEFT-TRIGGER "
      "RIGHT-TRIGGER\" (axes from -1 to 1)";
  // The reset comes before the checks, so a refused line has already cleared the caller's pad.
  pad = GamepadState{};
  if (words.size() < 3 || !ParseNumber(words[1], step) || step < 1 || step > InputRecording::MaxSteps)
    return expected;
  if (words.size() == 3 && words[2] == NoPad) return "";
  if (words.size() != PadWords) return expected;
  pad.Connected = true;
  if (std::string fault = ParseButtons(words[2], pad); !fault.empty()) return fault;
  for (int axis = 0; axis < PadAxes::Count; ++axis) {
    float& value = pad.Axes[static_cast<std::size_t>(axis)];
    const std::string& word = words[3 + static_cast<std::size_t>(axis)];
    // from_chars accepts "nan", and NaN passes both range comparisons, so isfinite has to refuse
    // it.
    if (!ParseNumber(word, value) || !std::isfinite(value) || value < -1.0f || value > 1.0f)
      return "\"" + word + "\" is not a pad axis (a number from -1 to 1)";
  }
  return "";
}

}  // namespace Nimb
