// tovelune-replay as a person uses it: its command line, a recording made in a real window and
// played back headless to the same end, pictures on request, and bad files refused by line.
#include "replay/ReplayProgram.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "replay/GameStateHash.h"
#include "replay/InputRecording.h"
#include "support/EngineHarness.h"
#include "support/ProgramRun.h"
#include "support/X11Window.h"

namespace Nimb {
namespace {

using Testing::ProgramRun;

constexpr int WaitMs = 60000;

// The "Final scene" and "State hash" lines a run ends with ("" when missing).
std::string EndLines(const std::string& out) {
  const std::size_t at = out.find("Final scene: ");
  return at == std::string::npos ? "" : out.substr(at);
}

struct ArgumentsCase {
  std::vector<std::string> arguments;
  const char* error;  // "" when the command line is good
};

TEST(ReplayProgram, ReadsItsCommandLine) {
  const std::vector<ArgumentsCase> cases = {
      {{"record", "a.rec"}, ""},
      {{"play", "a.rec", "--headless", "--real-time"}, ""},
      {{"play", "a.rec", "--shots", "300,100,100", "--shots-dir", "/tmp"}, ""},
      {{}, "a command (record or play) and a file are needed"},
      {{"play"}, "a command (record or play) and a file are needed"},
      {{"replay", "a.rec"}, "unknown command 'replay' (record or play)"},
      {{"play", "a.rec", "--fast"}, "unknown option '--fast'"},
      {{"record", "a.rec", "--headless"}, "'--headless' is an option of play"},
      {{"play", "a.rec", "--shots"}, "'--shots' needs a value"},
      {{"play", "a.rec", "--shots", "10,,20"},
       "'--shots 10,,20': expected step numbers (1 or more) separated by commas"},
      {{"play", "a.rec", "--shots", "0"},
       "'--shots 0': expected step numbers (1 or more) separated by commas"},
      {{"play", "a.rec", "--headless", "--shots", "5"},
       "pictures (--shots) need a window: leave out --headless"},
      {{"play", "a.rec", "--no-check"}, ""},
      {{"play", "a.rec", "--diff"}, ""},
      {{"play", "a.rec", "--diff", "--no-check"}, "'--diff' works on the checks: leave out --no-check"},
      {{"record", "a.rec", "--diff"}, "'--diff' is an option of play"},
      {{"play", "a.rec", "b.rec", "--headless", "c.rec"}, ""},
      {{"record", "a.rec", "b.rec"}, "record takes one file ('b.rec' is one too many)"},
  };
  for (const ArgumentsCase& c : cases) {
    ReplayOptions options;
    std::string error;
    EXPECT_EQ(ReplayProgram::ParseArguments(c.arguments, options, error), std::string(c.error).empty())
        << c.error;
    EXPECT_EQ(error, c.error);
  }
  ReplayOptions options;
  std::string error;
  ASSERT_TRUE(ReplayProgram::ParseArguments({"play", "a.rec", "--shots", "300,100,100"}, options, error));
  EXPECT_EQ(options.Shots, (std::vector<std::int64_t>{100, 300}));
  ASSERT_TRUE(ReplayProgram::ParseArguments({"play", "a.rec", "--no-check", "b.rec"}, options, error));
  EXPECT_EQ(options.Files, (std::vector<std::string>{"a.rec", "b.rec"}));
  EXPECT_FALSE(options.Check);
}

// Several recordings in one process, in a window: each ends exactly as when it is played by a
// program of its own, also after one that closed the game, and each is followed by its resident
// set on standard error.
TEST(ReplayProgram, SeveralRecordingsPlayInARowEachAsInAProgramOfItsOwn) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  Testing::ScopedWorkDir dir;
  dir.WriteFile("quit.rec",
                "tovelune-input-recording 2\nwindow 1920 1080\n1 - - 960 540\n20 - - 960 540 CLOSE-BUTTON\n"
                "21 - - 960 540\nend 60\n");
  dir.WriteFile("splash.rec",
                "tovelune-input-recording 2\nwindow 1920 1080\n1 - - 960 540\n280 SPACE - 960 540\n"
                "281 - - 960 540\nend 330\n");
  const std::string root = Testing::RepoRoot();
  const std::string quit = dir.Path() + "/quit.rec", splash = dir.Path() + "/splash.rec";
  auto play = [&](const std::vector<std::string>& files, std::string* err = nullptr) {
    std::vector<std::string> arguments = {"play"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    ProgramRun run(TOVELUNE_REPLAY_PROGRAM, arguments, root, {"ALSOFT_DRIVERS=null"});
    EXPECT_TRUE(run.Wait(WaitMs));
    EXPECT_EQ(run.ExitCode(), 0) << run.Err();
    if (err) *err = run.Err();
    // Each engine's start says its own lines first: only the end lines count here.
    std::string ends, line;
    std::istringstream out(run.Out());
    while (std::getline(out, line))
      if (line.rfind("Final scene: ", 0) == 0 || line.rfind("State hash: ", 0) == 0) ends += line + "\n";
    return ends;
  };
  const std::string quitAlone = play({quit}), splashAlone = play({splash});
  ASSERT_NE(quitAlone, "");
  ASSERT_NE(splashAlone, quitAlone);
  std::string err;
  EXPECT_EQ(play({quit, splash, quit}, &err), quitAlone + splashAlone + quitAlone);
  for (const char* said : {"1 of 3 played", "2 of 3 played", "3 of 3 played"})
    EXPECT_NE(err.find(std::string("tovelune-replay: ") + said), std::string::npos) << said << "\n" << err;
  EXPECT_NE(err.find("MB, peak "), std::string::npos) << err;
}

TEST(ReplayProgram, ABadRecordingIsRefusedWithItsLineAndNothingRuns) {
  Testing::ScopedWorkDir dir;
  dir.WriteFile("old.rec", "tovelune-input-recording 0\nwindow 1920 1080\nend 10\n");
  dir.WriteFile("bad.rec", "tovelune-input-recording 1\nwindow 1920 1080\n1 - - 0 0\n5 JUMP - 0 0\nend 10\n");
  for (const auto& [file, error] :
       {std::pair{"old.rec",
                  "tovelune-replay: old.rec:1: recording format version 0 is older than this "
                  "program's version 3 and cannot be replayed exactly; record it again\n"},
        std::pair{"bad.rec", "tovelune-replay: bad.rec:4: unknown key \"JUMP\"\n"},
        std::pair{"missing.rec", "tovelune-replay: missing.rec: cannot be opened\n"}}) {
    ProgramRun program(TOVELUNE_REPLAY_PROGRAM, {"play", file, "--headless"}, dir.Path());
    ASSERT_TRUE(program.Wait(WaitMs));
    EXPECT_EQ(program.ExitCode(), ReplayProgram::UsageStatus);
    EXPECT_EQ(program.Err(), error);
    EXPECT_EQ(program.Out(), "");
  }
  ProgramRun usage(TOVELUNE_REPLAY_PROGRAM, {"play"}, dir.Path());
  ASSERT_TRUE(usage.Wait(WaitMs));
  EXPECT_EQ(usage.ExitCode(), ReplayProgram::UsageStatus);
  EXPECT_NE(usage.Err().find("usage: tovelune-replay record FILE"), std::string::npos) << usage.Err();
}

// At real speed (10 ms a step) a replay ends as it does at full speed; a recording that could not
// be saved is refused before anything is played.
TEST(ReplayProgram, AtRealSpeedAReplayEndsAsAtFullSpeedAndAnUnwritableRecordingIsRefused) {
  Testing::ScopedWorkDir dir;
  const std::string file = dir.Path() + "/short.rec";
  dir.WriteFile("short.rec",
                "tovelune-input-recording 1\nwindow 1920 1080\n1 - - 960 540\n30 SPACE - 960 540\n"
                "32 - - 960 540\nend 80\n");
  const std::string root = Testing::RepoRoot();
  std::string ends[2];
  for (int realTime = 0; realTime < 2; ++realTime) {
    std::vector<std::string> arguments = {"play", file, "--headless"};
    if (realTime) arguments.push_back("--real-time");
    ProgramRun play(TOVELUNE_REPLAY_PROGRAM, arguments, root, {"ALSOFT_DRIVERS=null"});
    ASSERT_TRUE(play.Wait(WaitMs));
    EXPECT_EQ(play.ExitCode(), 0) << play.Err();
    ends[realTime] = EndLines(play.Out());
  }
  EXPECT_NE(ends[0], "");
  EXPECT_EQ(ends[1], ends[0]);
  // `tovelune-replay play ... | head -1`: with nobody reading its lines the replay still runs to
  // its end and says how it went by its status (it used to die of SIGPIPE, status 141).
  ProgramRun unread(TOVELUNE_REPLAY_PROGRAM, {"play", file, "--headless"}, root, {"ALSOFT_DRIVERS=null"});
  unread.CloseOut();
  ASSERT_TRUE(unread.Wait(WaitMs));
  EXPECT_EQ(unread.ExitCode(), 0) << unread.Err();

  ProgramRun record(TOVELUNE_REPLAY_PROGRAM, {"record", "/nonexistent/folder/new.rec"}, root);
  ASSERT_TRUE(record.Wait(WaitMs));
  EXPECT_EQ(record.ExitCode(), ReplayProgram::UsageStatus);
  EXPECT_EQ(record.Err(),
            "tovelune-replay: cannot record into '/nonexistent/folder/new.rec': No such file or directory\n");
  EXPECT_EQ(record.Out(), "");
}

// A journey replayed against a copy of the game whose first level has one background moved: the
// replay stops at the first checkpoint in that level, naming the step, both hashes and the scene,
// and --diff names the object and the field; --no-check plays on to the end.
TEST(ReplayProgram, AChangedGameStopsAtTheFirstDivergentCheckpointAndNamesIt) {
  Testing::ScopedWorkDir dir;
  dir.CopyFromRepo("Data");
  const std::string root = Testing::RepoRoot();
  const std::string level = dir.Path() + "/Data/Level_1.json";
  std::string text = Testing::ReadFileText(level);
  const std::string moved = "\"Translation\": [-3200.0, 1900.0]";
  ASSERT_EQ(text.find(moved), text.find("\"Translation\"")) << "the first object's place";
  text.replace(text.find(moved), moved.size(), "\"Translation\": [-3100.0, 1900.0]");
  dir.WriteFile("Data/Level_1.json", text);
  const std::string journey = root + "/tests/replay/journeys/journey.rec";

  InputRecording recording;
  std::string error;
  ASSERT_TRUE(InputRecording::Load(journey, recording, error)) << error;
  const auto inLevel =
      std::find_if(recording.Checkpoints.begin(), recording.Checkpoints.end(),
                   [](const Checkpoint& c) { return c.HasScene && c.CurrentScene == "Level_1"; });
  ASSERT_NE(inLevel, recording.Checkpoints.end());
  const std::string step = std::to_string(inLevel->Step);

  ProgramRun plain(TOVELUNE_REPLAY_PROGRAM, {"play", journey, "--headless"}, dir.Path(),
                   {"ALSOFT_DRIVERS=null"});
  ProgramRun diff(TOVELUNE_REPLAY_PROGRAM, {"play", journey, "--headless", "--diff"}, dir.Path(),
                  {"ALSOFT_DRIVERS=null"});
  ProgramRun unchecked(TOVELUNE_REPLAY_PROGRAM, {"play", journey, "--headless", "--no-check"}, dir.Path(),
                       {"ALSOFT_DRIVERS=null"});
  for (ProgramRun* run : {&plain, &diff, &unchecked}) ASSERT_TRUE(run->Wait(WaitMs));
  const std::string report = "tovelune-replay: desync at step " + step + " (" + journey + ":" +
                             std::to_string(inLevel->LineNumber) + "): expected state hash " +
                             GameStateHashText(inLevel->Hash) + ", got ";
  for (ProgramRun* run : {&plain, &diff}) {
    EXPECT_EQ(run->ExitCode(), ReplayProgram::DesyncStatus) << run->Err();
    EXPECT_NE(run->Err().find(report), std::string::npos) << run->Err();
    EXPECT_NE(run->Err().find("; scene Level_1\n"), std::string::npos) << run->Err();
    EXPECT_NE(
        run->Err().find("stopped after " + step + " of " + std::to_string(recording.EndStep) + " steps"),
        std::string::npos)
        << run->Err();
    EXPECT_EQ(EndLines(run->Out()).rfind("Final scene: Level_1\nState hash: ", 0), 0u) << run->Out();
  }
  EXPECT_NE(diff.Err().find(
                "what differs at step " + step +
                ":\n  object 0 'Background': Translation recorded (-3200, 1900), replayed (-3100, 1900)\n"
                "tovelune-replay: stopped"),
            std::string::npos)
      << "exactly the moved object and its field\n"
      << diff.Err();
  EXPECT_EQ(plain.Err().find("Background"), std::string::npos) << "without --diff only the report";
  EXPECT_EQ(unchecked.ExitCode(), 0) << unchecked.Err();
  EXPECT_EQ(unchecked.Err().find("desync"), std::string::npos);
  EXPECT_EQ(EndLines(unchecked.Out()).rfind("Final scene: MainMenu\n", 0), 0u) << unchecked.Out();
}

// A replay as long as a recording may be stops on each of the three stop signals, headless, in a
// window and at real speed: the two lines of the step it reached, and its own exit status.
TEST(ReplayProgram, StopSignalsStopALongReplayWithItsLinesAndStatus) {
  Testing::ScopedWorkDir dir;
  dir.WriteFile("long.rec", "tovelune-input-recording 2\nwindow 1920 1080\n1 - - 960 540\nend " +
                                std::to_string(InputRecording::MaxSteps) + "\n");
  const std::string root = Testing::RepoRoot();
  struct Stop {
    int signal;
    const char* name;
    std::vector<std::string> options;
  };
  std::vector<Stop> stops = {{SIGTERM, "SIGTERM", {"--headless"}},
                             {SIGHUP, "SIGHUP", {"--headless", "--real-time"}}};
  if (std::getenv("DISPLAY")) stops.push_back({SIGINT, "SIGINT", {}});
  for (const Stop& stop : stops) {
    std::vector<std::string> arguments = {"play", dir.Path() + "/long.rec"};
    arguments.insert(arguments.end(), stop.options.begin(), stop.options.end());
    ProgramRun play(TOVELUNE_REPLAY_PROGRAM, arguments, root, {"ALSOFT_DRIVERS=null"});
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    ASSERT_TRUE(play.Running()) << play.Err();
    play.Signal(stop.signal);
    ASSERT_TRUE(play.Wait(WaitMs)) << stop.name << " did not stop the replay";
    EXPECT_EQ(play.ExitCode(), ReplayProgram::StoppedStatus) << stop.name << "\n" << play.Err();
    EXPECT_NE(play.Err().find(std::string("tovelune-replay: ") + stop.name + ": stopped\n"),
              std::string::npos)
        << play.Err();
    const std::size_t at = play.Err().find("stopped after ");
    ASSERT_NE(at, std::string::npos) << play.Err();
    const long long reached = std::atoll(play.Err().c_str() + at + std::strlen("stopped after "));
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, InputRecording::MaxSteps);
    EXPECT_EQ(EndLines(play.Out()).rfind("Final scene: ", 0), 0u) << stop.name << ": " << play.Out();
    EXPECT_NE(play.Out().find("\nState hash: "), std::string::npos) << play.Out();
  }
}

// Recorded in a window (the live GLFW input, OpenGL drawing) and closed with the close button;
// played back headless, then in a window with a picture: the same end every time.
TEST(ReplayProgram, RecordsInAWindowAndReplaysToTheSameEnd) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  Testing::X11Display display;
  ASSERT_TRUE(display.IsOpen());
  const std::string root = Testing::RepoRoot();
  char folder[] = "/tmp/tovelune-replay-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/boot.rec";

  std::string recorded;
  {
    ProgramRun record(TOVELUNE_REPLAY_PROGRAM, {"record", file}, root, {"ALSOFT_DRIVERS=null"});
    const unsigned long window = display.WaitForWindow(record.Pid(), "Tovelune", WaitMs);
    ASSERT_NE(window, 0u) << record.Err();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // into the first splash screen
    display.RequestClose(window);
    ASSERT_TRUE(record.Wait(WaitMs)) << "the recorder did not quit after its close button";
    EXPECT_EQ(record.ExitCode(), 0) << record.Err();
    recorded = EndLines(record.Out());
    ASSERT_NE(recorded, "") << record.Out();
  }
  const std::string text = Testing::ReadFileText(file);
  EXPECT_EQ(text.rfind("tovelune-input-recording 2\nwindow 1920 1080\n", 0), 0u) << text;
  InputRecording read;
  std::string error;
  ASSERT_TRUE(InputRecording::Parse(text, "boot.rec", read, error)) << error;
  ASSERT_FALSE(read.Steps.empty());
  EXPECT_EQ(read.Steps.back().Events, std::vector<InputEvent>{InputEvent::CloseButton})
      << "the close is the last line's event\n"
      << text;
  ASSERT_FALSE(read.Checkpoints.empty());
  EXPECT_EQ(read.Checkpoints.back().Step, read.EndStep) << "the end has a checkpoint";

  ProgramRun headless(TOVELUNE_REPLAY_PROGRAM, {"play", file, "--headless"}, root, {"ALSOFT_DRIVERS=null"});
  ASSERT_TRUE(headless.Wait(WaitMs));
  EXPECT_EQ(headless.ExitCode(), 0) << headless.Err();
  EXPECT_EQ(EndLines(headless.Out()), recorded);

  ProgramRun windowed(TOVELUNE_REPLAY_PROGRAM, {"play", file, "--shots", "20", "--shots-dir", folder}, root,
                      {"ALSOFT_DRIVERS=null"});
  ASSERT_TRUE(windowed.Wait(WaitMs));
  EXPECT_EQ(windowed.ExitCode(), 0) << windowed.Err();
  EXPECT_EQ(EndLines(windowed.Out()), recorded);
  int width = 0, height = 0, channels = 0;
  const std::string shot = std::string(folder) + "/boot-20.png";
  EXPECT_EQ(stbi_info(shot.c_str(), &width, &height, &channels), 1) << windowed.Err();
  EXPECT_EQ(width, 1920);
  EXPECT_EQ(height, 1080);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Nimb
