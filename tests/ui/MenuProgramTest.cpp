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

// Mean difference of the channels of two pictures in the square of half size `half` around `at`.
double Difference(const Image& a, const Image& b, Point at, int half = 30) {
  double sum = 0.0;
  int count = 0;
  for (int y = at.y - half; y <= at.y + half; ++y)
    for (int x = at.x - half; x <= at.x + half; ++x) {
      const Testing::Colour p = a.At(x, y), q = b.At(x, y);
      sum += std::abs(p.R - q.R) + std::abs(p.G - q.G) + std::abs(p.B - q.B);
      count += 3;
    }
  return count ? sum / count : 0.0;
}

// A region counts as changed (a page drawn over it) above this mean difference, and as unchanged
// below the other: the menus are still pictures.
constexpr double ChangedAbove = 12.0;
constexpr double UnchangedBelow = 3.0;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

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
  Point InWindow(Point picture) { return InWindow(picture, x11.Geometry(window)); }
  void MoveTo(Point picture) {
    const Point at = InWindow(picture);
    Xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(at.x) + " " +
            std::to_string(at.y));
    Pause(150);
  }
  // Pointer out of the way, so that no button shows its hover picture.
  void MoveAway() { MoveTo({1900, 1070}); }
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
  // The window's picture with the pointer out of the way, scaled back to picture pixels.
  Image Look() {
    MoveAway();
    Pause(250);
    return InPicture(Testing::CaptureWindow(window));
  }
  Image InPicture(const Image& shot) const {
    if (shot.Width == 1920 && shot.Height == 1080) return shot;
    const Testing::WindowGeometry size{0, 0, shot.Width, shot.Height};
    Image picture;
    picture.Width = 1920;
    picture.Height = 1080;
    picture.Rgba.resize(1920u * 1080u * 4u);
    for (int y = 0; y < 1080; ++y)
      for (int x = 0; x < 1920; ++x) {
        const Point at = InWindow({x, y}, size);
        const Testing::Colour c = shot.At(at.x, at.y);
        std::uint8_t* p = &picture.Rgba[(static_cast<size_t>(y) * 1920 + x) * 4];
        p[0] = static_cast<std::uint8_t>(c.R), p[1] = static_cast<std::uint8_t>(c.G);
        p[2] = static_cast<std::uint8_t>(c.B), p[3] = 255;
      }
    return picture;
  }
  // Skips the splash screens with space until the main menu answers the pointer: its first button
  // shows another picture under the pointer than without it.
  bool ReachMainMenu() {
    const Point play = ButtonOf("MainMenu", "SetToLevel1");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (std::chrono::steady_clock::now() < deadline) {
      Key("space");
      const Image idle = Look();
      MoveTo(play);
      Pause(200);
      const Image hovered = InPicture(Testing::CaptureWindow(window));
      const Image idleAgain = Look();
      // A still picture that changes only under the pointer: a fade changes the whole picture.
      const Point elsewhere{960, 540};
      const bool still = Difference(idle, idleAgain, play, 20) < UnchangedBelow &&
                         Difference(idle, hovered, elsewhere, 200) < UnchangedBelow &&
                         Difference(idleAgain, hovered, elsewhere, 200) < UnchangedBelow;
      if (still && Difference(idle, hovered, play, 20) > ChangedAbove &&
          Difference(idleAgain, hovered, play, 20) > ChangedAbove) {
        menu = idleAgain;
        return true;
      }
    }
    return false;
  }
  bool Ends(int timeoutMs) { return program->Wait(timeoutMs); }

  Testing::PrivateDisplay display;  // first: the display outlives the program
  Testing::X11Display x11;
  std::unique_ptr<Testing::ProgramRun> program;
  unsigned long window = 0;
  Image menu;  // the main menu as it shows with no page open
};

TEST_F(MenuProgramTest, BootsToTheMainMenuAndQuitsFromItWithTheShutdownLines) {
  ASSERT_TRUE(ReachMainMenu()) << program->Err();
  Testing::SaveScreenshot(menu, "MenuProgram.MainMenu");
  Click(ButtonOf("MainMenu", "TryToQuit"));
  const Point yes = ButtonOf("Quitting", "CloseGame");
  const Image asking = Look();
  Testing::SaveScreenshot(asking, "MenuProgram.QuitConfirmation");
  EXPECT_GT(Difference(menu, asking, yes), ChangedAbove) << "the quit confirmation is not shown";
  Click(yes);
  ASSERT_TRUE(Ends(20000)) << "the game did not quit through \"Yes\"";
  EXPECT_EQ(program->ExitCode(), 0) << program->Err();
  EXPECT_EQ(program->Out(), std::string(MessageFileLines) + ShutdownLines);
}

TEST_F(MenuProgramTest, OpensAndClosesThePagesPausesAndResumesAndAsksBeforeClosingWhilePaused) {
  ASSERT_TRUE(ReachMainMenu()) << program->Err();
  const Point back = ButtonOf("Options", "CloseOptions");
  Click(ButtonOf("MainMenu", "OpenOptions"));
  const Image options = Look();
  Testing::SaveScreenshot(options, "MenuProgram.Options");
  EXPECT_GT(Difference(menu, options, back), ChangedAbove) << "the options page is not shown";
  Click(back);
  const Image afterBack = Look();
  Testing::SaveScreenshot(afterBack, "MenuProgram.AfterBack");
  EXPECT_LT(Difference(menu, afterBack, back), UnchangedBelow) << "the options page did not close";

  const Point howToPlayBack = ButtonOf("HowToPlay", "CloseHowToPlay");
  Click(ButtonOf("MainMenu", "OpenHowToPlay"));
  const Image howToPlay = Look();
  Testing::SaveScreenshot(howToPlay, "MenuProgram.HowToPlay");
  EXPECT_GT(Difference(menu, howToPlay, howToPlayBack), ChangedAbove) << "the how-to-play page is not shown";
  Click(howToPlayBack);
  EXPECT_LT(Difference(menu, Look(), howToPlayBack), UnchangedBelow) << "the how-to-play page did not close";

  const Point resume = ButtonOf("PauseMenu", "ResumeGame");
  Key("Escape");
  const Image paused = Look();
  Testing::SaveScreenshot(paused, "MenuProgram.Paused");
  EXPECT_GT(Difference(menu, paused, resume), ChangedAbove) << "escape did not open the pause menu";
  Key("Escape");
  EXPECT_LT(Difference(menu, Look(), resume), UnchangedBelow) << "escape did not close the pause menu";
  Key("Escape");
  Click(resume);
  EXPECT_LT(Difference(menu, Look(), resume), UnchangedBelow) << "\"Resume\" did not close the pause menu";

  // Closing the window while paused asks first; "No" goes back to the pause menu.
  Key("Escape");
  x11.RequestClose(window);
  EXPECT_FALSE(Ends(1000)) << "the game quit while paused";
  const Point yes = ButtonOf("Quitting", "CloseGame");
  const Image asking = Look();
  Testing::SaveScreenshot(asking, "MenuProgram.QuitWhilePaused");
  EXPECT_GT(Difference(paused, asking, yes), ChangedAbove) << "the quit confirmation is not shown";
  Click(ButtonOf("Quitting", "DoNotQuit"));
  EXPECT_LT(Difference(paused, Look(), yes), UnchangedBelow) << "\"No\" did not close the quit confirmation";
  // Not paused, the close button quits.
  Key("Escape");
  x11.RequestClose(window);
  ASSERT_TRUE(Ends(20000)) << "the game did not quit through its close button";
  EXPECT_EQ(program->ExitCode(), 0) << program->Err();
}

// After "ToggleWindow" a window manager keeps the window on the screen, smaller than the picture,
// which is then letterboxed. The pointer still hits the button under it.
TEST_F(MenuProgramTest, AButtonClickedInTheSmallerWindowAfterToggleWindowIsHit) {
  ASSERT_TRUE(ReachMainMenu()) << program->Err();
  Click(ButtonOf("MainMenu", "OpenOptions"));
  Click(ButtonOf("Options", "ToggleWindow"));
  Pause(500);
  // What a window manager does to a window that does not fit: here it is done by hand, as the
  // test display has none. 1600 × 720 gives bars left and right.
  Xdotool("windowsize " + std::to_string(window) + " 1600 720");
  Pause(700);
  const Testing::WindowGeometry geometry = x11.Geometry(window);
  ASSERT_EQ(geometry.width, 1600);
  ASSERT_EQ(geometry.height, 720);
  const Point back = ButtonOf("Options", "CloseOptions");
  const Image options = Look();
  Testing::SaveScreenshot(Testing::CaptureWindow(window), "MenuProgram.WindowedOptions");
  Click(back);
  const Image closed = Look();
  Testing::SaveScreenshot(Testing::CaptureWindow(window), "MenuProgram.WindowedMenu");
  EXPECT_GT(Difference(options, closed, back), ChangedAbove) << "the click in the window missed \"Back\"";
  // What is left is the menu, as at full screen (scaled, so less exactly).
  EXPECT_LT(Difference(menu, closed, back), 3 * UnchangedBelow);
  x11.RequestClose(window);
  ASSERT_TRUE(Ends(20000));
  EXPECT_EQ(program->ExitCode(), 0) << program->Err();
}

}  // namespace
}  // namespace Nimb
