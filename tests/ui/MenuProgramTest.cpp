// The built game on a display of its own, driven as a player drives it: keys and the mouse through
// the X server (xdotool), what it shows read back from the screen. Each test runs one game: the
// first boots through the splash screens; the others start in a folder whose start scene leads
// straight to the main menu, and go on from there.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "support/EngineHarness.h"
#include "support/PrivateDisplay.h"
#include "support/ProgramRun.h"
#include "support/ScreenPlaces.h"
#include "support/Screenshot.h"
#include "support/WaitUntil.h"
#include "support/X11Window.h"

namespace Nimb {
namespace {

using Testing::Image;
using Testing::Point;
using Testing::Xdotool;

// Where the shipped page `page` puts the button that runs `action`.
Point ButtonOf(const std::string& page, const std::string& action) {
  return Testing::ButtonOnPage(Testing::RepoRoot() + "/Data", page, action);
}

// Mean difference of the channels of two pictures of the same size.
double Difference(const Image& a, const Image& b) {
  if (a.Width != b.Width || a.Height != b.Height || a.Empty()) return 255.0;
  double sum = 0.0;
  for (std::size_t i = 0; i < a.Rgba.size(); ++i)
    if (i % 4 != 3) sum += std::abs(static_cast<int>(a.Rgba[i]) - static_cast<int>(b.Rgba[i]));
  return sum / (a.Rgba.size() / 4 * 3);
}

// A region counts as changed (a page drawn over it) above this mean difference, and as unchanged
// below the other: the menus are still pictures.
constexpr double ChangedAbove = 12.0;
constexpr double UnchangedBelow = 3.0;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The game answers at its own pace, which is slow in the sanitizer build on a busy machine.
constexpr int AnswerTimeoutMs = 15000;
constexpr int HoldMs = 400;

// The game, started on a display of its own and driven there.
class MenuProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.Ready()) GTEST_SKIP() << "Xvfb could not be started";
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
  }
  // Starts the game in `workDir` and waits for its window.
  void Start(const std::string& workDir) {
    program =
        std::make_unique<Testing::ProgramRun>(workDir, std::vector<std::string>{"DISPLAY=" + display.Name()});
    window = x11.WaitForWindow(program->Pid(), "Tovelune", 20000);
    ASSERT_NE(window, 0u) << program->Err();
    Xdotool("windowfocus --sync " + std::to_string(window));
  }
  // Starts the game in a folder whose start scene leads straight to the main menu, waits for the
  // menu to answer the pointer and moves the pointer away.
  void StartAtMainMenu() {
    Testing::CopyDataStartingAtMainMenu(dir);
    Start(dir.Path());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ReachMainMenu()) << program->Err();
    Look();
  }

  // From the main menu into the first level, which then stands still at `at` (escape pauses only
  // in a level); what it shows there.
  Image StartInLevel(Point at) {
    StartAtMainMenu();
    if (HasFatalFailure()) return {};
    Click(ButtonOf("MainMenu", "SetToLevel1"));
    Look();
    const Image menu = At(at);
    EXPECT_TRUE(Changes(menu, at)) << "the level did not start";
    return Settled(at);
  }

  // Window pixels of a picture pixel.
  Point InWindow(Point picture) { return Testing::PictureFit(x11.Geometry(window)).InWindow(picture); }
  // Through a pixel beside the target: the window system drops a motion that ends exactly where it
  // last put the pointer itself (when the game gave the pointer back after a splash screen), and
  // the game then keeps the pointer where it was before; from beside, it is at worst 3 pixels off.
  void MoveTo(Point picture) {
    const Point at = InWindow(picture);
    for (int beside : {3, 0})
      Xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(at.x + beside) + " " +
              std::to_string(at.y + beside));
    Pause(150);
  }
  // The button is held longer than the game takes for a pass of steps and a draw on a busy
  // machine, so that the press and the release fall into different steps.
  void Click(Point picture) {
    MoveTo(picture);
    Xdotool("mousedown 1");
    Pause(HoldMs);
    Xdotool("mouseup 1");
    Pause(150);
  }
  void Key(const std::string& key) {
    Xdotool("key " + key);
    Pause(200);
  }
  // The pointer out of the way, so that no button shows its hover picture, and a moment for the
  // game to draw what it shows then.
  void Look() {
    MoveTo({1900, 1070});
    Pause(250);
  }
  // What the screen shows of the square of picture pixels of half size `half` around `at`
  // (in window pixels: smaller when the window is).
  Image At(Point at, int half = 30) {
    const Testing::WindowGeometry size = x11.Geometry(window);
    const Testing::PictureFit fit(size);
    const Point centre = fit.InWindow(at);
    const int reach = static_cast<int>(half * fit.Scale);
    return Testing::CaptureScreen(size.x + centre.x - reach, size.y + centre.y - reach, 2 * reach + 1,
                                  2 * reach + 1);
  }
  // The picture at `at` once it has stayed the same for a second and a half (at most 15 s).
  Image Settled(Point at) {
    Image last = At(at);
    int same = 0;
    Testing::WaitUntil(
        [&] {
          Pause(200);
          Image now = At(at);
          same = Difference(last, now) < 1.0 ? same + 1 : 0;
          last = std::move(now);
          return same >= 5;
        },
        AnswerTimeoutMs);
    return last;
  }
  void Save(const std::string& name) { Testing::SaveScreenshot(Testing::CaptureWindow(window), name); }
  // Presses space (which skips a splash screen) until the main menu answers the pointer: its first
  // button shows another picture under the pointer than without it, while the rest stays still (a
  // fade changes everything).
  bool ReachMainMenu() {
    const Point play = ButtonOf("MainMenu", "SetToLevel1");
    const Point elsewhere{960, 540};
    const bool reached = Testing::WaitUntil(
        [&] {
          Key("space");
          Look();
          // The game may draw slowly: what it shows with the pointer away, once it has stopped changing.
          const Image idle = Settled(play), idleElsewhere = At(elsewhere, 200);
          MoveTo(play);
          if (!Testing::WaitUntil([&] { return Difference(idle, At(play)) > ChangedAbove; }, 10000))
            return false;
          if (Difference(idleElsewhere, At(elsewhere, 200)) > UnchangedBelow) return false;  // a fade
          Look();
          return Testing::WaitUntil([&] { return Difference(idle, At(play)) < UnchangedBelow; }, 10000);
        },
        300000);
    if (!reached)
      Save("MenuProgram.NoMainMenu." +
           std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    return reached;
  }
  // Opens a page with one button and closes it with another: the picture where the closing button
  // sits changes, then shows what it showed before.
  void ExpectPageOpensAndCloses(Point open, Point close, const std::string& page) {
    const Image before = At(close);
    Click(open);
    Look();
    EXPECT_TRUE(Changes(before, close)) << page << " is not shown";
    Save("MenuProgram." + page);
    Click(close);
    Look();
    EXPECT_TRUE(Returns(before, close)) << page << " did not close";
  }
  // Whether the picture at `at` comes to differ from `before`, or to show it again.
  bool Changes(const Image& before, Point at) {
    return Testing::WaitUntil([&] { return Difference(before, At(at)) > ChangedAbove; }, AnswerTimeoutMs);
  }
  bool Returns(const Image& before, Point at) {
    return Testing::WaitUntil([&] { return Difference(before, At(at)) < UnchangedBelow; }, AnswerTimeoutMs);
  }
  bool Ends(int timeoutMs) { return program->Wait(timeoutMs); }

  Testing::PrivateDisplay display;  // first: the display outlives the program
  Testing::ScopedWorkDir dir;
  Testing::X11Display x11;
  std::unique_ptr<Testing::ProgramRun> program;
  unsigned long window = 0;
};

TEST_F(MenuProgramTest, SpaceSkipsTheSplashScreensToTheMainMenu) {
  Start(Testing::RepoRoot());
  if (HasFatalFailure()) return;
  ASSERT_TRUE(ReachMainMenu()) << program->Err();
  Save("MenuProgram.MainMenu");
}

TEST_F(MenuProgramTest, TheOptionsAndHowToPlayPagesOpenAndClose) {
  StartAtMainMenu();
  if (HasFatalFailure()) return;
  ExpectPageOpensAndCloses(ButtonOf("MainMenu", "OpenOptions"), ButtonOf("Options", "CloseOptions"),
                           "Options");
  ExpectPageOpensAndCloses(ButtonOf("MainMenu", "OpenHowToPlay"), ButtonOf("HowToPlay", "CloseHowToPlay"),
                           "HowToPlay");
}

// xdotool's key taps are instant: down and up reach the game between two of its steps.
TEST_F(MenuProgramTest, InstantKeyTapsMoveTheFocusAndPressTheFocusedButton) {
  StartAtMainMenu();
  if (HasFatalFailure()) return;
  const Point play = ButtonOf("MainMenu", "SetToLevel1"), options = ButtonOf("MainMenu", "OpenOptions");
  const Point back = ButtonOf("Options", "CloseOptions");
  const Image playIdle = At(play), optionsIdle = At(options), menuAtBack = At(back);
  Key("Tab");
  EXPECT_TRUE(Changes(playIdle, play)) << "the first tap of Tab did not focus \"Play\"";
  Key("Tab");
  EXPECT_TRUE(Changes(optionsIdle, options)) << "the second tap of Tab did not focus \"Options\"";
  EXPECT_TRUE(Returns(playIdle, play));
  Key("Return");
  EXPECT_TRUE(Changes(menuAtBack, back)) << "a tap of Enter did not open the Options page";
}

TEST_F(MenuProgramTest, EscapeOpensAndClosesThePauseMenuAndResumeClosesIt) {
  const Point resume = ButtonOf("PauseMenu", "ResumeGame");
  const Image menu = StartInLevel(resume);
  if (HasFailure()) return;
  Key("Escape");
  Look();
  ASSERT_TRUE(Changes(menu, resume)) << "escape did not open the pause menu";
  Save("MenuProgram.Paused");
  Key("Escape");
  Look();
  EXPECT_TRUE(Returns(menu, resume)) << "escape did not close the pause menu";
  Key("Escape");
  ASSERT_TRUE(Changes(menu, resume));
  Click(resume);
  Look();
  EXPECT_TRUE(Returns(menu, resume)) << "\"Resume\" did not close the pause menu";
}

TEST_F(MenuProgramTest, ClosingTheWindowWhilePausedAsksFirstAndNoGoesBackToThePause) {
  const Point resume = ButtonOf("PauseMenu", "ResumeGame");
  const Point yes = ButtonOf("Quitting", "CloseGame");
  const Image menu = StartInLevel(resume);
  if (HasFailure()) return;
  Key("Escape");
  ASSERT_TRUE(Changes(menu, resume));
  const Image paused = At(resume), pausedAtYes = At(yes);
  x11.RequestClose(window);
  EXPECT_FALSE(Ends(1000)) << "the game quit while paused";
  EXPECT_TRUE(Changes(pausedAtYes, yes)) << "the quit confirmation is not shown";
  Save("MenuProgram.QuitWhilePaused");
  Click(ButtonOf("Quitting", "DoNotQuit"));
  Look();
  EXPECT_TRUE(Returns(pausedAtYes, yes)) << "\"No\" did not close the quit confirmation";
  EXPECT_TRUE(Returns(paused, resume)) << "the pause menu is not back";
  Key("Escape");
  Look();
  EXPECT_TRUE(Returns(menu, resume)) << "escape did not close the pause menu";
}

// After "ToggleWindow" the window is fitted to the screen (three quarters of it, centred), and a
// resize by the player letterboxes the picture. The pointer still hits the button under it, and
// "Yes" on the quit confirmation ends the game with its fixed lines.
TEST_F(MenuProgramTest, AClickInTheLetterboxedWindowAfterToggleWindowHitsItsButtonAndYesQuits) {
  StartAtMainMenu();
  if (HasFatalFailure()) return;
  const Point yes = ButtonOf("Quitting", "CloseGame");
  {
    SCOPED_TRACE("a click in the smaller window after ToggleWindow");
    Click(ButtonOf("MainMenu", "OpenOptions"));
    Click(ButtonOf("Options", "ToggleWindow"));
    ASSERT_TRUE(Testing::WaitUntil(
        [&] { return x11.Geometry(window).x == 240 && x11.Geometry(window).width == 1440; }, AnswerTimeoutMs))
        << "the window did not leave full screen";
    // The player drags the window's corner (by hand here, as the test display has no window
    // manager): 1600 × 720 gives bars left and right.
    Xdotool("windowsize " + std::to_string(window) + " 1600 720");
    ASSERT_TRUE(Testing::WaitUntil(
        [&] { return x11.Geometry(window).width == 1600 && x11.Geometry(window).height == 720; },
        AnswerTimeoutMs));
    const Point back = ButtonOf("Options", "CloseOptions");
    Look();
    Pause(500);
    Save("MenuProgram.WindowedOptions");
    const Image open = At(back);
    Click(back);
    Look();
    EXPECT_TRUE(Changes(open, back)) << "the click in the window missed \"Back\"";
    Save("MenuProgram.WindowedMenu");
  }
  {
    SCOPED_TRACE("quitting from the menu");
    const Image windowedAtYes = At(yes);
    Click(ButtonOf("MainMenu", "TryToQuit"));
    Look();
    EXPECT_TRUE(Changes(windowedAtYes, yes)) << "the quit confirmation is not shown";
    Save("MenuProgram.QuitConfirmation");
    Click(yes);
    ASSERT_TRUE(Ends(20000)) << "the game did not quit through \"Yes\"";
    EXPECT_EQ(program->ExitCode(), 0) << program->Err();
    EXPECT_EQ(program->Out(), std::string(Testing::MessageFileLines) + Testing::ShutdownLines);
  }
}

}  // namespace
}  // namespace Nimb
