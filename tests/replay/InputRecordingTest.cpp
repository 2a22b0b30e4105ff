// The recording format: what it writes reads back the same, a hand-written file means what it
// says, and every malformed file is refused with its line named.
#include "replay/InputRecording.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/Keyboard.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

constexpr const char* Header = "tovelune-input-recording 2\nwindow 1920 1080\n";

// A failed parse is recorded with EXPECT_TRUE, because gtest's ASSERT macros need a function that
// returns void. The caller therefore goes on with whatever the recording holds, and has to check a
// list's size with ASSERT before indexing into it.
InputRecording ParseOrFail(const std::string& text) {
  InputRecording recording;
  std::string error;
  EXPECT_TRUE(InputRecording::Parse(text, "test.rec", recording, error)) << error;
  return recording;
}

TEST(InputRecording, WhatItWritesReadsBackTheSameThroughAFile) {
  InputRecording recording;
  // No keys or buttons are set, so this step's line shows "-" in both places. The later steps
  // start as copies of it and differ only in the fields assigned after the copy.
  RecordedStep first;
  first.Step = 1;
  first.CursorX = 960;
  first.CursorY = 540;
  recording.Append(first);
  RecordedStep moving = first;
  moving.Step = 5;
  // Key 58 stands last here but comes second in the text and in the list read back. The order of
  // keys is thus settled by the format, not by the order in which they were put in, and equal sets
  // of keys give equal text.
  moving.Keys = {Keys::Space, Keys::A, Keys::D, Keys::Escape, Keys::F8, 334, 58};  // keypad +, unnamed 58
  moving.Buttons = {0, 2};
  moving.CursorX = 0.1;  // no short decimal is this double exactly
  moving.CursorY = -3.5;
  moving.Events = {InputEvent::EscapePressed, InputEvent::CloseButton};
  // Steps 2, 3 and 4 repeat the input of step 1 under new numbers. Five steps have been appended
  // once `moving` is in, but only 1 and 5 get an entry; step 6 below makes the third.
  for (std::int64_t step = 2; step < 5; ++step) {
    RecordedStep same = first;
    same.Step = step;
    recording.Append(same);  // no change: no line
  }
  recording.Append(moving);
  // Keys, buttons and cursor are carried over from step 5, so the two lines differ only in number,
  // events and window size. Events are replaced rather than added to: PRESS-ESCAPE and
  // CLOSE-BUTTON must not show up again in step 6.
  RecordedStep resized = moving;
  resized.Step = 6;
  resized.Events = {InputEvent::Minimized, InputEvent::Restored};
  resized.WindowWidth = 1280;
  resized.WindowHeight = 720;
  recording.Append(resized);
  ASSERT_EQ(recording.Steps.size(), 3u);
  EXPECT_EQ(recording.EndStep, 6);

  const std::string text = recording.Text();
  // The newline in the searched text matters: it shows that nothing follows CLOSE-BUTTON. Step 5
  // has the size the recording began with, so it gets no window= field, while step 6 does because
  // its size changed.
  EXPECT_NE(text.find("5 SPACE+KEY58+A+D+ESCAPE+F8+KP_ADD LEFT+MIDDLE 0.1 -3.5 PRESS-ESCAPE CLOSE-BUTTON\n"),
            std::string::npos)
      << text;
  EXPECT_NE(
      text.find("6 SPACE+KEY58+A+D+ESCAPE+F8+KP_ADD LEFT+MIDDLE 0.1 -3.5 MINIMIZE RESTORE window=1280x720\n"),
      std::string::npos)
      << text;

  // "saved.rec" is a relative name, so saving and loading have to happen in the same working
  // directory. `dir` stays alive until the test ends, which covers both.
  Testing::ScopedWorkDir dir;
  ASSERT_TRUE(recording.Save("saved.rec"));
  InputRecording read;
  std::string error;
  ASSERT_TRUE(InputRecording::Load("saved.rec", read, error)) << error;
  // Equal text shows that a second writing loses nothing more, but a value already lost in the
  // first writing would pass unseen. The field checks after it compare with the original values
  // instead.
  EXPECT_EQ(read.Text(), text);
  // Stops the test here if an entry is missing, since the lines below index up to Steps[2].
  ASSERT_EQ(read.Steps.size(), 3u);
  // An exact comparison of doubles, with no tolerance: the digits written must lead back to the
  // very same double, or a replayed cursor would drift from the recorded one.
  EXPECT_EQ(read.Steps[1].CursorX, 0.1);
  EXPECT_EQ(read.Steps[1].Keys,
            (std::vector<int>{Keys::Space, 58, Keys::A, Keys::D, Keys::Escape, Keys::F8, 334}));
  EXPECT_EQ(read.Steps[1].Events, moving.Events);
  EXPECT_EQ(read.Steps[2].WindowWidth, 1280);
  EXPECT_EQ(read.Steps[2].LineNumber, 6);
}

TEST(InputRecording, AHandWrittenFileMeansWhatItSays) {
  // Mixes what a person may type: a comment and a blank line before the header, comments after the
  // values, and columns padded with several spaces. None of these may change what is read.
  const InputRecording recording = ParseOrFail(
      "# boot, then right and jump\n"
      "\n"
      "tovelune-input-recording 1   # format\n"
      "window 1280 720\n"
      "  1   -        -     640 360\n"
      "100   D        -     640 360\n"
      "120   W+D      -     640 360   # jump while running\n"
      "200   -        LEFT  10 20.5 PRESS-ESCAPE\n"
      "end 300\n");
  EXPECT_EQ(recording.WindowWidth, 1280);
  EXPECT_EQ(recording.WindowHeight, 720);
  EXPECT_EQ(recording.EndStep, 300);
  ASSERT_EQ(recording.Steps.size(), 4u);
  EXPECT_EQ(recording.Steps[2].Step, 120);
  // Written as W+D and read as D, W: parsing puts the keys in the format's own order, so a
  // hand-written line compares equal to a recorded one holding the same keys.
  EXPECT_EQ(recording.Steps[2].Keys, (std::vector<int>{Keys::D, Keys::W}));
  EXPECT_EQ(recording.Steps[3].Buttons, std::vector<int>{0});
  EXPECT_EQ(recording.Steps[3].CursorY, 20.5);
  EXPECT_EQ(recording.Steps[3].Events, std::vector<InputEvent>{InputEvent::EscapePressed});
  EXPECT_EQ(recording.Steps[3].WindowWidth, 1280) << "the window keeps its size until a line changes it";
  // A run of no steps is valid: "end 0" straight after the window line is accepted and gives an
  // empty list, whereas a step line numbered 0 is refused.
  EXPECT_TRUE(ParseOrFail(std::string(Header) + "end 0\n").Steps.empty());
}

// The pointers refer to string literals, which live as long as the program, so gtest can copy and
// keep the cases freely. `error` is the complete message, file name and line number included, not
// a part to search for.
struct Malformed {
  const char* name;  // the case's name in the test list
  const char* text;
  const char* error;
};

// Failure messages name the case rather than print its bytes.
void PrintTo(const Malformed& c, std::ostream* os) { *os << c.name; }

class MalformedRecording : public ::testing::TestWithParam<Malformed> {};

// Runs once for each case below. The file name passed in must stay "bad.rec", because the expected
// messages begin with it. What a refused parse leaves in `recording` is not checked, so callers
// can't rely on it.
TEST_P(MalformedRecording, IsRefusedNamingItsLine) {
  InputRecording recording;
  std::string error;
  EXPECT_FALSE(InputRecording::Parse(GetParam().text, "bad.rec", recording, error));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRecording,
    ::testing::Values(
        Malformed{"Empty", "", "bad.rec: empty: not an input recording"},
        Malformed{"NoHeader", "# only a comment\n\nhello 1\n",
                  "bad.rec:3: not an input recording (it must begin with \"tovelune-input-recording 3\")"},
        Malformed{
            "OlderVersion", "tovelune-input-recording 0\nwindow 1920 1080\nend 1\n",
            "bad.rec:1: recording format version 0 is older than this program's version 3 and cannot be "
            "replayed exactly; record it again"},
        Malformed{"NewerVersion", "tovelune-input-recording 7\n",
                  "bad.rec:1: recording format version 7 is newer than this program's version 3; replay it "
                  "with a newer tovelune-replay"},
        Malformed{"NoWindowSize", "tovelune-input-recording 1\nwindow 0 1080\n",
                  "bad.rec:2: expected the window size: \"window WIDTH HEIGHT\" in pixels"},
        Malformed{"NoEndLine", "tovelune-input-recording 1\nwindow 1920 1080\n1 - - 0 0\n",
                  "bad.rec:3: the recording stops without its \"end STEPS\" line"},
        Malformed{
            "ShortStepLine", "tovelune-input-recording 1\nwindow 1920 1080\n1 - -\n",
            "bad.rec:3: a step line needs a step number, keys, buttons and the cursor's x and y (\"-\" for "
            "none)"},
        Malformed{"StepZero", "tovelune-input-recording 1\nwindow 1920 1080\n0 - - 0 0\n",
                  "bad.rec:3: \"0\" is not a step number (1 or more)"},
        Malformed{"UnknownKey", "tovelune-input-recording 1\nwindow 1920 1080\n1 D+Q+JUMP - 0 0\n",
                  "bad.rec:3: unknown key \"JUMP\""},
        Malformed{"EmptyKeyName", "tovelune-input-recording 1\nwindow 1920 1080\n1 D++A - 0 0\n",
                  "bad.rec:3: unknown key \"\""},
        Malformed{"KeyTwice", "tovelune-input-recording 1\nwindow 1920 1080\n1 D+D - 0 0\n",
                  "bad.rec:3: key \"D\" is listed twice"},
        Malformed{"UnknownButton", "tovelune-input-recording 1\nwindow 1920 1080\n1 - THUMB 0 0\n",
                  "bad.rec:3: unknown mouse button \"THUMB\""},
        Malformed{"CursorXNotANumber", "tovelune-input-recording 1\nwindow 1920 1080\n1 - - nan 0\n",
                  "bad.rec:3: \"nan\" is not a cursor x in window pixels"},
        Malformed{"CursorYOutOfRange", "tovelune-input-recording 1\nwindow 1920 1080\n1 - - 0 1e300\n",
                  "bad.rec:3: \"1e300\" is not a cursor y in window pixels"},
        Malformed{"UnknownEvent", "tovelune-input-recording 1\nwindow 1920 1080\n1 - - 0 0 JUMP\n",
                  "bad.rec:3: unknown event \"JUMP\""},
        Malformed{"BadWindowChange", "tovelune-input-recording 1\nwindow 1920 1080\n1 - - 0 0 window=12x\n",
                  "bad.rec:3: \"window=12x\" is not a window size (window=WIDTHxHEIGHT)"},
        Malformed{"StepsNotIncreasing",
                  "tovelune-input-recording 1\nwindow 1920 1080\n5 - - 0 0\n\n5 D - 0 0\n",
                  "bad.rec:5: step 5 comes after step 5: steps must increase"},
        Malformed{"EndBeforeLastStep", "tovelune-input-recording 1\nwindow 1920 1080\n5 - - 0 0\nend 4\n",
                  "bad.rec:4: the run ends at step 4, before its last line's step 5"},
        Malformed{"EndNotANumber", "tovelune-input-recording 1\nwindow 1920 1080\nend many\n",
                  "bad.rec:3: expected \"end STEPS\": the number of steps the run took"},
        Malformed{"LineAfterEnd", "tovelune-input-recording 1\nwindow 1920 1080\nend 9\n10 - - 0 0\n",
                  "bad.rec:4: nothing may follow the \"end\" line"},
        Malformed{"StepNumberTooLarge",
                  "tovelune-input-recording 1\nwindow 1920 1080\n99999999999999999999 - - 0 0\n",
                  "bad.rec:3: \"99999999999999999999\" is not a step number (1 or more)"},
        Malformed{"RunTooLong", "tovelune-input-recording 2\nwindow 1920 1080\nend 36000001\n",
                  "bad.rec:3: the run ends at step 36000001, past the longest run a recording may ask for "
                  "(36000000 steps)"},
        Malformed{"CheckpointInVersion1",
                  "tovelune-input-recording 1\nwindow 1920 1080\ncheck 1 0123456789abcdef 0 0\nend 1\n",
                  "bad.rec:3: \"check\" is not a step number (1 or more)"},
        Malformed{"ShortCheckpointHash",
                  "tovelune-input-recording 2\nwindow 1920 1080\ncheck 1 0123456789abcde\nend 1\n",
                  "bad.rec:3: expected \"check STEP HASH\": a step number and the state hash's sixteen "
                  "hexadecimal digits"},
        Malformed{
            "CheckpointBeforeLastStep",
            "tovelune-input-recording 2\nwindow 1920 1080\n5 - - 0 0\ncheck 4 0123456789abcdef\nend 5\n",
            "bad.rec:4: checkpoint at step 4 comes after step 5: steps must increase"},
        Malformed{
            "StepAfterItsCheckpoint",
            "tovelune-input-recording 2\nwindow 1920 1080\ncheck 4 0123456789abcdef\n4 - - 0 0\nend 5\n",
            "bad.rec:4: step 4 comes after step 4: steps must increase"},
        Malformed{"SceneWithoutCheckpoint",
                  "tovelune-input-recording 2\nwindow 1920 1080\n1 - - 0 0\nscene A B 00000 1\nend 5\n",
                  "bad.rec:4: a \"scene\" line belongs under a \"check\" line"},
        Malformed{
            "SceneFlagsTooShort",
            "tovelune-input-recording 2\nwindow 1920 1080\ncheck 1 0123456789abcdef\nscene A B 0000 1\n",
            "bad.rec:4: expected \"scene CURRENT NEXT FLAGS OBJECTS\" (FLAGS: five digits 0 or 1)"},
        Malformed{
            "ObjectIndexTooLarge",
            "tovelune-input-recording 2\nwindow 1920 1080\ncheck 1 0123456789abcdef\nscene A B 00000 1\n"
            "object 1 Cat\n",
            "bad.rec:5: expected \"object INDEX NAME ...\" with INDEX below the scene's object count (1)"},
        Malformed{
            "TransformTooShort",
            "tovelune-input-recording 2\nwindow 1920 1080\ncheck 1 0123456789abcdef\nscene A B 00000 1\n"
            "object 0 Cat transform 1 2 3\n",
            "bad.rec:5: \"transform\" needs seven numbers: translation, UI offsets and scale (x y each), "
            "rotation"},
        Malformed{
            "StateTwice",
            "tovelune-input-recording 2\nwindow 1920 1080\ncheck 1 0123456789abcdef\nscene A B 00000 1\n"
            "object 0 Cat state 1 state 2\n",
            "bad.rec:5: unexpected \"state\" on an object line (transform, state and health, once each)"},
        Malformed{"PadLineInAVersionTwoFile", "tovelune-input-recording 2\nwindow 1920 1080\npad 1 none\n",
                  "bad.rec:3: a \"pad\" line needs recording format version 3 (this file is version 2)"},
        Malformed{"UnknownPadButton", "tovelune-input-recording 3\nwindow 1920 1080\npad 1 A+Z 0 0 0 0 0 0\n",
                  "bad.rec:3: unknown pad button \"Z\""},
        Malformed{"PadButtonTwice",
                  "tovelune-input-recording 3\nwindow 1920 1080\npad 1 START+START 0 0 0 0 0 0\n",
                  "bad.rec:3: pad button \"START\" is listed twice"},
        Malformed{"PadAxisPastOne", "tovelune-input-recording 3\nwindow 1920 1080\npad 1 - 0 1.5 0 0 0 0\n",
                  "bad.rec:3: \"1.5\" is not a pad axis (a number from -1 to 1)"},
        Malformed{"PadAxisMissing", "tovelune-input-recording 3\nwindow 1920 1080\npad 1 - 0 0 0 0 0\n",
                  "bad.rec:3: expected \"pad STEP none\" or \"pad STEP BUTTONS LEFT-X LEFT-Y RIGHT-X RIGHT-Y "
                  "LEFT-TRIGGER RIGHT-TRIGGER\" (axes from -1 to 1)"},
        Malformed{"PadLineBeforeItsStepsLine",
                  "tovelune-input-recording 3\nwindow 1920 1080\n5 - - 0 0\npad 4 none\n",
                  "bad.rec:4: pad line at step 4 comes after step 5: steps must increase"},
        Malformed{"TwoPadLinesInAStep",
                  "tovelune-input-recording 3\nwindow 1920 1080\npad 4 none\npad 4 none\n",
                  "bad.rec:4: pad line at step 4 comes after step 4: steps must increase"},
        Malformed{"StepLineAfterItsPadLine",
                  "tovelune-input-recording 3\nwindow 1920 1080\npad 4 none\n4 - - 0 0\n",
                  "bad.rec:4: step 4 comes after step 4: steps must increase"},
        Malformed{"HudTooShort",
                  "tovelune-input-recording 2\nwindow 1920 1080\ncheck 1 0123456789abcdef\nhud 1 2\n",
                  "bad.rec:4: expected \"hud COLLECTED TOTAL SHOWN-HEALTH\" or \"hud -\""}),
    [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

// A line may carry a bounded number of events, and a line is read only up to a bounded length:
// a huge line is refused by its number before anything is made of it.
TEST(InputRecording, LinesAreBoundedInEventsAndLength) {
  // Each word brings its own leading space, so the string can be joined straight onto the cursor's
  // "0 0". The same event repeated is kept each time, not merged into one.
  std::string events;
  for (std::size_t i = 0; i < InputRecording::MaxEventsPerLine; ++i) events += " MINIMIZE";
  InputRecording recording;
  std::string error;
  // Exactly the limit is still accepted; the next parse adds one RESTORE and goes over it.
  EXPECT_TRUE(InputRecording::Parse(std::string(Header) + "1 - - 0 0" + events + "\nend 1\n", "ok.rec",
                                    recording, error))
      << error;
  EXPECT_EQ(recording.Steps[0].Events.size(), InputRecording::MaxEventsPerLine);
  EXPECT_FALSE(InputRecording::Parse(std::string(Header) + "\n1 - - 0 0" + events + " RESTORE\nend 1\n",
                                     "bad.rec", recording, error));
  EXPECT_EQ(error, "bad.rec:4: a step line carries at most 256 events");
  // The part before the filling is 11 bytes, which with 65536 makes the 65547 in the message. The
  // excess sits in a comment, showing that the length is measured on the whole line, before
  // comments are dropped.
  const std::string longLine = "1 - - 0 0 #" + std::string(InputRecording::MaxLineBytes, 'x');
  EXPECT_FALSE(
      InputRecording::Parse(std::string(Header) + longLine + "\nend 1\n", "bad.rec", recording, error));
  EXPECT_EQ(error, "bad.rec:3: the line is 65547 bytes long; a recording's lines are at most 65536");
}

// A checkpoint holds what changed since the one before; read back and applied in turn, the
// checkpoints give every state they were made from, names with spaces and marks included.
TEST(InputRecording, CheckpointsReadBackAsTheStatesTheyWereMadeFrom) {
  GameState first;
  first.CurrentScene = "Level_1";
  first.NextScene = "Level_1";
  first.HasHud = true;
  first.MaxCollectibles = 8;
  ObjectState player;
  player.Name = "Player";
  player.HasTransform = true;
  // 0.1f has no exact decimal form, and the states are compared with == below, so its text must
  // read back as the identical float.
  player.Translation = {0.1f, -40.0f};
  player.Scale = {100.0f, 100.0f};
  player.HasBehavior = true;
  player.HasHealth = true;
  player.CurrentHealth = 3;
  player.MaxHealth = 5;
  ObjectState odd;
  // Spaces separate fields and # starts a comment, so both must be escaped inside a name, and so
  // must the % that marks an escape: this becomes two%20words%20%231%20100%25.
  odd.Name = "two words #1 100%";
  ObjectState dash;
  // A bare "-" means "none" elsewhere in the format, so a name of just that is written as %2D. The
  // unnamed object at the end of the list must come back distinct from it.
  dash.Name = "-";
  first.Objects = {player, odd, dash, ObjectState()};
  // Each state is a copy of the one before with a few fields changed, so each checkpoint has a
  // known, small difference to carry.
  GameState second = first;
  second.Objects[0].Translation.x = 12.25f;
  second.Objects[0].State = 2;
  second.CollectedCount = 1;
  GameState third = second;
  third.CurrentScene = "Win_Scene";
  third.Paused = true;
  // Drops three of the four objects. Applying the third checkpoint must shorten the rebuilt list,
  // not just overwrite entries, or the old objects would remain and the states would differ.
  third.Objects.resize(1);
  third.HasHud = false;  // and its numbers 0, as a state taken without a HUD has them
  third.CollectedCount = third.MaxCollectibles = 0;

  InputRecording recording;
  const std::vector<GameState> states = {first, second, third};
  // The first checkpoint is the difference from a default state, so reading has to start from one
  // as well, as `rebuilt` does below.
  GameState previous;
  for (std::size_t i = 0; i < states.size(); ++i) {
    RecordedStep step;
    // Gives steps 100, 200 and 300; the "check 200" expected below belongs to the second state.
    // The cast comes first, so the multiplication is done in 64 bits.
    step.Step = static_cast<std::int64_t>(i + 1) * InputRecording::CheckpointSteps;
    // The step goes in before its checkpoint, matching the order the parser demands within one
    // step.
    recording.Append(step);
    recording.AddCheckpoint(Checkpoint::Between(step.Step, previous, states[i]));
    previous = states[i];
  }
  const std::string text = recording.Text();
  EXPECT_NE(text.find("object 1 two%20words%20%231%20100%25\nobject 2 %2D\n"), std::string::npos) << text;
  // No scene line stands between "check" and "hud", since the scene is unchanged. An object that
  // changed is written with all its parts, though: health 3 5 appears even though only position
  // and state differ. The transform reads translation 12.25 -40, UI offsets 0 0, scale 100 100,
  // rotation 0.
  EXPECT_NE(text.find("check 200 " + GameStateHashText(GameStateHash(second)) +
                      "\nhud 1 8 0\nobject 0 Player transform 12.25 -40 0 0 100 100 0 state 2 health 3 5\n"),
            std::string::npos)
      << "only what changed is written\n"
      << text;
  const InputRecording read = ParseOrFail(text);
  EXPECT_EQ(read.Text(), text);
  ASSERT_EQ(read.Checkpoints.size(), states.size());
  GameState rebuilt;
  for (std::size_t i = 0; i < states.size(); ++i) {
    // Changes `rebuilt` in place, so the checkpoints must be applied in order from the first;
    // skipping one would leave its changes out of the later states.
    read.Checkpoints[i].ApplyTo(rebuilt);
    EXPECT_TRUE(rebuilt == states[i]) << "checkpoint " << i;
    // The hash covers the full state, not just the changes stored with it, so it can be compared
    // with a game's state directly.
    EXPECT_EQ(read.Checkpoints[i].Hash, GameStateHash(states[i]));
  }
  const InputRecording old = ParseOrFail("tovelune-input-recording 1\nwindow 1920 1080\n1 - - 0 0\nend 3\n");
  EXPECT_TRUE(old.Checkpoints.empty()) << "a version 1 file still reads";
}

// The pad has lines of its own where it changed, under the format's newest version; a recording
// without them is written in the version before, as it was before there were any.
TEST(InputRecording, PadLinesReadBackTheSameAndOnlyARecordingWithThemIsVersionThree) {
  InputRecording recording;
  // One variable serves all five steps, so whatever isn't reassigned carries over to the next. Its
  // step number is left at the default, which the text below expects to be 1.
  RecordedStep step;
  step.CursorX = 960;
  recording.Append(step);
  step.Step = 2;
  // Only the pad changes here, so step 2 is written as a pad line alone and read back with PadOnly
  // set. In step 3 a key changes too, which gives a step line followed by a pad line.
  step.Pad.Connected = true;  // plugged in, at rest: the triggers are -1 then
  step.Pad.Axes[PadAxes::LeftTrigger] = step.Pad.Axes[PadAxes::RightTrigger] = -1.0f;
  recording.Append(step);
  step.Step = 3;
  step.Keys = {Keys::D};
  step.Pad.Hold(PadButtons::South);
  step.Pad.Hold(PadButtons::DpadLeft);
  step.Pad.Axes[PadAxes::LeftX] = 0.1f;  // no short decimal is this float exactly
  // Written as -0.9999695: fewer digits than here, but enough to read back as the same float.
  step.Pad.Axes[PadAxes::RightY] = -0.999969482f;
  recording.Append(step);
  step.Step = 4;
  step.Keys.clear();
  recording.Append(step);  // the keys alone changed: no pad line
  step.Step = 5;
  // A fresh state also clears the held buttons and the axes, so nothing from the unplugged pad
  // lingers. It is written as "pad 5 none".
  step.Pad = GamepadState{};  // unplugged
  recording.Append(step);
  ASSERT_EQ(recording.Steps.size(), 5u);
  EXPECT_TRUE(recording.Steps[1].PadOnly);
  EXPECT_FALSE(recording.Steps[2].PadOnly);

  const std::string text = recording.Text();
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // text begins with the version 3 header.
  EXPECT_EQ(text.rfind("tovelune-input-recording 3\nwindow 1920 1080\n", 0), 0u) << text;
  EXPECT_NE(text.find("\n1 - - 960 0\npad 2 - 0 0 0 0 -1 -1\n3 D - 960 0\npad 3 A+DPAD_LEFT 0.1 0 0 "
                      "-0.9999695 -1 -1\n4 - - 960 0\npad 5 none\nend 5\n"),
            std::string::npos)
      << text;
  const InputRecording read = ParseOrFail(text);
  EXPECT_EQ(read.Text(), text);
  ASSERT_EQ(read.Steps.size(), recording.Steps.size());
  for (std::size_t i = 0; i < read.Steps.size(); ++i) {
    EXPECT_TRUE(read.Steps[i].SameInputAs(recording.Steps[i])) << "line " << i;
    EXPECT_EQ(read.Steps[i].PadOnly, recording.Steps[i].PadOnly) << "line " << i;
  }
  EXPECT_TRUE(read.Steps[3].Pad == recording.Steps[2].Pad) << "the pad holds until its next line";

  // A committed journey, made before the pad: read and written again it is the same version 2
  // text (its comments aside).
  const std::string journey = Testing::ReadFileText(Testing::RepoRoot() + "/tests/replay/journeys/lose.rec");
  // Drops only lines that begin with #; a comment after values would stay and be compared. Each
  // kept line gets a newline, so a file lacking its last one still compares equal.
  auto withoutComments = [](const std::string& lines) {
    std::string kept, line;
    std::istringstream in(lines);
    while (std::getline(in, line))
      if (line.rfind('#', 0) != 0) kept += line + "\n";
    return kept;
  };
  const InputRecording old = ParseOrFail(journey);
  ASSERT_FALSE(old.Steps.empty());
  EXPECT_EQ(withoutComments(old.Text()), withoutComments(journey));
  // The version written follows from the content: with no pad lines the text stays at 2, though
  // the program also knows version 3.
  EXPECT_EQ(old.Text().rfind("tovelune-input-recording 2\n", 0), 0u);
}

TEST(InputRecording, AFileThatCannotBeReadSaysWhy) {
  InputRecording recording;
  std::string error;
  EXPECT_FALSE(InputRecording::Load("/nonexistent/journey.rec", recording, error));
  EXPECT_EQ(error, "/nonexistent/journey.rec: cannot be opened");
  // /tmp exists but is a directory, so it gets a different reason from a path that can't be
  // opened. Neither message has a line number, as no line was read.
  EXPECT_FALSE(InputRecording::Load("/tmp", recording, error));
  EXPECT_EQ(error, "/tmp: not a regular file");
}

}  // namespace
}  // namespace Nimb
