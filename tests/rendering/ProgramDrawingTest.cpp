// The built game on a display of its own, as a player sees it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "DrawingFixture.h"
#include "support/EngineHarness.h"
#include "support/PrivateDisplay.h"
#include "support/ProgramRun.h"
#include "support/Screenshot.h"
#include "support/WaitUntil.h"
#include "support/X11Window.h"

namespace Nimb {
namespace {

using Testing::Colour;

// The game starts at its own pace, which is slow in the sanitizer build on a busy machine.
constexpr int StartTimeoutMs = 120000;

constexpr Colour Red{255, 0, 0};

// Points of the window and the colour each must show: the four corners teal, the box (400 world
// units around the centre: ±136 pixels across, ±128 down, the locked camera's view) red, and teal
// just outside it.
struct Expected {
  int x, y;
  Colour colour;
};
constexpr Expected StartScenePicture[] = {
    {5, 5, Testing::Teal},
    {1914, 5, Testing::Teal},
    {5, 1074, Testing::Teal},
    {1914, 1074, Testing::Teal},
    {960, 540, Red},
    {960 + 130, 540 + 120, Red},
    {960 + 145, 540, Testing::Teal},
    {960, 540 - 135, Testing::Teal},
};

bool ShowsStartScenePicture(const Testing::Image& shot) {
  if (shot.Width != 1920 || shot.Height != 1080) return false;
  for (const Expected& point : StartScenePicture)
    if (Testing::ColourDistance(shot.At(point.x, point.y), point.colour) > Testing::ColourTolerance)
      return false;
  return true;
}

// A working folder with the start scene holding one red sprite at the centre of the view.
// The game flow leaves the start scene at once (without a fade: the folder has no fade picture),
// so the scenes it goes on to show the same sprite, and the picture does not depend on how far
// the flow has got when the screenshot is taken.
void WriteOneSpriteScene(const Testing::ScopedWorkDir& dir) {
  dir.CopyFromRepo("Data/ErrorMessages.txt");
  Testing::WriteSheet(dir.Path() + "/Data/Red.png", 1, 1, 8, {{255, 0, 0}});
  dir.WriteFile("Data/Resources/SharedResources.json",
                R"({"SharedResources": {"Red": {"SourceName": "Red", "Texture": "./Data/Red.png"}}})");
  for (const char* scene : {"StartToBlack", "VarholtLogo", "FmodLogo", "NimbLogo", "MainMenu"})
    dir.WriteFile(std::string("Data/") + scene + ".json", std::string(R"({"Scene": {"SceneName": ")") +
                                                              scene +
                                                              R"(", "Entities": [
    {"Name": "Box", "Transform": {"Translation": [0, 0], "Scale": [400, 400]}, "Sprite": {"SpriteSource": "Red"}}
  ]}})");
}

// On a display of its own: on the shared test display another test's window may cover the game's
// between raising it and reading the screen.
TEST(ProgramDrawing, ShowsTheStartSceneSpriteOnTheTealBackground) {
  Testing::PrivateDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "Xvfb could not be started";
  Testing::ScopedWorkDir dir;
  WriteOneSpriteScene(dir);
  Testing::X11Display x11;
  Testing::ProgramRun program(dir.Path(), {"DISPLAY=" + display.Name()});
  const unsigned long window = x11.WaitForWindow(program.Pid(), "Tovelune", StartTimeoutMs);
  ASSERT_NE(window, 0u) << program.Err();
  // Until the first frame is presented, the window shows what the server put there; a picture
  // read before then, or while the window is still being made full-screen, is not the game's.
  Testing::Image shot;
  Testing::WaitUntil(
      [&] {
        shot = Testing::CaptureWindow(window);
        return ShowsStartScenePicture(shot) || program.Wait(0);
      },
      StartTimeoutMs);
  Testing::SaveScreenshot(shot, "ProgramDrawing.StartSceneSprite");
  ASSERT_EQ(shot.Width, 1920);
  ASSERT_EQ(shot.Height, 1080);
  for (const Expected& point : StartScenePicture)
    EXPECT_COLOUR_NEAR(shot.At(point.x, point.y), point.colour) << point.x << "," << point.y;
}

}  // namespace
}  // namespace Nimb
