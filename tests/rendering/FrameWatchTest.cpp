#include "rendering/FrameWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "DrawingFixture.h"
#include "editor/LevelEditor.h"
#include "engine/MainLoop.h"
#include "engine/Window.h"
#include "flow/GameFlow.h"
#include "objects/GameNames.h"
#include "platform/PlatformSettings.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"
#include "support/PrivateDisplay.h"
#include "support/ScreenPlaces.h"
#include "support/Screenshot.h"
#include "support/X11Window.h"

namespace Nimb {
namespace {

constexpr int ArrivalLimit = 3000;  // steps: a fade out and in
constexpr int PacedHz = 60;         // what Xvfb's monitor is taken to show
constexpr unsigned long Magenta = 0xFF00FF;

// The game's main menu in a window of a display of the test's own, run by a limited main loop as
// the game runs it (paced to 60 Hz, drawing only changed frames), in virtual time: the loop's
// sleeps move the scripted clock on.
class FrameWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.Ready()) GTEST_SKIP() << "Xvfb could not be started";
    harness = std::make_unique<Testing::EngineHarness>(/*headless=*/false);
    GetPlatformSettings().FrameLimit = true;
    harness->Init();
    manager = harness->Get<GameObjectManager>();
    flow = harness->Get<GameFlow>();
    editor = harness->Get<LevelEditor>();
    ASSERT_TRUE(manager && flow && editor);
    harness->Input.SetCursor(1500, 1000);  // over the picture, on no button
    harness->Step();
    flow->ChangeScene(Names::MainMenu);
    for (int i = 0; i < ArrivalLimit && !OnStillMenu(); ++i) harness->Step();
    ASSERT_TRUE(OnStillMenu());

    watch = std::make_unique<FrameWatch>(harness->GetEngine());
    watch->OverlayShown = [this] { return editor->Visible || editor->NoticeShown(); };
    loop = std::make_unique<MainLoop>(
        [this] {
          harness->GetEngine().Update();
          ++steps;
        },
        [this] {
          harness->Draw();
          ++draws;
        },
        [this](std::uint32_t ms) { harness->Input.AdvanceMs(ms); });
    loop->DrawOnlyChanges([this] { return watch->NextFrameDiffers(); });
    loop->Start();
    loop->PaceDrawsTo(PacedHz);
  }

  void TearDown() override {
    loop.reset();
    watch.reset();
    harness.reset();
    GetPlatformSettings().FrameLimit = false;
  }

  bool OnStillMenu() const { return manager->CurrentScene == Names::MainMenu && !flow->TransitionActive; }

  // Runs the loop for `n` steps, calling `before(step)` ahead of each; the frames drawn meanwhile.
  int DrawsOver(int n, const std::function<void(int)>& before = {}) {
    const int drawsBefore = draws;
    for (int step = 0; step < n; ++step) {
      if (before) before(step);
      const int stepsBefore = steps;
      while (steps == stepsBefore) loop->RunPass();
    }
    // The pass of the last step draws after it.
    return draws - drawsBefore;
  }

  Testing::PrivateDisplay display;
  std::unique_ptr<Testing::EngineHarness> harness;
  GameObjectManager* manager = nullptr;
  GameFlow* flow = nullptr;
  LevelEditor* editor = nullptr;
  std::unique_ptr<FrameWatch> watch;
  std::unique_ptr<MainLoop> loop;
  int steps = 0;
  int draws = 0;
};

// The frames drawn per 100 steps: none on a still menu, however long, and none for a pointer moving
// over it without touching a button; one for each change of a button's picture; every frame the
// pacing allows while something changes in every step (a fade) or the editor's overlay is shown;
// one after the window lost its picture, and one after the overlay is hidden again.
TEST_F(FrameWatchTest, AStillMenuIsDrawnOnceAndThenOnlyWhatChanges) {
  EXPECT_EQ(DrawsOver(100), 1) << "the first frame the loop sees";
  EXPECT_EQ(DrawsOver(300), 0) << "the menu stays as it is";

  const Testing::Point play = Testing::ButtonOnPage("Data", Names::MainMenu, "SetToLevel1");
  ASSERT_GE(play.x, 0);
  EXPECT_EQ(DrawsOver(100, [&](int step) { harness->Input.SetCursor(1500 + step, 1000 - step); }), 0)
      << "the pointer crossed the picture and no button";
  // On and off the Play button every ten steps: its hover picture comes and goes ten times.
  EXPECT_EQ(DrawsOver(100,
                      [&](int step) {
                        const bool over = (step / 10) % 2 == 0;
                        harness->Input.SetCursor(over ? play.x + step % 10 : 1500, over ? play.y : 1000);
                      }),
            10);
  EXPECT_EQ(DrawsOver(100), 0);

  Window::OnPictureLost();
  EXPECT_EQ(DrawsOver(100), 1) << "an expose, a resize or a restore";

  editor->Visible = true;
  EXPECT_EQ(DrawsOver(100), PacedHz) << "the editor's windows run a frame of their own each time";
  editor->Visible = false;
  EXPECT_EQ(DrawsOver(100), 1) << "the picture without them";

  flow->ChangeScene(Names::MainMenu);
  EXPECT_EQ(DrawsOver(100), PacedHz) << "the fade changes in every step";
  EXPECT_TRUE(flow->TransitionActive) << "the fade was over within the 100 steps";
}

// The largest difference of one channel between two pictures of the same size, or 256 when their
// sizes differ.
int LargestDifference(const Testing::Image& a, const Testing::Image& b) {
  if (a.Width != b.Width || a.Height != b.Height || a.Empty()) return 256;
  int largest = 0;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x)
      largest = std::max(largest, Testing::ColourDistance(a.At(x, y), b.At(x, y)));
  return largest;
}

// What the window shows (read from the X server) after hundreds of frames left out is the picture a
// frame drawn now gives; so it is after another window passed over it, once the loop has run a step.
TEST_F(FrameWatchTest, TheWindowShowsTheMenuAfterSkippedFramesAndAfterAnExpose) {
  DrawsOver(300);
  const unsigned long window = Testing::OwnGameWindow();
  ASSERT_NE(window, 0u);
  const Testing::Image afterSkipped = Testing::CaptureWindow(window);
  harness->Draw();  // what the menu looks like now, drawn outside the loop
  const Testing::Image now = Testing::CapturePresentedFrame();
  Testing::SaveScreenshot(afterSkipped, "FrameWatch.AfterSkippedFrames");
  ASSERT_EQ(now.Width, 1920);
  EXPECT_LE(LargestDifference(afterSkipped, now), Testing::ColourTolerance);

  Testing::X11Display x11;
  ASSERT_TRUE(x11.IsOpen());
  x11.CoverAndUncover(window, Magenta);
  const Testing::Image uncovered = Testing::CaptureWindow(window);
  ASSERT_FALSE(uncovered.Empty());
  EXPECT_EQ(uncovered.At(960, 540), (Testing::Colour{255, 0, 0xFF})) << "the window kept its picture";

  // The expose reaches the game's connection to the server in its own time.
  int drawn = 0;
  for (int attempt = 0; attempt < 200 && drawn == 0; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    drawn = DrawsOver(1);
  }
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(DrawsOver(100), 0) << "one frame repairs it";
  const Testing::Image repaired = Testing::CaptureWindow(window);
  Testing::SaveScreenshot(repaired, "FrameWatch.AfterAnExpose");
  EXPECT_LE(LargestDifference(repaired, now), Testing::ColourTolerance);
}

}  // namespace
}  // namespace Nimb
