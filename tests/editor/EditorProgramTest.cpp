// The built game worked with xdotool on a display of its own: F1 shows the editor, a drag moves an
// object and "Save" writes the scene file.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "editor/EditorLayout.h"
#include "rendering/DrawingFixture.h"
#include "support/EngineHarness.h"
#include "support/PrivateDisplay.h"
#include "support/ProgramRun.h"
#include "support/WaitUntil.h"
#include "support/Screenshot.h"
#include "support/X11Window.h"

namespace Nimb {
namespace {

using Testing::Colour;
using Testing::Xdotool;
constexpr Colour Green{0, 255, 0};

// Red boxes on the start and splash scenes, a green one in the main menu (with two small boxes in
// its corners, so that its list holds three objects).
void WriteScenes(const Testing::ScopedWorkDir& dir) {
  dir.CopyFromRepo("Data/ErrorMessages.txt");
  Testing::WriteSheet(dir.Path() + "/Data/Red.png", 1, 1, 8, {{255, 0, 0}});
  Testing::WriteSheet(dir.Path() + "/Data/Green.png", 1, 1, 8, {{0, 255, 0}});
  dir.WriteFile("Data/Resources/SharedResources.json", R"({"SharedResources": {
    "Red": {"SourceName": "Red", "Texture": "./Data/Red.png"},
    "Green": {"SourceName": "Green", "Texture": "./Data/Green.png"}}})");
  const char* box = R"({"Name": "Box", "Transform": {"Translation": [0, 0], "Scale": [400, 400]},
    "Sprite": {"SpriteSource": "%s"}})";
  char red[256], green[256];
  std::snprintf(red, sizeof red, box, "Red");
  std::snprintf(green, sizeof green, box, "Green");
  for (const char* scene : {"StartToBlack", "VarholtLogo", "FmodLogo", "NimbLogo"})
    dir.WriteFile(std::string("Data/") + scene + ".json",
                  std::string(R"({"Scene": {"SceneName": ")") + scene + R"(", "Entities": [)" + red + "]}}");
  dir.WriteFile("Data/MainMenu.json", std::string(R"({"Scene": {"SceneName": "MainMenu", "Entities": [)") +
                                          green +
                                          R"(,
    {"Name": "Left", "Transform": {"Translation": [-1500, -800], "Scale": [10, 10]}, "Sprite": {"SpriteSource": "Red"}},
    {"Name": "Right", "Transform": {"Translation": [1500, -800], "Scale": [10, 10]}, "Sprite": {"SpriteSource": "Red"}}
  ]}})");
}

TEST(EditorProgram, F1ShowsTheWindowsADragMovesAnObjectAndSaveWritesTheScene) {
  // An X server of the test's own, so that no other test's window takes the pointer or the keys.
  Testing::PrivateDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "Xvfb could not be started";
  if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
  Testing::ScopedWorkDir dir;
  WriteScenes(dir);
  const std::string scene = dir.Path() + "/Data/MainMenu.json";
  const std::string original = Testing::ReadFileText(scene);
  Testing::X11Display x11;
  Testing::ProgramRun program(dir.Path());
  const unsigned long window = x11.WaitForWindow(program.Pid(), "Tovelune", 20000);
  ASSERT_NE(window, 0u) << program.Err();
  auto at = [&](int x, int y) { return Testing::CaptureScreen().At(x, y); };
  auto near = [](Colour a, Colour b) { return Testing::ColourDistance(a, b) <= Testing::ColourTolerance; };
  // Space skips the splash screens; the main menu shows the green box.
  Xdotool("mousemove 960 540");
  ASSERT_TRUE(Testing::WaitUntil(
      [&] {
        Xdotool("keydown space sleep 0.05 keyup space");
        return near(at(960, 540), Green);
      },
      60000));
  // Where the list's title bar will be, once the menu has settled (the machine may be slow).
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const Colour titleBefore = at(40, 20);

  Xdotool("keydown F1 sleep 0.05 keyup F1");
  ASSERT_TRUE(
      Testing::WaitUntil([&] { return Testing::ColourDistance(at(40, 20), titleBefore) > 20; }, 20000));
  Testing::SaveScreenshot(Testing::CaptureScreen(), "EditorProgram.F1ShowsTheWindows");

  // The box spans 136 pixels either side of the centre; dragged 100 pixels to the right.
  ASSERT_TRUE(near(at(1150, 540), Testing::Teal));
  // The button is held until the moved box is drawn: a loaded machine's slow (sanitized) game may
  // step only a few times a second, and a drag it never saw held moves nothing.
  Xdotool("mousemove 960 540 sleep 0.3 mousedown 1 sleep 0.3");
  for (int x = 980; x <= 1060; x += 20) Xdotool("mousemove " + std::to_string(x) + " 540 sleep 0.1");
  const bool moved = Testing::WaitUntil(
      [&] { return near(at(1150, 540), Green) && near(at(900, 540), Testing::Teal); }, 20000);
  Xdotool("mouseup 1 sleep 0.1");
  ASSERT_TRUE(moved) << "the box did not move";
  Testing::SaveScreenshot(Testing::CaptureScreen(), "EditorProgram.Dragged");
  EXPECT_EQ(Testing::ReadFileText(scene), original);  // nothing is saved before "Save"

  const std::string save = std::to_string(static_cast<int>(Testing::SaveButtonAt.x)) + " " +
                           std::to_string(static_cast<int>(Testing::SaveButtonAt.y));
  Xdotool("mousemove " + save + " sleep 0.1 mousedown 1 sleep 0.1 mouseup 1");
  ASSERT_TRUE(Testing::WaitUntil([&] { return Testing::ReadFileText(scene) != original; }, 20000))
      << "nothing saved";
  const std::string saved = Testing::ReadFileText(scene);
  const auto name = saved.find("\"Name\":\"Box\"");
  ASSERT_NE(name, std::string::npos) << saved;
  const auto translation = saved.find("\"Translation\":[", name);  // the entity keeps its file's order
  ASSERT_NE(translation, std::string::npos) << saved;
  EXPECT_NE(saved.compare(translation, 21, "\"Translation\":[0.0,0.0"), 0) << saved;
  program.Signal(SIGTERM);
  EXPECT_TRUE(program.Wait(10000));
}

}  // namespace
}  // namespace Nimb
