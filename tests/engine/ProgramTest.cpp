// The built game as a player meets it: started from the repository root on the test display.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/PlayerSettings.h"
#include "support/EngineHarness.h"
#include "support/PrivateDisplay.h"
#include "support/ProgramRun.h"
#include "support/X11Window.h"

namespace Nimb {
namespace {

using Testing::ProgramRun;
using Testing::X11Display;

using Testing::MessageFileLines;
using Testing::ShutdownLines;

TEST(Program, OpensOneFullScreenWindowAndQuitsThroughTheCloseButton) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  X11Display display;
  ASSERT_TRUE(display.IsOpen());
  ProgramRun program(Testing::RepoRoot());
  const unsigned long window = display.WaitForWindow(program.Pid(), "Tovelune", 20000);
  ASSERT_NE(window, 0u) << program.Err();
  EXPECT_EQ(display.CountWindows(program.Pid(), "Tovelune"), 1);
  const Testing::WindowGeometry geometry = display.Geometry(window);
  EXPECT_EQ(geometry.x, 0);
  EXPECT_EQ(geometry.y, 0);
  EXPECT_EQ(geometry.width, 1920);
  EXPECT_EQ(geometry.height, 1080);

  display.RequestClose(window);
  ASSERT_TRUE(program.Wait(20000)) << "the game did not quit after its close button";
  EXPECT_EQ(program.ExitCode(), 0) << program.Err();
  EXPECT_EQ(program.Out(), std::string(MessageFileLines) + ShutdownLines);
}

// Asked to stop by the system, the game ends as through its close button: a clean shutdown with
// its lines and status 0. Its status lines are on the pipe as soon as they are printed. The
// file-size signal does not kill it: a write past the limit must fail and be reported instead.
TEST(Program, StopSignalsEndItCleanlyTheFileSizeSignalDoesNotAndItsLinesAreNeverHeldBack) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  X11Display display;
  ASSERT_TRUE(display.IsOpen());
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    ProgramRun program(Testing::RepoRoot());
    ASSERT_NE(display.WaitForWindow(program.Pid(), "Tovelune", 20000), 0u) << program.Err();
    program.Signal(SIGXFSZ);
    EXPECT_FALSE(program.Wait(300)) << "killed by SIGXFSZ";  // also collects what is printed so far
    EXPECT_EQ(program.Out(), MessageFileLines);
    program.Signal(signal);
    ASSERT_TRUE(program.Wait(20000)) << "the game did not stop";
    EXPECT_EQ(program.ExitCode(), 0) << program.Err();
    EXPECT_EQ(program.Out(), std::string(MessageFileLines) + ShutdownLines);
    const std::string said = std::string("Tovelune: SIG") + sigabbrev_np(signal) +
                             " received; quitting as through the close button\n";
    EXPECT_NE(program.Err().find(said), std::string::npos) << program.Err();
  }
}

// `tovelune | head -1`: the reader of its status lines goes away. Writing to the closed pipe
// used to kill the game with SIGPIPE (status 141); the writes fail, the game plays on and ends
// as asked.
TEST(Program, PlaysOnAndEndsCleanlyWhenTheReaderOfItsOutputIsGone) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  X11Display display;
  ASSERT_TRUE(display.IsOpen());
  ProgramRun program(Testing::RepoRoot());
  program.CloseOut();
  ASSERT_NE(display.WaitForWindow(program.Pid(), "Tovelune", 20000), 0u) << program.Err();
  EXPECT_FALSE(program.Wait(1000)) << "ended after writing to the closed pipe: " << program.Err();
  program.Signal(SIGTERM);
  ASSERT_TRUE(program.Wait(20000)) << "the game did not stop";
  EXPECT_EQ(program.ExitCode(), 0) << "killed writing its last lines? " << program.Err();
}

// Data files that are FIFOs nobody writes to used to block the start in open(): they are
// reported as not regular files and skipped, and the game starts.
TEST(Program, StartsWhenDataFilesAreFifos) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  Testing::ScopedWorkDir dir;
  dir.CopyFromRepo("Data");
  for (const char* path : {"Data/UI.json", "Data/ErrorMessages.txt"}) {
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path, 0600), 0) << path;
  }
  X11Display display;
  ASSERT_TRUE(display.IsOpen());
  ProgramRun program(dir.Path());
  const unsigned long window = display.WaitForWindow(program.Pid(), "Tovelune", 20000);
  ASSERT_NE(window, 0u) << program.Err();
  display.RequestClose(window);
  ASSERT_TRUE(program.Wait(20000));
  EXPECT_EQ(program.ExitCode(), 0) << program.Err();
  EXPECT_EQ(program.Out(), std::string("the file 'ErrorMessages' failed to open\n"
                                       "the file 'ErrorMessages' could not be closed\n") +
                               ShutdownLines);
  EXPECT_NE(program.Err().find("./Data/ErrorMessages.txt: not a regular file"), std::string::npos)
      << program.Err();
  EXPECT_NE(program.Err().find("./Data/UI.json: not a regular file"), std::string::npos) << program.Err();
}

// The player's settings at the next start, on a small laptop's 1366 x 768 screen without a window
// manager: windowed as left, fitted to the screen the first time (both window buttons stay on
// it) and at its kept place after; a damaged file gives a message and full screen, and stays.
TEST(Program, StartsAsTheSettingsFileSaysAndLeavesADamagedOneAlone) {
  Testing::PrivateDisplay screen(1366, 768);  // first: the display outlives the program
  ASSERT_TRUE(screen.Ready());
  X11Display display;
  ASSERT_TRUE(display.IsOpen());
  Testing::ScopedWorkDir config;
  const std::string path = config.Path() + "/tovelune/settings.json";
  auto start = [&](const std::string& text, Testing::WindowGeometry& geometry, std::string& err) {
    if (!text.empty()) config.WriteFile("tovelune/settings.json", text);
    ProgramRun program(Testing::RepoRoot(), {"XDG_CONFIG_HOME=" + config.Path()});
    const unsigned long window = display.WaitForWindow(program.Pid(), "Tovelune", 20000);
    ASSERT_NE(window, 0u) << program.Err();
    program.Wait(500);  // settled
    geometry = display.Geometry(window);
    display.RequestClose(window);
    ASSERT_TRUE(program.Wait(20000));
    EXPECT_EQ(program.ExitCode(), 0) << program.Err();
    EXPECT_EQ(program.Out(), std::string(MessageFileLines) + ShutdownLines);
    err = program.Err();
  };
  Testing::WindowGeometry geometry;
  std::string err;
  start(R"({"Format": "Tovelune settings", "Version": 1, "MusicVolume": 0.5, "EffectsVolume": 1,
            "Mute": false, "Fullscreen": false, "Window": [0, 0, 0, 0]})",
        geometry, err);
  EXPECT_EQ(geometry.x, 171);
  EXPECT_EQ(geometry.y, 96);
  EXPECT_EQ(geometry.width, 1024);
  EXPECT_EQ(geometry.height, 576);
  PlayerSettings kept;
  std::string message;
  ASSERT_EQ(SettingsFile::Load(path, kept, message), SettingsFile::Outcome::Read) << message;
  EXPECT_EQ(kept.MusicVolume, 0.5f);
  EXPECT_FALSE(kept.Fullscreen);
  EXPECT_EQ(kept.WindowWidth, 1024);  // the fitted place is kept for the next start

  kept.WindowX = 300;
  kept.WindowY = 120;
  kept.WindowWidth = 800;
  kept.WindowHeight = 500;
  start(SettingsFile::Format(kept), geometry, err);
  EXPECT_EQ(geometry.x, 300);
  EXPECT_EQ(geometry.y, 120);
  EXPECT_EQ(geometry.width, 800);
  EXPECT_EQ(geometry.height, 500);

  const std::string damaged = R"({"Format": "Tovelune settings", "Version": 1, "Fullscreen": fals)";
  start(damaged, geometry, err);
  EXPECT_NE(err.find("Settings " + path + ": not valid JSON"), std::string::npos) << err;
  EXPECT_EQ(geometry.width, 1366);  // the default: full screen
  EXPECT_EQ(geometry.height, 768);
  EXPECT_EQ(Testing::ReadFileText(path), damaged);
}

// On a machine without a sound card (this one), through OpenAL Soft's ALSA output: the missing
// device is said once, and neither alsa-lib nor OpenAL Soft add their own lines.
TEST(Program, WithoutASoundCardSaysSoOnceAndNothingMore) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  X11Display display;
  ASSERT_TRUE(display.IsOpen());
  ProgramRun program(Testing::RepoRoot(), {"ALSOFT_DRIVERS=alsa"});
  const unsigned long window = display.WaitForWindow(program.Pid(), "Tovelune", 20000);
  ASSERT_NE(window, 0u) << program.Err();
  display.RequestClose(window);
  ASSERT_TRUE(program.Wait(20000));
  EXPECT_EQ(program.ExitCode(), 0) << program.Err();
  EXPECT_EQ(program.Out(), std::string(MessageFileLines) + ShutdownLines);
  const std::string& err = program.Err();
  const std::string said = "Audio: no sound device could be opened; playing into a silent output\n";
  if (err.find(said) == std::string::npos) GTEST_SKIP() << "this machine has a sound device";
  EXPECT_EQ(err.find(said), err.rfind(said)) << err;
  EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
  EXPECT_EQ(err.find("AL lib"), std::string::npos) << err;
}

TEST(Program, WithoutADisplaySaysSoAndExitsNonZero) {
  ProgramRun program(Testing::RepoRoot(), {"DISPLAY=", "WAYLAND_DISPLAY="});
  ASSERT_TRUE(program.Wait(20000));
  EXPECT_NE(program.ExitCode(), 0);
  EXPECT_NE(program.Err().find("GLFW could not be initialised"), std::string::npos) << program.Err();
}

}  // namespace
}  // namespace Nimb
