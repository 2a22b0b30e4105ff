// The black box of tovelune: F12, a crash and a clean quit after a data error each leave a report
// that tovelune-replay brings to the same moment, checkpoint for checkpoint; the box's memory is
// bounded and a full box still gives reports that play.
#include "replay/BlackBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/Engine.h"
#include "flow/GameFlow.h"
#include "replay/InputPlayer.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"
#include "support/ProgramRun.h"
#include "support/X11Window.h"
#include "scenes/HudState.h"

namespace Nimb {
namespace {

using Testing::ProgramRun;

constexpr int WaitMs = 60000;

// The path in "... report written to 'PATH'" on standard error ("" when none).
std::string ReportPath(const std::string& err, const std::string& after = "report written to '") {
  const std::size_t at = err.find(after);
  if (at == std::string::npos) return "";
  const std::size_t start = at + after.size();
  return err.substr(start, err.find('\'', start) - start);
}

// Plays a report headless in `workDir`: it must meet every checkpoint, the last at its end.
void ExpectReplaysToItsEnd(const std::string& path, const std::string& workDir) {
  InputRecording report;
  std::string error;
  ASSERT_TRUE(InputRecording::Load(path, report, error)) << error;
  ASSERT_FALSE(report.Checkpoints.empty()) << Testing::ReadFileText(path);
  ProgramRun play(TOVELUNE_REPLAY_PROGRAM, {"play", path, "--headless"}, workDir, {"ALSOFT_DRIVERS=null"});
  ASSERT_TRUE(play.Wait(WaitMs));
  EXPECT_EQ(play.ExitCode(), 0) << play.Err();
  EXPECT_EQ(play.Err().find("desync"), std::string::npos) << play.Err();
  EXPECT_NE(play.Out().find("State hash: "), std::string::npos) << play.Out();
}

// The steps of the newest F12 report of the run, or 0 when there is none.
long long NewestF12Steps(const ProgramRun& game) {
  long long steps = 0;
  std::error_code missing;
  for (const auto& entry :
       std::filesystem::directory_iterator(game.StateHome() + "/tovelune/reports", missing)) {
    const std::string name = entry.path().filename().string();
    const std::size_t at = name.find("-step");
    if (at != std::string::npos && name.find("-f12.rec") != std::string::npos)
      steps = std::max(steps, std::atoll(name.c_str() + at + std::strlen("-step")));
  }
  return steps;
}

// Holds F12 until a report of more than `steps` steps is there, then lets go; again while it is not
// (a slow build takes its time to start). False when none comes.
bool PressF12UntilPast(Testing::X11Display& display, unsigned long window, const ProgramRun& game,
                       long long steps) {
  for (int press = 0; press < 60; ++press) {
    display.SendKey(window, "F12", true);
    for (int wait = 0; wait < 40 && NewestF12Steps(game) <= steps; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    display.SendKey(window, "F12", false);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (NewestF12Steps(game) > steps) return true;
  }
  return false;
}

// F12 writes a report with a checkpoint of that very moment and shows where it went; the game goes
// on; having met a data error, it writes one more at its clean quit. Both replay to their ends.
TEST(BlackBox, F12AndAQuitAfterADataErrorLeaveReportsThatReplayToTheirEnd) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  Testing::X11Display display;
  ASSERT_TRUE(display.IsOpen());
  Testing::ScopedWorkDir dir;
  dir.CopyFromRepo("Data");
  std::string start = Testing::ReadFileText(dir.Path() + "/Data/StartToBlack.json");
  const std::string rotation = "\"Rotation\": 0.0";
  ASSERT_NE(start.find(rotation), std::string::npos);
  start.replace(start.find(rotation), rotation.size(), "\"Rotation\": \"level\"");
  dir.WriteFile("Data/StartToBlack.json", start);

  ProgramRun game(dir.Path(), {"ALSOFT_DRIVERS=null"});
  const unsigned long window = display.WaitForWindow(game.Pid(), "Tovelune", WaitMs);
  ASSERT_NE(window, 0u) << game.Err();
  ASSERT_TRUE(PressF12UntilPast(display, window, game, 0)) << game.Err();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  display.RequestClose(window);
  ASSERT_TRUE(game.Wait(WaitMs)) << "the game did not quit after its close button";
  EXPECT_EQ(game.ExitCode(), 0) << game.Err();
  EXPECT_NE(game.Err().find("\"Rotation\""), std::string::npos) << "the data error\n" << game.Err();

  const std::string reports = game.StateHome() + "/tovelune/reports/";
  const std::string f12 = ReportPath(game.Err());
  ASSERT_EQ(f12.rfind(reports, 0), 0u) << game.Err();
  EXPECT_NE(f12.find("-f12.rec"), std::string::npos) << f12;
  const std::string atQuit = ReportPath(game.Err().substr(game.Err().find(f12) + f12.size()));
  EXPECT_NE(atQuit.find("-error.rec"), std::string::npos) << game.Err();
  ExpectReplaysToItsEnd(f12, dir.Path());
  ExpectReplaysToItsEnd(atQuit, dir.Path());
  InputRecording early, late;
  std::string error;
  ASSERT_TRUE(InputRecording::Load(f12, early, error)) << error;
  ASSERT_TRUE(InputRecording::Load(atQuit, late, error)) << error;
  EXPECT_EQ(early.Checkpoints.back().Step, early.EndStep) << "F12's own moment is checked";
  EXPECT_LT(early.EndStep, late.EndStep) << "the game went on after F12";
}

// A crash signal (here sent from outside, as a fault would raise it) writes the report from the
// signal handler, with the checkpoints so far; the program still ends by that signal.
TEST(BlackBox, ACrashLeavesAReportThatReplaysToItsEnd) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  Testing::X11Display display;
  ASSERT_TRUE(display.IsOpen());
  const std::string root = Testing::RepoRoot();
  for (int signal : {SIGSEGV, SIGABRT}) {
    ProgramRun game(root, {"ALSOFT_DRIVERS=null"});
    const unsigned long window = display.WaitForWindow(game.Pid(), "Tovelune", WaitMs);
    ASSERT_NE(window, 0u) << game.Err();
    ASSERT_TRUE(PressF12UntilPast(display, window, game, InputRecording::CheckpointSteps)) << game.Err();
    game.Signal(signal);
    ASSERT_TRUE(game.Wait(WaitMs));
    EXPECT_EQ(game.EndSignal(), signal) << game.Err();
    const std::string path = ReportPath(game.Err(), "); report written to '");
    ASSERT_EQ(path.rfind(game.StateHome() + "/tovelune/reports/tovelune-", 0), 0u) << game.Err();
    EXPECT_NE(game.Err().find(std::string("crashed (SIG") + sigabbrev_np(signal) + ")"), std::string::npos)
        << game.Err();
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    ExpectReplaysToItsEnd(path, root);
  }
}

// Once its memory is full the box notes nothing more: what it holds still reads and plays, to the
// step where it filled up.
TEST(BlackBox, AFullBoxStopsNotingAndItsReportStillPlays) {
  ScriptedInputSource live;
  constexpr std::size_t SmallBox = 2000;  // bytes: some tens of lines
  BlackBox box(live, SmallBox);
  std::int64_t steps = 0;
  {
    std::srand(1);  // as a fresh program, and as the replay below
    Testing::EngineHarness harness;
    SetInputSource(&box);
    harness.Init();
    box.AttachTo(harness.GetEngine());
    for (; steps < 1000 && !box.Full(); ++steps) {
      live.SetCursor(static_cast<double>(steps % 7), 540.0);  // a line in most steps
      live.AdvanceMs(10);
      harness.GetEngine().Update();
      box.EndStep();
    }
    SetInputSource(nullptr);
  }
  ASSERT_TRUE(box.Full());
  EXPECT_EQ(box.StepsNoted(), steps - 1) << "the step that did not fit is not noted";
  EXPECT_LE(box.Text().size(), SmallBox + 200);
  InputRecording report;
  std::string error;
  ASSERT_TRUE(InputRecording::Parse(box.Text(), "box.rec", report, error)) << error << "\n" << box.Text();
  EXPECT_EQ(report.EndStep, box.StepsNoted());
  ASSERT_FALSE(report.Checkpoints.empty());

  std::srand(1);
  Testing::EngineHarness again;
  again.Init();
  InputPlayer player(report, again.Input);
  int met = 0;
  player.Play(again.GetEngine(), [&](std::int64_t) {
    if (const Checkpoint* checkpoint = player.TakeCheckpoint()) {
      EXPECT_EQ(GameStateHash(*again.Get<GameObjectManager>(), *again.Get<GameFlow>(), again.Get<HudState>()),
                checkpoint->Hash);
      ++met;
    }
    return true;
  });
  EXPECT_EQ(met, static_cast<int>(report.Checkpoints.size()));
}

// The box's report is of the format version its lines need: the one before the gamepad until a
// pad line is noted, the gamepad's from then on; either way it reads back with every pad line.
TEST(BlackBox, AReportTakesTheGamepadsVersionOnceItHoldsAPadLine) {
  ScriptedInputSource live;
  BlackBox box(live);
  Testing::EngineHarness harness;
  SetInputSource(&box);
  harness.Init();
  box.AttachTo(harness.GetEngine());
  auto step = [&](int n) {
    for (int i = 0; i < n; ++i) {
      live.AdvanceMs(10);
      harness.GetEngine().Update();
      box.EndStep();
    }
  };
  step(20);
  EXPECT_EQ(box.Text().rfind("tovelune-input-recording 2\n", 0), 0u) << box.Text();
  live.HoldPadButton(PadButtons::Start);
  live.SetPadAxis(PadAxes::LeftX, -0.5f);
  step(3);
  live.SetGamepad({});
  step(2);
  SetInputSource(nullptr);
  const std::string text = box.Text();
  EXPECT_EQ(text.rfind("tovelune-input-recording 3\n", 0), 0u) << text;
  EXPECT_NE(text.find("\npad 21 START -0.5 0 0 0 0 0\npad 24 none\nend 25\n"), std::string::npos) << text;
  InputRecording report;
  std::string error;
  ASSERT_TRUE(InputRecording::Parse(text, "box.rec", report, error)) << error << "\n" << text;
  EXPECT_TRUE(report.Steps.back().PadOnly);
}

}  // namespace
}  // namespace Nimb
