/*
 * Turns a text script into stored lines of input codes and plays them through the engine harness.
 * Parse looks words up in two name tables, so Play has no text to interpret, and Load feeds Parse
 * from a file. Play walks the lines in order and replaces the held input before each line that
 * steps. A checkpoint takes no steps, so its callback sees the state the line before it left.
 */
#include "support/InputScript.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "engine/Keyboard.h"
#include "platform/GamepadState.h"
#include "replay/GameStateHash.h"
#include "flow/GameFlow.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"
#include "scenes/HudState.h"

namespace Nimb::Testing {

namespace {
const std::map<std::string, int>& KeyNames() {
  static const std::map<std::string, int> names = {
      {"A", Keys::A},         {"D", Keys::D},         {"S", Keys::S},   {"W", Keys::W},
      {"Space", Keys::Space}, {"F8", Keys::F8},       {"F9", Keys::F9}, {"Escape", Keys::Escape},
      {"Left", Keys::Left},   {"Right", Keys::Right}, {"Up", Keys::Up}, {"Down", Keys::Down},
      {"Tab", Keys::Tab},     {"Enter", Keys::Enter},
  };
  return names;
}

// The gamepad's names: a button, or an axis and its tilt.
struct PadName {
  // -1 means this entry has no button, or below, no axis. Parse tests both with >= 0, so a code of
  // 0 still counts as an input.
  int Button = -1;
  int Axis = -1;
  float Tilt = 0.0f;
};
const std::map<std::string, PadName>& PadNames() {
  // A stick entry has to spell out -1 for the button, because the values fill the fields in order:
  // StickLeft is no button, axis LeftX, tilt -1.
  static const std::map<std::string, PadName> names = {
      {"PadSouth", {PadButtons::South}},          {"PadEast", {PadButtons::East}},
      {"PadStart", {PadButtons::Start}},          {"PadLeft", {PadButtons::DpadLeft}},
      {"PadRight", {PadButtons::DpadRight}},      {"PadUp", {PadButtons::DpadUp}},
      {"PadDown", {PadButtons::DpadDown}},        {"StickLeft", {-1, PadAxes::LeftX, -1.0f}},
      {"StickRight", {-1, PadAxes::LeftX, 1.0f}}, {"StickUp", {-1, PadAxes::LeftY, -1.0f}},
      {"StickDown", {-1, PadAxes::LeftY, 1.0f}},
  };
  return names;
}
}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& name) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Counted before anything is skipped, so blank and comment lines still move the number and
    // failures name the line as an editor shows it.
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    ScriptLine parsed;
    parsed.LineNumber = number;
    if (first == "shot") {
      if (!(words >> parsed.Checkpoint)) ADD_FAILURE() << name << ":" << number << ": \"shot\" needs a name";
      script.Lines.push_back(parsed);
      continue;
    }
    try {
      std::size_t used = 0;
      parsed.Steps = std::stoi(first, &used);
      // stoi stops at the first character that is no digit: "45D" gives 45 with used at 2, while
      // the word has 3 characters. Throwing here sends that case, and counts of zero or less, to
      // the handler that also takes stoi's own errors.
      if (used != first.size() || parsed.Steps <= 0) throw std::invalid_argument(first);
    } catch (const std::exception&) {
      ADD_FAILURE() << name << ":" << number << ": \"" << first << "\" is not a positive step count";
      continue;
    }
    std::string key;
    bool good = true;
    while (words >> key) {
      if (const auto pad = PadNames().find(key); pad != PadNames().end()) {
        if (pad->second.Button >= 0) parsed.HeldPadButtons.push_back(pad->second.Button);
        if (pad->second.Axis >= 0) parsed.TiltedPadAxes.emplace_back(pad->second.Axis, pad->second.Tilt);
        continue;
      }
      const auto found = KeyNames().find(key);
      if (found == KeyNames().end()) {
        ADD_FAILURE() << name << ":" << number << ": unknown key \"" << key << "\"";
        // One unknown name drops the whole line, its steps included; the flag carries that out of
        // the inner loop.
        good = false;
        break;
      }
      parsed.Keys.push_back(found->second);
    }
    if (good) script.Lines.push_back(parsed);
  }
  return script;
}

InputScript InputScript::Load(const std::string& relativePath) {
  const std::string path = RepoRoot() + "/tests/" + relativePath;
  const std::string text = ReadFileText(path);
  // An empty file counts as unreadable too. Parse still runs and returns a script without lines.
  if (text.empty()) ADD_FAILURE() << "cannot read the input script " << path;
  return Parse(text, relativePath);
}

void InputScript::Play(EngineHarness& harness,
                       const std::function<void(const std::string&)>& onCheckpoint) const {
  for (const ScriptLine& line : Lines) {
    if (!line.Checkpoint.empty()) {
      if (onCheckpoint) onCheckpoint(line.Checkpoint);
      continue;
    }
    // Releasing first makes each line's list the complete held set: after "45 D", a line "8 Space"
    // holds space alone.
    harness.Input.ReleaseAll();
    for (int key : line.Keys) harness.Input.HoldKey(key);
    for (int button : line.HeldPadButtons) harness.Input.HoldPadButton(button);
    for (const auto& [axis, tilt] : line.TiltedPadAxes) harness.Input.SetPadAxis(axis, tilt);
    harness.Step(line.Steps);
  }
  // Without this the last line's input would stay held in any steps the test takes afterwards.
  harness.Input.ReleaseAll();
}

int InputScript::TotalSteps() const {
  int steps = 0;
  for (const ScriptLine& line : Lines) steps += line.Steps;
  return steps;
}

std::uint64_t FinalStateHash(EngineHarness& harness) {
  return GameStateHash(*harness.Get<GameObjectManager>(), *harness.Get<GameFlow>(), harness.Get<HudState>());
}

}  // namespace Nimb::Testing
