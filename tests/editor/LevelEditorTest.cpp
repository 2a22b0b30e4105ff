#include "editor/LevelEditor.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/Window.h"
#include "support/EngineHarness.h"
#include "support/Screenshot.h"

namespace Nimb {
namespace {

// A window that counts how often the editor draws it.
class CountingWindow : public IImGuiWindow {
 public:
  CountingWindow(LevelEditor& editor, int& inits, int& draws)
      : IImGuiWindow(editor), inits(inits), draws(draws) {}
  void Init() override { ++inits; }
  void Draw() override {
    ImGui::Begin("Counting");
    ImGui::Text("drawn");
    ImGui::End();
    ++draws;
  }
  std::int32_t GetWindowType() override { return 99; }

 private:
  int& inits;
  int& draws;
};

TEST(LevelEditor, HostsNothingInHeadlessRuns) {
  Testing::EngineHarness harness;
  harness.Init();
  harness.StepAndDraw(3);
  EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
  EXPECT_FALSE(harness.Get<LevelEditor>()->Visible);
  // The seven windows still exist, each answering its number of the window table.
  std::vector<std::int32_t> numbers;
  for (const auto& window : harness.Get<LevelEditor>()->Windows()) numbers.push_back(window->GetWindowType());
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{0, 1, 3, 2, 4, 5, 6}));  // list, menu, adder, FPS, ..., grid
}

TEST(LevelEditor, PresentsEveryFrameAndDrawsItsWindowsOnlyWhileVisible) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  Testing::ScopedWorkDir dir;
  int inits = 0, draws = 0;
  {
    Testing::EngineHarness harness(/*headless=*/false);
    auto* editor = harness.Get<LevelEditor>();
    editor->AddWindow(std::make_unique<CountingWindow>(*editor, inits, draws));
    harness.Init();
    ASSERT_NE(ImGui::GetCurrentContext(), nullptr);
    EXPECT_EQ(ImGui::GetIO().IniFilename, nullptr);
    EXPECT_EQ(inits, 1);

    // Not visible, every frame is still presented: the window shows the cleared scene. (Other
    // tests' windows may cover it for a moment; it is raised and drawn again until it shows.)
    Testing::Image hidden;
    for (int attempt = 0; attempt < 50; ++attempt) {
      harness.StepAndDraw(1);
      hidden = Testing::CaptureWindow(Testing::OwnGameWindow());
      if (Testing::ColourDistance(hidden.At(960, 540), {0, 128, 128}) <= 3) break;
    }
    EXPECT_LE(Testing::ColourDistance(hidden.At(960, 540), {0, 128, 128}), 3);
    EXPECT_EQ(draws, 0);

    editor->Visible = true;
    harness.StepAndDraw(2);
    EXPECT_EQ(draws, 2);
    const Testing::Image shown = Testing::CapturePresentedFrame();
    Testing::SaveScreenshot(shown, "LevelEditor.VisibleWindow");
    // ImGui's first window sits at (60, 60) by default: its title bar is not teal.
    EXPECT_GT(Testing::ColourDistance(shown.At(70, 65), {0, 128, 128}), 20);
  }
  EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);  // torn down with the editor
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/imgui.ini"));
}

// A notice (the black box's report path) shows over the game while the windows are hidden, as a
// light line on a dark box in the picture's top left corner, and is gone once its time is up.
TEST(LevelEditor, ShowsANoticeForAWhileWithoutItsWindows) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  Testing::ScopedWorkDir dir;
  Testing::EngineHarness harness(/*headless=*/false);
  harness.Init();
  auto* editor = harness.Get<LevelEditor>();
  const auto lightPixels = [](const Testing::Image& picture) {
    int light = 0;
    for (int y = 24; y < 60; ++y)
      for (int x = 24; x < 600; ++x)
        if (const Testing::Colour c = picture.At(x, y); c.R > 200 && c.G > 200 && c.B > 200) ++light;
    return light;
  };
  editor->ShowNotice("Report written to /tmp/tovelune-report.rec", 1.0);
  harness.StepAndDraw(1);
  const Testing::Image shown = Testing::CapturePresentedFrame();
  Testing::SaveScreenshot(shown, "LevelEditor.Notice");
  EXPECT_FALSE(editor->Visible);
  EXPECT_LT(Testing::ColourDistance(shown.At(18, 18), {0, 0, 0}), 60) << "the dark box";
  EXPECT_GT(lightPixels(shown), 100) << "the text";
  EXPECT_LE(Testing::ColourDistance(shown.At(960, 540), {0, 128, 128}), 3) << "the game under it";

  harness.Input.AdvanceMs(1000);
  harness.StepAndDraw(1);
  const Testing::Image later = Testing::CapturePresentedFrame();
  EXPECT_FALSE(editor->NoticeShown());
  EXPECT_LE(Testing::ColourDistance(later.At(18, 18), {0, 128, 128}), 3);
  EXPECT_EQ(lightPixels(later), 0);
}

TEST(LevelEditor, MapsThePointerThroughTheLetterboxIntoThePicture) {
  struct Case {
    GpuRect placement;
    int framebufferHeight;
    Vec2 pixel, expected;
  };
  const Case cases[] = {
      {{0, 0, 1920, 1080}, 1080, {700, 300}, {700, 300}},    // the design size
      {{0, 90, 960, 540}, 720, {0, 90}, {0, 0}},             // bars above and below
      {{0, 90, 960, 540}, 720, {480, 360}, {960, 540}},      //
      {{0, 90, 960, 540}, 720, {960, 45}, {1920, -90}},      // in the top bar: above the picture
      {{320, 0, 1920, 1080}, 1080, {320, 1080}, {0, 1080}},  // bars left and right
      {{320, 0, 1920, 1080}, 1080, {2240, 0}, {1920, 0}},    //
  };
  for (const Case& c : cases) {
    const Vec2 picture = LevelEditor::PictureFromFramebuffer(c.pixel, c.placement, c.framebufferHeight);
    EXPECT_FLOAT_EQ(picture.x, c.expected.x) << c.pixel.x << "," << c.pixel.y;
    EXPECT_FLOAT_EQ(picture.y, c.expected.y) << c.pixel.x << "," << c.pixel.y;
  }
}

TEST(LevelEditor, DrawsTheOverlayOnThePictureOfALetterboxedWindow) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  Testing::ScopedWorkDir dir;
  int inits = 0, draws = 0;
  Testing::EngineHarness harness(/*headless=*/false);
  auto* editor = harness.Get<LevelEditor>();
  editor->AddWindow(std::make_unique<CountingWindow>(*editor, inits, draws));
  harness.Init();
  editor->Visible = true;
  Window& window = *harness.Get<Window>();
  window.EnterWindowed();
  glfwSetWindowSize(GetWindowHandle(), 960, 720);  // 4:3: the picture is 960 × 540 with bars above and below
  Testing::Image shown;
  for (int attempt = 0; attempt < 100 && shown.Width != 960; ++attempt) {
    harness.StepAndDraw(1);
    shown = Testing::CapturePresentedFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  harness.StepAndDraw(2);
  shown = Testing::CapturePresentedFrame();
  Testing::SaveScreenshot(shown, "LevelEditor.LetterboxedOverlay");
  ASSERT_EQ(shown.Width, 960);
  ASSERT_EQ(shown.Height, 540);
  // ImGui's first window at (60, 60) of the picture is at half size: its title bar near (35, 32),
  // and the picture's far corner stays teal.
  EXPECT_GT(Testing::ColourDistance(shown.At(35, 32), {0, 128, 128}), 20);
  EXPECT_LE(Testing::ColourDistance(shown.At(950, 530), {0, 128, 128}), 3);
}

}  // namespace
}  // namespace Nimb
