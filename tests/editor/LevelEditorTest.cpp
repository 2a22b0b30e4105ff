#include "editor/LevelEditor.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <filesystem>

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

}  // namespace
}  // namespace Nimb
