/*
 * Converts input recordings between their text form and InputRecording, and compresses a live run
 * into the same structure. Reading goes from Load through Parse, which cuts the text into lines
 * and words, to a RecordingReader that moves from the version line to the window line, the body
 * and the "end" line, stopping at the first fault. Text writes the same lines back, merging steps
 * and checkpoints by step number. An entry in Steps stands for its own step and the following ones
 * until the next entry, so both directions carry input, window size and gamepad state forward.
 * Checkpoints likewise hold a hash of the whole game state but list just what changed since the
 * previous one.
 */
#include "replay/InputRecording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "platform/RegularFile.h"
#include "replay/PadLine.h"

namespace Nimb {

namespace {

constexpr int MaxWindowSide = 65536;     // pixels; larger is no window anyone has
constexpr double MaxCursorOffset = 1e7;  // pixels from the window's corner, either way
constexpr int MouseButtonCount = 8;      // GLFW's buttons 0 to 7
constexpr const char* Nothing = "-";     // an empty key or button list
constexpr char ListSeparator = '+';      // between the names of a list
// KeyFromName cuts this prefix off with substr(3), so its length has to stay three.
constexpr const char* UnnamedKeyPrefix = "KEY";

// GLFW key codes and the names recordings use for them.
const std::map<int, std::string>& KeyNames() {
  // Built on the first call and shared afterwards. The map keeps its codes ascending, and
  // RecordedKeyCodes passes that order on.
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
    // The regular ranges are computed: digits take codes 48 to 57 and keypad digits 320 to 329.
    for (int digit = 0; digit <= 9; ++digit) {
      table[48 + digit] = std::to_string(digit);
      table[320 + digit] = "KP_" + std::to_string(digit);
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) table[letter] = std::string(1, letter);
    // F1 gets 289 + 1 = 290 and F25 gets 314.
    for (int f = 1; f <= 25; ++f) table[289 + f] = "F" + std::to_string(f);
    return table;
  }();
  return names;
}

// The index is the button code. StepLineText looks names up here without a range check, so a
// recorded button has to be within 0 to 7.
const char* const ButtonNames[MouseButtonCount] = {"LEFT",    "RIGHT",   "MIDDLE",  "BUTTON4",
                                                   "BUTTON5", "BUTTON6", "BUTTON7", "BUTTON8"};

struct EventName {
  InputEvent Event;
  const char* Name;
};
// Used in both directions: ParseStepLine looks up the name, StepLineText the event. An event
// without a row here would be left out of the written line.
constexpr EventName EventNames[] = {
    {InputEvent::EscapePressed, "PRESS-ESCAPE"},
    {InputEvent::CloseButton, "CLOSE-BUTTON"},
    {InputEvent::Minimized, "MINIMIZE"},
    {InputEvent::Restored, "RESTORE"},
};
constexpr const char* WindowTag = "window=";

// Accepts a word only when the number takes up all of it: "12" passes, while "12a", "+12" and an
// empty word fail. A number too large for the type fails too. The parse ignores the locale, so a
// recording reads the same on every machine.
template <class Number>
bool ParseNumber(const std::string& word, Number& value) {
  const char* end = word.data() + word.size();
  const auto [stop, fault] = std::from_chars(word.data(), end, value);
  return fault == std::errc() && stop == end;
}

// The shortest text that reads back as the same double.
std::string NumberText(double value) {
  char text[64];
  // to_chars adds no terminating zero, so the end of the text comes from result.ptr.
  const auto result = std::to_chars(text, text + sizeof(text), value);
  return std::string(text, result.ptr);
}

// Keeps empty parts, so that a stray separator shows up as a fault in the caller: "A+" gives "A"
// and "", and the empty name is then refused as unknown. An empty text gives no parts at all.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  // getline reports no last empty part after a trailing separator, so it is added here.
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// Returns -1 for an unknown name, which ParseList turns into its message.
int KeyFromName(const std::string& name) {
  for (const auto& [code, keyName] : KeyNames())
    if (keyName == name) return code;
  // Reads back what RecordedKeyName writes for a key without a name: "KEY200" gives 200. A code
  // from the table works in this form too, so "KEY32" is the same key as "SPACE". Codes above 348
  // are refused.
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

// Both sides must lie within 1 to MaxWindowSide. w and h may already be overwritten when this
// returns false, so callers give up on the line then.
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
    // Compares codes and not names, so "SPACE+KEY32" counts as a repeat as well.
    if (std::find(codes.begin(), codes.end(), code) != codes.end())
      return std::string(what) + " \"" + name + "\" is listed twice";
    codes.push_back(code);
  }
  // The order of names in the file carries no meaning. Sorted codes let SameLineInputAs compare
  // the lists as plain vectors; Append sorts for the same reason.
  std::sort(codes.begin(), codes.end());
  return "";
}

// Writes the names in the order of `codes`. The empty list becomes "-", because a column left
// blank would vanish when the line is split on white space.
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
  // The first five columns are fixed; events and a window size may follow in any order.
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
    // from_chars also reads "nan" and "inf". A NaN would slip past the size comparison, which is
    // false for it, so isfinite has to be asked as well.
    if (!ParseNumber(word, value) || !std::isfinite(value) || std::fabs(value) > MaxCursorOffset)
      return "\"" + word + "\" is not a cursor " + (axis == 0 ? "x" : "y") + " in window pixels";
  }
  for (std::size_t i = 5; i < words.size(); ++i) {
    const std::string& word = words[i];
    // Without this word the step keeps the size that RecordingReader::Step put in beforehand, the
    // one in force after the previous entry.
    if (word.rfind(WindowTag, 0) == 0) {
      const std::vector<std::string> size =
          Split(word.substr(std::char_traits<char>::length(WindowTag)), 'x');
      // "window=800x600" splits into two parts. "window=800" gives one and "window=800x600x"
      // three, so both are refused by the count.
      if (size.size() != 2 || !ParseWindowSize(size[0], size[1], step.WindowWidth, step.WindowHeight))
        return "\"" + word + "\" is not a window size (window=WIDTHxHEIGHT)";
      continue;
    }
    const auto named = std::find_if(std::begin(EventNames), std::end(EventNames),
                                    [&word](const EventName& event) { return word == event.Name; });
    if (named == std::end(EventNames)) return "unknown event \"" + word + "\"";
    // Checked before the event is added, so a line with exactly MaxEventsPerLine events still
    // passes.
    if (step.Events.size() == InputRecording::MaxEventsPerLine)
      return "a step line carries at most " + std::to_string(InputRecording::MaxEventsPerLine) + " events";
    step.Events.push_back(named->Event);
  }
  return "";
}

constexpr const char* CheckWord = "check";
constexpr const char* SceneWord = "scene";
constexpr const char* HudWord = "hud";
constexpr const char* ObjectWord = "object";
constexpr const char* TransformTag = "transform";
constexpr const char* StateTag = "state";
constexpr const char* HealthTag = "health";
constexpr std::size_t HashDigits = 16;
constexpr int HexBase = 16;

// A name as one word: "-" for an empty name; white space, control bytes, '%', '#' and a lone "-"
// written as %XX.
std::string NameWord(const std::string& name) {
  if (name.empty()) return Nothing;
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string word;
  // The byte has to be unsigned: a negative char would pass for a control byte, and its shift
  // would index outside Digits. "Big Door" becomes "Big%20Door", "50%" becomes "50%25" and the
  // name "-" becomes "%2D", which keeps it apart from the empty name. '#' is escaped because Parse
  // cuts a line there.
  for (unsigned char c : name) {
    if (c <= ' ' || c >= 0x7f || c == '%' || c == '#' || (c == '-' && name.size() == 1)) {
      word += '%';
      word += Digits[c >> 4];
      word += Digits[c & 0xf];
    } else {
      word += static_cast<char>(c);
    }
  }
  return word;
}

// The inverse of NameWord. Returns false when a '%' lacks its two hexadecimal digits; `name` then
// holds the part decoded so far.
bool NameFromWord(const std::string& word, std::string& name) {
  name.clear();
  if (word == Nothing) return true;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '%') {
      name += word[i];
      continue;
    }
    unsigned value = 0;
    const char* first = word.data() + i + 1;
    // The length test comes first so that from_chars never reads past the word: "%4" has size 2,
    // and 0 + 3 > 2 refuses it. The end pointer then shows whether both characters were digits.
    if (i + 3 > word.size() || std::from_chars(first, first + 2, value, HexBase).ptr != first + 2)
      return false;
    name += static_cast<char>(value);
    // Skips the two digits; the loop's own step moves past the '%'.
    i += 2;
  }
  return true;
}

// Kept apart from NumberText because the shortest text depends on the type: 0.1f gives "0.1" here
// but "0.10000000149011612" once widened to double. It still reads back as the same float.
std::string FloatWord(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof(text), value);
  return std::string(text, result.ptr);
}

// Reads `count` words starting at `first`. Too few words are noticed before any is touched; after
// a bad number, the values before it are already written.
bool ParseFloats(const std::vector<std::string>& words, std::size_t first, std::size_t count, float* values) {
  if (first + count > words.size()) return false;
  for (std::size_t i = 0; i < count; ++i)
    if (!ParseNumber(words[first + i], values[i])) return false;
  return true;
}

// "object INDEX NAME [transform TX TY UX UY SX SY ROTATION] [state N] [health CURRENT MAX]"
std::string ParseObjectLine(const std::vector<std::string>& words, std::uint32_t objectCount,
                            std::pair<std::uint32_t, ObjectState>& object) {
  constexpr std::size_t TransformFloats = 7;
  if (words.size() < 3 || !ParseNumber(words[1], object.first) || object.first >= objectCount)
    return "expected \"object INDEX NAME ...\" with INDEX below the scene's object count (" +
           std::to_string(objectCount) + ")";
  ObjectState& state = object.second;
  if (!NameFromWord(words[2], state.Name)) return "\"" + words[2] + "\" is not an object name";
  // Each branch consumes its tag and that tag's numbers, so `at` is on a tag again at every turn.
  // The groups may come in any order. A repeated tag fails its Has... test and ends in the last
  // branch as unexpected.
  for (std::size_t at = 3; at < words.size();) {
    const std::string& tag = words[at];
    if (tag == TransformTag && !state.HasTransform) {
      float values[TransformFloats];
      if (!ParseFloats(words, at + 1, TransformFloats, values))
        return "\"transform\" needs seven numbers: translation, UI offsets and scale (x y each), rotation";
      state.HasTransform = true;
      state.Translation = {values[0], values[1]};
      state.UI_Offsets = {values[2], values[3]};
      state.Scale = {values[4], values[5]};
      state.Rotation = values[6];
      // The tag and its seven numbers make eight words.
      at += 1 + TransformFloats;
    } else if (tag == StateTag && !state.HasBehavior) {
      if (at + 1 >= words.size() || !ParseNumber(words[at + 1], state.State))
        return "\"state\" needs the behaviour's state number";
      state.HasBehavior = true;
      at += 2;
    } else if (tag == HealthTag && !state.HasHealth) {
      if (at + 2 >= words.size() || !ParseNumber(words[at + 1], state.CurrentHealth) ||
          !ParseNumber(words[at + 2], state.MaxHealth))
        return "\"health\" needs the current and the maximum health";
      state.HasHealth = true;
      at += 3;
    } else {
      return "unexpected \"" + tag + "\" on an object line (transform, state and health, once each)";
    }
  }
  return "";
}

// "scene CURRENT NEXT FLAGS OBJECTS", FLAGS as five digits 0 or 1.
std::string ParseSceneLine(const std::vector<std::string>& words, Checkpoint& checkpoint) {
  const char* expected = "expected \"scene CURRENT NEXT FLAGS OBJECTS\" (FLAGS: five digits 0 or 1)";
  if (words.size() != 5 || words[3].size() != SceneFlags::FlagCount ||
      words[3].find_first_not_of("01") != std::string::npos ||
      !NameFromWord(words[1], checkpoint.CurrentScene) || !NameFromWord(words[2], checkpoint.NextScene) ||
      !ParseNumber(words[4], checkpoint.ObjectCount))
    return expected;
  // Flags() gives pointers to the checkpoint's own flags here, so writing through them sets the
  // members. "01001" sets the second and the fifth and clears the others.
  const auto flags = checkpoint.Flags();
  for (std::size_t i = 0; i < SceneFlags::FlagCount; ++i) *flags[i] = words[3][i] == '1';
  checkpoint.HasScene = true;
  return "";
}

// "hud COLLECTED TOTAL SHOWN-HEALTH", or "hud -" when there is no HUD.
std::string ParseHudLine(const std::vector<std::string>& words, Checkpoint& checkpoint) {
  checkpoint.HasHud = true;
  // HasHud says that the checkpoint carries a "hud" line, HudPresent that the game had a HUD. "hud
  // - 3" is not the short form, so it goes on to the check for four words and is refused.
  checkpoint.HudPresent = !(words.size() == 2 && words[1] == Nothing);
  if (checkpoint.HudPresent &&
      (words.size() != 4 || !ParseNumber(words[1], checkpoint.CollectedCount) ||
       !ParseNumber(words[2], checkpoint.MaxCollectibles) || !ParseNumber(words[3], checkpoint.ShownHealth)))
    return "expected \"hud COLLECTED TOTAL SHOWN-HEALTH\" or \"hud -\"";
  return "";
}

// Reads a recording line by line. Each method takes one line's words and answers "" or what is
// wrong with it.
class RecordingReader {
 public:
  explicit RecordingReader(InputRecording& recording) : recording(recording) {}

  // `words` must not be empty, since words[0] is read at once; Parse skips blank and comment lines
  // for this reason. `number` is kept with the step or checkpoint that the line creates.
  std::string Line(const std::vector<std::string>& words, int number) {
    switch (expect) {
      case Expect::Magic:
        return Magic(words);
      case Expect::Window:
        if (words[0] != "window" || words.size() != 3 ||
            !ParseWindowSize(words[1], words[2], recording.WindowWidth, recording.WindowHeight))
          return "expected the window size: \"window WIDTH HEIGHT\" in pixels";
        expect = Expect::Body;
        return "";
      case Expect::Body:
        if (words[0] == "end") return End(words);
        if (words[0] == PadLine::Word) return Pad(words, number);
        // In a file below version 2 these words fall through to Step, which refuses them.
        if (version >= 2 && words[0] == CheckWord) return Check(words, number);
        if (version >= 2 && (words[0] == SceneWord || words[0] == HudWord || words[0] == ObjectWord))
          return Detail(words);
        return Step(words, number);
      case Expect::Nothing:
        return "nothing may follow the \"end\" line";
    }
    return "";
  }
  bool Started() const { return expect != Expect::Magic; }
  bool Ended() const { return expect == Expect::Nothing; }

 private:
  std::string Magic(const std::vector<std::string>& words) {
    const std::string current = std::to_string(InputRecording::FormatVersion);
    // Stores the version in the member, because Line and Pad decide by it which lines the body may
    // have.
    if (words[0] != InputRecording::Magic || words.size() != 2 || !ParseNumber(words[1], version))
      return "not an input recording (it must begin with \"" + std::string(InputRecording::Magic) + " " +
             current + "\")";
    if (version < InputRecording::OldestReadVersion)
      return "recording format version " + std::to_string(version) +
             " is older than this program's version " + current +
             " and cannot be replayed exactly; record it again";
    if (version > InputRecording::FormatVersion)
      return "recording format version " + std::to_string(version) +
             " is newer than this program's version " + current + "; replay it with a newer tovelune-replay";
    expect = Expect::Window;
    return "";
  }

  // The last step a line or a checkpoint has named.
  std::int64_t Last() const {
    // Pad lines need no look of their own: Pad puts each into Steps, as part of an entry or as a
    // new one. With no lines yet the result is 0, so step 1 is accepted and so is an empty run's
    // "end 0".
    const std::int64_t line = recording.Steps.empty() ? 0 : recording.Steps.back().Step;
    const std::int64_t check = recording.Checkpoints.empty() ? 0 : recording.Checkpoints.back().Step;
    return std::max(line, check);
  }

  std::string End(const std::vector<std::string>& words) {
    std::int64_t end = 0;
    if (words.size() != 2 || !ParseNumber(words[1], end) || end < 0)
      return "expected \"end STEPS\": the number of steps the run took";
    if (end > InputRecording::MaxSteps)
      return "the run ends at step " + std::to_string(end) +
             ", past the longest run a recording may ask for (" + std::to_string(InputRecording::MaxSteps) +
             " steps)";
    // The end may lie well after the last line, because steps with unchanged input have none.
    if (end < Last())
      return "the run ends at step " + std::to_string(end) + ", before its last line's step " +
             std::to_string(Last());
    recording.EndStep = end;
    expect = Expect::Nothing;
    return "";
  }

  std::string Step(const std::vector<std::string>& words, int number) {
    RecordedStep step;
    step.LineNumber = number;
    // A size is written only when it changes, so the step starts from the previous entry's, or
    // from the "window" line's if it is the first. This has to happen before ParseStepLine, which
    // overwrites it when the line names a size.
    step.WindowWidth = recording.Steps.empty() ? recording.WindowWidth : recording.Steps.back().WindowWidth;
    step.WindowHeight =
        recording.Steps.empty() ? recording.WindowHeight : recording.Steps.back().WindowHeight;
    if (!recording.Steps.empty()) step.Pad = recording.Steps.back().Pad;  // until the next pad line
    if (std::string fault = ParseStepLine(words, step); !fault.empty()) return fault;
    const std::int64_t last = Last();
    // The step has to be greater than the last one named, so within one step the step line comes
    // first, then the pad line, then the checkpoint.
    if (step.Step <= last)
      return "step " + std::to_string(step.Step) + " comes after step " + std::to_string(last) +
             ": steps must increase";
    recording.Steps.push_back(std::move(step));
    inCheckpoint = false;
    return "";
  }

  // A pad line belongs to the step line of its step, if there is one, and comes after it.
  std::string Pad(const std::vector<std::string>& words, int number) {
    if (version < InputRecording::FormatVersion)
      return "a \"pad\" line needs recording format version " +
             std::to_string(InputRecording::FormatVersion) + " (this file is version " +
             std::to_string(version) + ")";
    std::int64_t step = 0;
    GamepadState pad;
    if (std::string fault = PadLine::Parse(words, step, pad); !fault.empty()) return fault;
    const std::int64_t lastLine = recording.Steps.empty() ? 0 : recording.Steps.back().Step;
    const std::int64_t lastCheck = recording.Checkpoints.empty() ? 0 : recording.Checkpoints.back().Step;
    if (step < lastLine || step <= lastCheck || step <= lastPad)
      return "pad line at step " + std::to_string(step) + " comes after step " +
             std::to_string(std::max({lastLine, lastCheck, lastPad})) + ": steps must increase";
    lastPad = step;
    inCheckpoint = false;
    // Steps cannot be empty here: lastLine would be 0, and a pad line at step 0 is refused above
    // because lastCheck is at least 0.
    if (step == lastLine) {
      recording.Steps.back().Pad = pad;
      return "";
    }
    // No step line exists for this step, so the entry repeats the previous input and changes just
    // the pad. With nothing before it, keys and buttons stay at their defaults and the window has
    // its starting size.
    RecordedStep padOnly;
    if (!recording.Steps.empty())
      padOnly = recording.Steps.back();
    else {
      padOnly.WindowWidth = recording.WindowWidth;
      padOnly.WindowHeight = recording.WindowHeight;
    }
    padOnly.Step = step;
    // Events belong to the one step they arrived in and must not be repeated with the copied
    // input.
    padOnly.Events.clear();
    padOnly.Pad = pad;
    padOnly.PadOnly = true;
    padOnly.LineNumber = number;
    recording.Steps.push_back(std::move(padOnly));
    return "";
  }

  std::string Check(const std::vector<std::string>& words, int number) {
    Checkpoint checkpoint;
    checkpoint.LineNumber = number;
    // The length test makes sure that sixteen characters can be read, and the end pointer that all
    // of them were hexadecimal digits.
    if (words.size() != 3 || !ParseNumber(words[1], checkpoint.Step) || checkpoint.Step < 1 ||
        checkpoint.Step > InputRecording::MaxSteps || words[2].size() != HashDigits ||
        std::from_chars(words[2].data(), words[2].data() + HashDigits, checkpoint.Hash, HexBase).ptr !=
            words[2].data() + HashDigits)
      return "expected \"check STEP HASH\": a step number and the state hash's sixteen hexadecimal digits";
    const std::int64_t lastLine = recording.Steps.empty() ? 0 : recording.Steps.back().Step;
    const std::int64_t lastCheck = recording.Checkpoints.empty() ? 0 : recording.Checkpoints.back().Step;
    // A checkpoint may share its step with a step or pad line, since it describes the state after
    // that step, but not with another checkpoint.
    if (checkpoint.Step < lastLine || checkpoint.Step <= lastCheck)
      return "checkpoint at step " + std::to_string(checkpoint.Step) + " comes after step " +
             std::to_string(std::max(lastLine, lastCheck)) + ": steps must increase";
    recording.Checkpoints.push_back(std::move(checkpoint));
    inCheckpoint = true;
    return "";
  }

  std::string Detail(const std::vector<std::string>& words) {
    // Step and Pad clear inCheckpoint, so Checkpoints.back() below is the checkpoint that these
    // lines follow.
    if (!inCheckpoint) return "a \"" + words[0] + "\" line belongs under a \"check\" line";
    Checkpoint& checkpoint = recording.Checkpoints.back();
    if (words[0] == SceneWord) {
      // Objects are checked against the scene's object count, so a "scene" line after them would
      // come too late.
      if (checkpoint.HasScene || !checkpoint.Objects.empty())
        return "a checkpoint's \"scene\" line comes once, before its objects";
      std::string fault = ParseSceneLine(words, checkpoint);
      // Stays in force for later checkpoints that have no "scene" line. It starts at 0, so objects
      // are refused until a first "scene" line has given a count.
      objectCount = checkpoint.ObjectCount;
      return fault;
    }
    if (words[0] == HudWord)
      return checkpoint.HasHud ? "a checkpoint has one \"hud\" line" : ParseHudLine(words, checkpoint);
    std::pair<std::uint32_t, ObjectState> object;
    if (std::string fault = ParseObjectLine(words, objectCount, object); !fault.empty()) return fault;
    // Strictly increasing places also rule out an object listed twice.
    if (!checkpoint.Objects.empty() && object.first <= checkpoint.Objects.back().first)
      return "a checkpoint's objects come in increasing order of their places";
    checkpoint.Objects.push_back(std::move(object));
    return "";
  }

  enum class Expect { Magic, Window, Body, Nothing } expect = Expect::Magic;
  InputRecording& recording;
  int version = 0;
  std::int64_t lastPad = 0;       // the step of the last pad line
  bool inCheckpoint = false;      // the last line was a checkpoint's
  std::uint32_t objectCount = 0;  // the object count in force (the last "scene" line's)
};

}  // namespace

// A key without a name is written with its number, such as "KEY200", which KeyFromName reads back.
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

// Step number, line number and events are left out; Append looks at the events itself.
bool RecordedStep::SameInputAs(const RecordedStep& other) const {
  return SameLineInputAs(other) && Pad == other.Pad;
}

// All that a step line states about held input, without the gamepad. Append uses the difference
// between the two comparisons to tell when the pad alone changed.
bool RecordedStep::SameLineInputAs(const RecordedStep& other) const {
  return Keys == other.Keys && Buttons == other.Buttons && CursorX == other.CursorX &&
         CursorY == other.CursorY && WindowWidth == other.WindowWidth && WindowHeight == other.WindowHeight;
}

// Returns false with `error` as "name:line: what is wrong". `recording` is emptied first, and
// after a failure it holds whatever the lines before the fault supplied, so it is complete only
// when this returns true.
bool InputRecording::Parse(const std::string& text, const std::string& name, InputRecording& recording,
                           std::string& error) {
  recording = InputRecording();
  RecordingReader reader(recording);
  int number = 0;
  auto fail = [&](const std::string& what) {
    error = name + ":" + std::to_string(number) + ": " + what;
    return false;
  };
  std::vector<std::string> words;
  for (std::size_t start = 0; start < text.size();) {
    ++number;
    // The last line may lack its newline: find then gives npos, and the text's size takes its
    // place.
    const std::size_t newline = std::min(text.find('\n', start), text.size());
    if (newline - start > MaxLineBytes)
      return fail("the line is " + std::to_string(newline - start) +
                  " bytes long; a recording's lines are at most " + std::to_string(MaxLineBytes));
    const std::size_t comment = std::min(text.find('#', start), newline);
    words.clear();
    for (std::size_t at = start; at < comment;) {
      // A '\r' counts as white space, so files with CRLF line ends read the same. The newline does
      // not, so the search stops there at the latest, and the test below ends the line.
      at = text.find_first_not_of(" \t\r\v\f", at);
      if (at >= comment) break;
      const std::size_t wordEnd = std::min(text.find_first_of(" \t\r\v\f", at), comment);
      words.emplace_back(text, at, wordEnd - at);
      at = wordEnd;
    }
    start = newline + 1;
    if (words.empty()) continue;
    if (std::string fault = reader.Line(words, number); !fault.empty()) return fail(fault);
  }
  // Reached with no words in the whole text, for example when it is empty or holds only comments,
  // so no line number is given.
  if (!reader.Started()) {
    error = name + ": empty: not an input recording";
    return false;
  }
  // A recording cut off in the middle is caught here, even if each of its lines is well formed.
  if (!reader.Ended()) return fail("the recording stops without its \"end STEPS\" line");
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

// A recording without pad lines gets the lower version number; one with them needs FormatVersion,
// since RecordingReader::Pad refuses them below it. The column headings start with '#', so Parse
// skips them.
std::string RecordingHeaderText(int windowWidth, int windowHeight, bool withPad) {
  const int version = withPad ? InputRecording::FormatVersion : InputRecording::PadlessFormatVersion;
  return std::string(InputRecording::Magic) + " " + std::to_string(version) + "\nwindow " +
         std::to_string(windowWidth) + " " + std::to_string(windowHeight) +
         "\n# step  keys  buttons  cursor-x cursor-y  [events] [window=WIDTHxHEIGHT]\n" +
         (withPad ? "# pad step  buttons  left-x left-y  right-x right-y  left-trigger right-trigger\n" : "");
}

// `width` and `height` are the size last written and are updated here. The size is added only when
// it differs, to match the reader, which carries it forward. The caller has to pass the same two
// variables for every line, starting from the header's size.
std::string StepLineText(const RecordedStep& step, int& width, int& height) {
  std::string text = std::to_string(step.Step) + " " + ListText(step.Keys, RecordedKeyName) + " " +
                     ListText(step.Buttons, [](int button) { return std::string(ButtonNames[button]); }) +
                     " " + NumberText(step.CursorX) + " " + NumberText(step.CursorY);
  for (InputEvent event : step.Events)
    for (const EventName& named : EventNames)
      if (named.Event == event) text += std::string(" ") + named.Name;
  if (step.WindowWidth != width || step.WindowHeight != height) {
    width = step.WindowWidth;
    height = step.WindowHeight;
    text += " " + std::string(WindowTag) + std::to_string(width) + "x" + std::to_string(height);
  }
  return text + "\n";
}

std::string EndLineText(std::int64_t endStep) { return "end " + std::to_string(endStep) + "\n"; }

// The header is put together last, because its version depends on whether any pad line was
// written.
std::string InputRecording::Text() const {
  std::string text;
  int width = WindowWidth, height = WindowHeight;
  bool anyPad = false;
  GamepadState pad;  // in force before the step
  auto checkpoint = Checkpoints.begin();
  for (const RecordedStep& step : Steps) {
    // Writes the checkpoints of earlier steps first. One at this very step waits until after the
    // step's own lines, the order the reader demands: with steps 1, 60 and 61, the checkpoint of
    // step 60 is written when the loop gets to 61.
    for (; checkpoint != Checkpoints.end() && checkpoint->Step < step.Step; ++checkpoint)
      text += checkpoint->Text();
    if (!step.PadOnly) text += StepLineText(step, width, height);
    // The reader carries the pad forward, so a changed pad needs a line. A PadOnly step gets one
    // in any case, because it has no other line to stand for it.
    if (step.PadOnly || !(step.Pad == pad)) {
      text += PadLine::Text(step.Step, step.Pad);
      anyPad = true;
    }
    pad = step.Pad;
  }
  for (; checkpoint != Checkpoints.end(); ++checkpoint) text += checkpoint->Text();
  return RecordingHeaderText(WindowWidth, WindowHeight, anyPad) + text + EndLineText(EndStep);
}

bool InputRecording::Save(const std::string& path) const { return WriteFileReplacing(path, Text()); }

// Stores a step only when it brings something new, but moves EndStep on every time: a hundred
// steps with the same input leave one entry and EndStep at 100. Steps have to be passed in
// increasing order. Returns false and changes nothing once EndStep has reached MaxSteps.
bool InputRecording::Append(const RecordedStep& step) {
  if (EndStep >= MaxSteps) return false;
  EndStep = step.Step;
  RecordedStep sorted = step;
  std::sort(sorted.Keys.begin(), sorted.Keys.end());
  std::sort(sorted.Buttons.begin(), sorted.Buttons.end());
  // A step with events is stored even if the held input is unchanged, since an event happens once
  // and would otherwise be lost.
  if (Steps.empty() || !sorted.Events.empty() || !sorted.SameInputAs(Steps.back())) {
    // When just the gamepad differs, the step needs a pad line but no step line. The first step is
    // never marked so, which gives the text a full line to start from.
    sorted.PadOnly = !Steps.empty() && sorted.Events.empty() && sorted.SameLineInputAs(Steps.back());
    Steps.push_back(std::move(sorted));
  }
  return true;
}

// Checkpoints have to be added in increasing order of step, because Text walks them once alongside
// the steps.
void InputRecording::AddCheckpoint(Checkpoint checkpoint) { Checkpoints.push_back(std::move(checkpoint)); }

// Records the change from `previous` to `now`. The hash covers `now` as given, not just the
// differences, while the Has... flags and the object list decide which details are written.
Checkpoint Checkpoint::Between(std::int64_t step, const GameState& previous, const GameState& now) {
  Checkpoint checkpoint;
  checkpoint.Step = step;
  checkpoint.Hash = GameStateHash(now);
  // A changed object count needs the scene part too, even with equal flags, because that is where
  // the count is stored.
  checkpoint.HasScene =
      !(static_cast<const SceneFlags&>(now) == previous) || now.Objects.size() != previous.Objects.size();
  static_cast<SceneFlags&>(checkpoint) = now;
  checkpoint.ObjectCount = static_cast<std::uint32_t>(now.Objects.size());
  checkpoint.HasHud = now.HasHud != previous.HasHud || now.CollectedCount != previous.CollectedCount ||
                      now.MaxCollectibles != previous.MaxCollectibles ||
                      now.ShownHealth != previous.ShownHealth;
  checkpoint.HudPresent = now.HasHud;
  checkpoint.CollectedCount = now.CollectedCount;
  checkpoint.MaxCollectibles = now.MaxCollectibles;
  checkpoint.ShownHealth = now.ShownHealth;
  const ObjectState none;
  for (std::size_t index = 0; index < now.Objects.size(); ++index) {
    // Objects past the end of the previous list are compared with a default one. Going from 3 to 5
    // objects, places 3 and 4 are listed if they differ from the default; if not, the resize in
    // ApplyTo creates them as they are. Objects that are gone need no entry, since the smaller
    // count removes them.
    const ObjectState& before = index < previous.Objects.size() ? previous.Objects[index] : none;
    if (!(now.Objects[index] == before))
      checkpoint.Objects.emplace_back(static_cast<std::uint32_t>(index), now.Objects[index]);
  }
  return checkpoint;
}

// Brings a state at the previous checkpoint forward to this one, so checkpoints have to be applied
// in order. Parts that are not recorded keep their values.
void Checkpoint::ApplyTo(GameState& state) const {
  if (HasScene) {
    static_cast<SceneFlags&>(state) = *this;
    // Has to come before the objects are copied, because entries beyond the list's end are passed
    // over below.
    state.Objects.resize(ObjectCount);
  }
  if (HasHud) {
    state.HasHud = HudPresent;
    // "hud -" carries no numbers, so the counts go to 0 and not to values left from an earlier
    // HUD.
    state.CollectedCount = HudPresent ? CollectedCount : 0;
    state.MaxCollectibles = HudPresent ? MaxCollectibles : 0;
    state.ShownHealth = HudPresent ? ShownHealth : 0;
  }
  for (const auto& [index, object] : Objects)
    if (index < state.Objects.size()) state.Objects[index] = object;
}

// Writes the "check" line and then just the parts that changed. The scene comes before the
// objects, as RecordingReader::Detail requires.
std::string Checkpoint::Text() const {
  std::string text =
      std::string(CheckWord) + " " + std::to_string(Step) + " " + GameStateHashText(Hash) + "\n";
  if (HasScene) {
    std::string flags;
    for (bool flag : Flags()) flags += flag ? '1' : '0';
    text += std::string(SceneWord) + " " + NameWord(CurrentScene) + " " + NameWord(NextScene) + " " + flags +
            " " + std::to_string(ObjectCount) + "\n";
  }
  if (HasHud)
    text += std::string(HudWord) + " " +
            (HudPresent ? std::to_string(CollectedCount) + " " + std::to_string(MaxCollectibles) + " " +
                              std::to_string(ShownHealth)
                        : std::string(Nothing)) +
            "\n";
  for (const auto& [index, object] : Objects) {
    text += std::string(ObjectWord) + " " + std::to_string(index) + " " + NameWord(object.Name);
    if (object.HasTransform) {
      text += std::string(" ") + TransformTag;
      // The order has to match the one in which ParseObjectLine assigns its seven values.
      for (float value : {object.Translation.x, object.Translation.y, object.UI_Offsets.x,
                          object.UI_Offsets.y, object.Scale.x, object.Scale.y, object.Rotation})
        text += " " + FloatWord(value);
    }
    if (object.HasBehavior) text += std::string(" ") + StateTag + " " + std::to_string(object.State);
    if (object.HasHealth)
      text += std::string(" ") + HealthTag + " " + std::to_string(object.CurrentHealth) + " " +
              std::to_string(object.MaxHealth);
    text += "\n";
  }
  return text;
}

}  // namespace Nimb
