// The built game on a display of its own, driven as a player drives it: keys and the mouse through
// the X server (xdotool), what it shows read back from the screen.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "support/EngineHarness.h"
#include "support/PrivateDisplay.h"
#include "support/ProgramRun.h"
#include "support/Screenshot.h"
#include "support/X11Window.h"

namespace Nimb {
namespace {

using Testing::Image;
using Testing::Xdotool;

constexpr const char* MessageFileLines =
    "the file 'ErrorMessages' opend sucsessfully\n"
    "the file 'ErrorMessages' closed sucsessfully\n";
constexpr const char* ShutdownLines =
    "The file 'trace.log' failed to open\n"
    "The file 'DebugSystems.log' failed to open\n";

// Half the view in world units at the menus' camera (zoom 5): 500 × 5 / (16/9) and 300 × 5 / (16/9).
constexpr double HalfViewX = 1406.25;
constexpr double HalfViewY = 843.75;

struct Point {
  int x = 0, y = 0;
};

// Where, in picture pixels, the shipped page `file` puts the button that runs `action`; (-1, -1)
// when it has none. Menu objects are screen-fixed: their UI_Offsets are their place on the screen.
Point ButtonOf(const std::string& file, const std::string& action) {
  rapidjson::Document page;
  page.Parse(Testing::ReadFileText(Testing::RepoRoot() + "/Data/" + file + ".json").c_str());
  if (!page.IsObject() || !page.HasMember("Scene") || !page["Scene"].HasMember("Entities")) return {-1, -1};
  for (const auto& entity : page["Scene"]["Entities"].GetArray()) {
    if (!entity.HasMember("Button") || !entity.HasMember("Transform")) continue;
    const auto& button = entity["Button"];
    if (!button.HasMember("Action") || button["Action"].GetString() != action) continue;
    const auto& offsets = entity["Transform"]["UI_Offsets"];
    return {static_cast<int>((offsets[0].GetDouble() / HalfViewX + 1.0) * 960.0),
            static_cast<int>((1.0 - offsets[1].GetDouble() / HalfViewY) * 540.0)};
  }
  return {-1, -1};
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

// Whether `done` comes true within `timeoutMs`, asked every 100 ms: the game answers at its own
// pace, which is slow in the sanitizer build on a busy machine.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 15000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    if (done()) return true;
    Pause(100);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

// The game, started on a display of its own and driven there.
class MenuProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.Ready()) GTEST_SKIP() << "Xvfb could not be started";
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
    program = std::make_unique<Testing::ProgramRun>(Testing::RepoRoot(),
                                                    std::vector<std::string>{"DISPLAY=" + display.Name()});
    window = x11.WaitForWindow(program->Pid(), "Tovelune", 20000);
    ASSERT_NE(window, 0u) << program->Err();
    Xdotool("windowfocus --sync " + std::to_string(window));
  }

  // Window pixels of a picture pixel: the picture fills the window, letterboxed when their shapes
  // differ.
  static Point InWindow(Point picture, const Testing::WindowGeometry& size) {
    const double scale = std::min(size.width / 1920.0, size.height / 1080.0);
    const double left = (size.width - 1920.0 * scale) / 2.0, top = (size.height - 1080.0 * scale) / 2.0;
    return {static_cast<int>(left + picture.x * scale), static_cast<int>(top + picture.y * scale)};
  }
  void MoveTo(Point picture) {
    const Point at = InWindow(picture, x11.Geometry(window));
    Xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(at.x) + " " +
            std::to_string(at.y));
    Pause(150);
  }
  void Click(Point picture) {
    MoveTo(picture);
    Xdotool("mousedown 1");
    Pause(150);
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
    const double scale = std::min(size.width / 1920.0, size.height / 1080.0);
    const Point centre = InWindow(at, size);
    const int reach = static_cast<int>(half * scale);
    return Testing::CaptureScreen(size.x + centre.x - reach, size.y + centre.y - reach, 2 * reach + 1,
                                  2 * reach + 1);
  }
  // The picture at `at` once it has stayed the same for a second and a half (at most 15 s).
  Image Settled(Point at) {
    Image last = At(at);
    int same = 0;
    WaitUntil(
        [&] {
          Pause(200);
          Image now = At(at);
          same = Difference(last, now) < 1.0 ? same + 1 : 0;
          last = std::move(now);
          return same >= 5;
        },
        15000);
    return last;
  }
  void Save(const std::string& name) { Testing::SaveScreenshot(Testing::CaptureWindow(window), name); }
  // Skips the splash screens with space until the main menu answers the pointer: its first button
  // shows another picture under the pointer than without it, while the rest stays still (a fade
  // changes everything).
  bool ReachMainMenu() {
    const Point play = ButtonOf("MainMenu", "SetToLevel1");
    const Point elsewhere{960, 540};
    const bool reached = WaitUntil(
        [&] {
          Key("space");
          Look();
          // The game may draw slowly: what it shows with the pointer away, once it has stopped changing.
          const Image idle = Settled(play), idleElsewhere = At(elsewhere, 200);
          MoveTo(play);
          if (!WaitUntil([&] { return Difference(idle, At(play)) > ChangedAbove; }, 10000)) return false;
          if (Difference(idleElsewhere, At(elsewhere, 200)) > UnchangedBelow) return false;  // a fade
          Look();
          return WaitUntil([&] { return Difference(idle, At(play)) < UnchangedBelow; }, 10000);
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
    return WaitUntil([&] { return Difference(before, At(at)) > ChangedAbove; });
  }
  bool Returns(const Image& before, Point at) {
    return WaitUntil([&] { return Difference(before, At(at)) < UnchangedBelow; });
  }
  bool Ends(int timeoutMs) { return program->Wait(timeoutMs); }

  Testing::PrivateDisplay display;  // first: the display outlives the program
  Testing::X11Display x11;
  std::unique_ptr<Testing::ProgramRun> program;
  unsigned long window = 0;
};

// One run of the game through everything a player does with the menus, so that only one game of
// these tests runs at a time: booting to the main menu, the pages, the pause, closing the window
// while paused, a click in a letterboxed window after "ToggleWindow", and quitting.
TEST_F(MenuProgramTest, APlayerUsesTheMenusWithTheMouseAndTheKeysAndQuits) {
  ASSERT_TRUE(ReachMainMenu()) << program->Err();
  Save("MenuProgram.MainMenu");
  Look();
  {
    SCOPED_TRACE("pages");
    ExpectPageOpensAndCloses(ButtonOf("MainMenu", "OpenOptions"), ButtonOf("Options", "CloseOptions"),
                             "Options");
    ExpectPageOpensAndCloses(ButtonOf("MainMenu", "OpenHowToPlay"), ButtonOf("HowToPlay", "CloseHowToPlay"),
                             "HowToPlay");
  }

  const Point resume = ButtonOf("PauseMenu", "ResumeGame");
  const Point yes = ButtonOf("Quitting", "CloseGame");
  const Image menu = At(resume);
  {
    SCOPED_TRACE("pause");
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
  {
    SCOPED_TRACE("closing the window while paused");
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
    ASSERT_TRUE(Returns(menu, resume)) << "escape did not close the pause menu";
  }
  {
    // After "ToggleWindow" the window is fitted to the screen (three quarters of it, centred),
    // and a resize by the player letterboxes the picture. The pointer still hits the button under it.
    SCOPED_TRACE("a click in the smaller window after ToggleWindow");
    Click(ButtonOf("MainMenu", "OpenOptions"));
    Click(ButtonOf("Options", "ToggleWindow"));
    ASSERT_TRUE(WaitUntil([&] {
      return x11.Geometry(window).x == 240 && x11.Geometry(window).width == 1440;
    })) << "the window did not leave full screen";
    // The player drags the window's corner (by hand here, as the test display has no window
    // manager): 1600 × 720 gives bars left and right.
    Xdotool("windowsize " + std::to_string(window) + " 1600 720");
    ASSERT_TRUE(
        WaitUntil([&] { return x11.Geometry(window).width == 1600 && x11.Geometry(window).height == 720; }));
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
    EXPECT_EQ(program->Out(), std::string(MessageFileLines) + ShutdownLines);
  }
}

}  // namespace
}  // namespace Nimb
