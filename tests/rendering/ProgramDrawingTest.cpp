// The built game on the test display, as a player sees it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "DrawingFixture.h"
#include "support/EngineHarness.h"
#include "support/ProgramRun.h"
#include "support/Screenshot.h"
#include "support/X11Window.h"

namespace Nimb {
namespace {

using Testing::Colour;

// Waits until the window shows `expected` at (x, y); the last picture taken.
Testing::Image WaitForColour(unsigned long window, int x, int y, Colour expected, int timeoutMs) {
  Testing::Image shot;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    shot = Testing::CaptureWindow(window);
    if (Testing::ColourDistance(shot.At(x, y), expected) <= Testing::ColourTolerance) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return shot;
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

TEST(ProgramDrawing, ShowsTheStartSceneSpriteOnTheTealBackground) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  Testing::ScopedWorkDir dir;
  WriteOneSpriteScene(dir);
  Testing::X11Display display;
  Testing::ProgramRun program(dir.Path());
  const unsigned long window = display.WaitForWindow(program.Pid(), "Tovelune", 20000);
  ASSERT_NE(window, 0u) << program.Err();
  // 400 world units around the centre: ±136 pixels across, ±128 down (the locked camera's view).
  const Testing::Image shot = WaitForColour(window, 960, 540, {255, 0, 0}, 10000);
  ASSERT_EQ(shot.Width, 1920);
  ASSERT_EQ(shot.Height, 1080);
  Testing::SaveScreenshot(shot, "ProgramDrawing.StartSceneSprite");
  for (auto [x, y] : {std::pair{5, 5}, {1914, 5}, {5, 1074}, {1914, 1074}})
    EXPECT_COLOUR_NEAR(shot.At(x, y), Testing::Teal) << x << "," << y;
  EXPECT_COLOUR_NEAR(shot.At(960, 540), (Colour{255, 0, 0}));
  EXPECT_COLOUR_NEAR(shot.At(960 + 130, 540 + 120), (Colour{255, 0, 0}));
  EXPECT_COLOUR_NEAR(shot.At(960 + 145, 540), Testing::Teal);
  EXPECT_COLOUR_NEAR(shot.At(960, 540 - 135), Testing::Teal);
}

}  // namespace
}  // namespace Nimb
