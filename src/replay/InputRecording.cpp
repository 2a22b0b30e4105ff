#include "replay/InputRecording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "platform/RegularFile.h"

namespace Nimb {

namespace {

constexpr int MaxWindowSide = 65536;     // pixels; larger is no window anyone has
constexpr double MaxCursorOffset = 1e7;  // pixels from the window's corner, either way
constexpr int MouseButtonCount = 8;      // GLFW's buttons 0 to 7
constexpr const char* Nothing = "-";     // an empty key or button list
constexpr char ListSeparator = '+';      // between the names of a list
constexpr const char* UnnamedKeyPrefix = "KEY";

// GLFW key codes and the names recordings use for them.
const std::map<int, std::string>& KeyNames() {
  static const std::map<int, std::string> names = [] {
    std::map<int, std::string> table = {
        {32, "SPACE"},        {39, "APOSTROPHE"},     {44, "COMMA"},         {45, "MINUS"},
        {46, "PERIOD"},       {47, "SLASH"},          {59, "SEMICOLON"},     {61, "EQUAL"},
        {91, "LEFT_BRACKET"}, {92, "BACKSLASH"},      {93, "RIGHT_BRACKET"}, {96, "GRAVE_ACCENT"},
        {161, "WORLD_1"},     {162, "WORLD_2"},       {256, "ESCAPE"},       {257, "ENTER"},
        {258, "TAB"},         {259, "BACKSPACE"},     {260, "INSERT"},       {261, "DELETE"},
        {262, "RIGHT"},       {263, "LEFT"},          {264, "DOWN"},         {265, "UP"},
        {266, "PAGE_UP"},     {267, "PAGE_DOWN"},     {268, "HOME"},         {269, "END"},
        {280, "CAPS_LOCK"},   {281, "SCROLL_LOCK"},   {282, "NUM_LOCK"},     {283, "PRINT_SCREEN"},
        {284, "PAUSE"},       {330, "KP_DECIMAL"},    {331, "KP_DIVIDE"},    {332, "KP_MULTIPLY"},
        {333, "KP_SUBTRACT"}, {334, "KP_ADD"},        {335, "KP_ENTER"},     {336, "KP_EQUAL"},
        {340, "LEFT_SHIFT"},  {341, "LEFT_CONTROL"},  {342, "LEFT_ALT"},     {343, "LEFT_SUPER"},
        {344, "RIGHT_SHIFT"}, {345, "RIGHT_CONTROL"}, {346, "RIGHT_ALT"},    {347, "RIGHT_SUPER"},
        {348, "MENU"},
    };
    for (int digit = 0; digit <= 9; ++digit) {
      table[48 + digit] = std::to_string(digit);
      table[320 + digit] = "KP_" + std::to_string(digit);
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) table[letter] = std::string(1, letter);
    for (int f = 1; f <= 25; ++f) table[289 + f] = "F" + std::to_string(f);
    return table;
  }();
  return names;
}

const char* const ButtonNames[MouseButtonCount] = {"LEFT",    "RIGHT",   "MIDDLE",  "BUTTON4",
                                                   "BUTTON5", "BUTTON6", "BUTTON7", "BUTTON8"};

struct EventName {
  InputEvent Event;
  const char* Name;
};
constexpr EventName EventNames[] = {
    {InputEvent::EscapePressed, "PRESS-ESCAPE"},
    {InputEvent::CloseButton, "CLOSE-BUTTON"},
    {InputEvent::Minimized, "MINIMIZE"},
    {InputEvent::Restored, "RESTORE"},
};
constexpr const char* WindowTag = "window=";

template <class Number>
bool ParseNumber(const std::string& word, Number& value) {
  const char* end = word.data() + word.size();
  const auto [stop, fault] = std::from_chars(word.data(), end, value);
  return fault == std::errc() && stop == end;
}

// The shortest text that reads back as the same double.
std::string NumberText(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof(text), value);
  return std::string(text, result.ptr);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

int KeyFromName(const std::string& name) {
  for (const auto& [code, keyName] : KeyNames())
    if (keyName == name) return code;
  int code = -1;
  if (name.rfind(UnnamedKeyPrefix, 0) == 0 && ParseNumber(name.substr(3), code) && code >= 0 && code <= 348)
    return code;
  return -1;
}

int ButtonFromName(const std::string& name) {
  for (int button = 0; button < MouseButtonCount; ++button)
    if (name == ButtonNames[button]) return button;
  return -1;
}

bool ParseWindowSize(const std::string& width, const std::string& height, int& w, int& h) {
  return ParseNumber(width, w) && ParseNumber(height, h) && w > 0 && h > 0 && w <= MaxWindowSide &&
         h <= MaxWindowSide;
}

// A list column: "-" or names joined by '+'; each name turned into its code by `lookup`.
// Returns "" or what is wrong.
template <class Lookup>
std::string ParseList(const std::string& word, const char* what, Lookup lookup, std::vector<int>& codes) {
  codes.clear();
  if (word == Nothing) return "";
  for (const std::string& name : Split(word, ListSeparator)) {
    const int code = lookup(name);
    if (code < 0) return "unknown " + std::string(what) + " \"" + name + "\"";
    if (std::find(codes.begin(), codes.end(), code) != codes.end())
      return std::string(what) + " \"" + name + "\" is listed twice";
    codes.push_back(code);
  }
  std::sort(codes.begin(), codes.end());
  return "";
}

template <class Name>
std::string ListText(const std::vector<int>& codes, Name name) {
  if (codes.empty()) return Nothing;
  std::string text;
  for (int code : codes) {
    if (!text.empty()) text += ListSeparator;
    text += name(code);
  }
  return text;
}

// Parses one step line (the words after splitting on white space) into `step`; "" or what is wrong.
std::string ParseStepLine(const std::vector<std::string>& words, RecordedStep& step) {
  if (words.size() < 5)
    return "a step line needs a step number, keys, buttons and the cursor's x and y (\"-\" for none)";
  if (!ParseNumber(words[0], step.Step) || step.Step < 1 || step.Step > InputRecording::MaxSteps)
    return "\"" + words[0] + "\" is not a step number (1 or more)";
  if (std::string fault = ParseList(words[1], "key", KeyFromName, step.Keys); !fault.empty()) return fault;
  if (std::string fault = ParseList(words[2], "mouse button", ButtonFromName, step.Buttons); !fault.empty())
    return fault;
  for (int axis = 0; axis < 2; ++axis) {
    double& value = axis == 0 ? step.CursorX : step.CursorY;
    const std::string& word = words[3 + axis];
    if (!ParseNumber(word, value) || !std::isfinite(value) || std::fabs(value) > MaxCursorOffset)
      return "\"" + word + "\" is not a cursor " + (axis == 0 ? "x" : "y") + " in window pixels";
  }
  for (std::size_t i = 5; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word.rfind(WindowTag, 0) == 0) {
      const std::vector<std::string> size =
          Split(word.substr(std::char_traits<char>::length(WindowTag)), 'x');
      if (size.size() != 2 || !ParseWindowSize(size[0], size[1], step.WindowWidth, step.WindowHeight))
        return "\"" + word + "\" is not a window size (window=WIDTHxHEIGHT)";
      continue;
    }
    const auto named = std::find_if(std::begin(EventNames), std::end(EventNames),
                                    [&word](const EventName& event) { return word == event.Name; });
    if (named == std::end(EventNames)) return "unknown event \"" + word + "\"";
    step.Events.push_back(named->Event);
  }
  return "";
}

}  // namespace

std::string RecordedKeyName(int glfwKey) {
  const auto found = KeyNames().find(glfwKey);
  return found != KeyNames().end() ? found->second : UnnamedKeyPrefix + std::to_string(glfwKey);
}

const std::vector<int>& RecordedKeyCodes() {
  static const std::vector<int> codes = [] {
    std::vector<int> all;
    for (const auto& entry : KeyNames()) all.push_back(entry.first);
    return all;
  }();
  return codes;
}

bool RecordedStep::SameInputAs(const RecordedStep& other) const {
  return Keys == other.Keys && Buttons == other.Buttons && CursorX == other.CursorX &&
         CursorY == other.CursorY && WindowWidth == other.WindowWidth && WindowHeight == other.WindowHeight;
}

bool InputRecording::Parse(const std::string& text, const std::string& name, InputRecording& recording,
                           std::string& error) {
  recording = InputRecording();
  enum class Expect { Magic, Window, Steps, Nothing } expect = Expect::Magic;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& what) {
    error = name + ":" + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    if (const auto comment = line.find('#'); comment != std::string::npos) line.erase(comment);
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    if (words.empty()) continue;
    switch (expect) {
      case Expect::Magic: {
        int version = 0;
        if (words[0] != Magic || words.size() != 2 || !ParseNumber(words[1], version))
          return fail("not an input recording (it must begin with \"" + std::string(Magic) + " " +
                      std::to_string(FormatVersion) + "\")");
        if (version < FormatVersion)
          return fail("recording format version " + std::to_string(version) +
                      " is older than this program's version " + std::to_string(FormatVersion) +
                      " and cannot be replayed exactly; record it again");
        if (version > FormatVersion)
          return fail("recording format version " + std::to_string(version) +
                      " is newer than this program's version " + std::to_string(FormatVersion) +
                      "; replay it with a newer tovelune-replay");
        expect = Expect::Window;
        break;
      }
      case Expect::Window:
        if (words[0] != "window" || words.size() != 3 ||
            !ParseWindowSize(words[1], words[2], recording.WindowWidth, recording.WindowHeight))
          return fail("expected the window size: \"window WIDTH HEIGHT\" in pixels");
        expect = Expect::Steps;
        break;
      case Expect::Steps: {
        const std::int64_t last = recording.Steps.empty() ? 0 : recording.Steps.back().Step;
        if (words[0] == "end") {
          std::int64_t end = 0;
          if (words.size() != 2 || !ParseNumber(words[1], end) || end < 0 || end > MaxSteps)
            return fail("expected \"end STEPS\": the number of steps the run took");
          if (end < last)
            return fail("the run ends at step " + std::to_string(end) + ", before its last line's step " +
                        std::to_string(last));
          recording.EndStep = end;
          expect = Expect::Nothing;
          break;
        }
        RecordedStep step;
        step.LineNumber = number;
        if (!recording.Steps.empty()) {
          step.WindowWidth = recording.Steps.back().WindowWidth;
          step.WindowHeight = recording.Steps.back().WindowHeight;
        } else {
          step.WindowWidth = recording.WindowWidth;
          step.WindowHeight = recording.WindowHeight;
        }
        if (std::string fault = ParseStepLine(words, step); !fault.empty()) return fail(fault);
        if (step.Step <= last)
          return fail("step " + std::to_string(step.Step) + " comes after step " + std::to_string(last) +
                      ": steps must increase");
        recording.Steps.push_back(std::move(step));
        break;
      }
      case Expect::Nothing:
        return fail("nothing may follow the \"end\" line");
    }
  }
  if (expect == Expect::Magic) {
    error = name + ": empty: not an input recording";
    return false;
  }
  if (expect != Expect::Nothing) return fail("the recording stops without its \"end STEPS\" line");
  return true;
}

bool InputRecording::Load(const std::string& path, InputRecording& recording, std::string& error) {
  std::string text, whyNot;
  if (!ReadRegularFile(path, text, whyNot)) {
    error = path + ": " + whyNot;
    return false;
  }
  return Parse(text, path, recording, error);
}

std::string InputRecording::Text() const {
  std::string text = std::string(Magic) + " " + std::to_string(FormatVersion) + "\n";
  text += "window " + std::to_string(WindowWidth) + " " + std::to_string(WindowHeight) + "\n";
  text += "# step  keys  buttons  cursor-x cursor-y  [events] [window=WIDTHxHEIGHT]\n";
  int width = WindowWidth, height = WindowHeight;
  for (const RecordedStep& step : Steps) {
    text += std::to_string(step.Step) + " " + ListText(step.Keys, RecordedKeyName) + " " +
            ListText(step.Buttons, [](int button) { return std::string(ButtonNames[button]); }) + " " +
            NumberText(step.CursorX) + " " + NumberText(step.CursorY);
    for (InputEvent event : step.Events)
      for (const EventName& named : EventNames)
        if (named.Event == event) text += std::string(" ") + named.Name;
    if (step.WindowWidth != width || step.WindowHeight != height) {
      width = step.WindowWidth;
      height = step.WindowHeight;
      text += " " + std::string(WindowTag) + std::to_string(width) + "x" + std::to_string(height);
    }
    text += "\n";
  }
  text += "end " + std::to_string(EndStep) + "\n";
  return text;
}

bool InputRecording::Save(const std::string& path) const { return WriteFileReplacing(path, Text()); }

void InputRecording::Append(const RecordedStep& step) {
  EndStep = step.Step;
  RecordedStep sorted = step;
  std::sort(sorted.Keys.begin(), sorted.Keys.end());
  std::sort(sorted.Buttons.begin(), sorted.Buttons.end());
  if (Steps.empty() || !sorted.Events.empty() || !sorted.SameInputAs(Steps.back()))
    Steps.push_back(std::move(sorted));
}

}  // namespace Nimb
