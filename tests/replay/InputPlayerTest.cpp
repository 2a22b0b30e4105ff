// Recording and playing back: a run driven through the recorder, with keys, the mouse, the
// gamepad and the window's events, replays from its text to the same state; live window events never reach a
// replayed game.
#include "replay/InputPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/Keyboard.h"
#include "engine/Window.h"
#include "flow/GameFlow.h"
#include "replay/GameStateHash.h"
#include "replay/InputRecorder.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"
#include "support/ScreenPlaces.h"
#include "scenes/HudState.h"

namespace Nimb {
namespace {

constexpr int BootLimit = 3000;  // steps: the start picture and three skipped splash screens fit

std::uint64_t HashOf(Testing::EngineHarness& harness) {
  return GameStateHash(*harness.Get<GameObjectManager>(), *harness.Get<GameFlow>(), harness.Get<HudState>());
}

// A person at the keyboard, as the recorder meets them: a live source the test holds keys in,
// and events sent the way the window's callbacks send them.
class RecordedRun {
 public:
  RecordedRun() : recorder(live) {
    std::srand(1);
    SetInputSource(&recorder);
    harness.Init();
    manager = harness.Get<GameObjectManager>();
    flow = harness.Get<GameFlow>();
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      live.AdvanceMs(10);
      harness.GetEngine().Update();
      recorder.EndStep();
    }
  }
  // Space taps until the main menu is in and its fade has ended.
  void SkipToMainMenu() {
    for (int i = 0; i < BootLimit && (manager->CurrentScene != "MainMenu" || flow->TransitionActive); ++i) {
      if (i % 40 == 0) live.HoldKey(Keys::Space);
      Step();
      live.ReleaseKey(Keys::Space);
    }
    ASSERT_EQ(manager->CurrentScene, "MainMenu");
  }

  Testing::EngineHarness harness;
  ScriptedInputSource live;
  InputRecorder recorder;
  GameObjectManager* manager = nullptr;
  GameFlow* flow = nullptr;
};

// The text, read, replayed twice on fresh engines: each replay plays every step and ends in `hash`;
// `check` looks at its flow then.
void ExpectReplaysTwiceTo(const std::string& text, std::uint64_t hash,
                          const std::function<void(const GameFlow&)>& check) {
  InputRecording recording;
  std::string error;
  ASSERT_TRUE(InputRecording::Parse(text, "run.rec", recording, error)) << error;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    std::srand(1);
    Testing::EngineHarness harness;
    harness.Init();
    InputPlayer player(recording, harness.Input);
    EXPECT_EQ(player.Play(harness.GetEngine()), recording.EndStep);
    check(*harness.Get<GameFlow>());
    EXPECT_EQ(HashOf(harness), hash);
  }
}

TEST(InputPlayer, ARecordedRunWithKeysMouseAndWindowEventsReplaysToTheSameState) {
  std::string text;
  std::uint64_t recordedHash = 0;
  {
    RecordedRun run;
    run.SkipToMainMenu();
    run.live.SetCursor(1500.25, 200);  // over nothing
    run.live.HoldButton(0);
    run.Step(3);
    run.live.ReleaseButton(0);
    run.Step(5);
    // Into the first level: escape pauses only there.
    const Testing::Point play = Testing::ButtonOnPage("Data", "MainMenu", "SetToLevel1");
    run.live.SetCursor(play.x, play.y);
    run.live.HoldButton(0);
    run.Step(3);
    run.live.ReleaseButton(0);
    for (int i = 0; i < BootLimit && (run.manager->CurrentScene != "Level_1" || run.flow->TransitionActive);
         ++i)
      run.Step();
    ASSERT_EQ(run.manager->CurrentScene, "Level_1");
    Window::OnLiveEvent(InputEvent::EscapePressed);  // the pause menu opens
    run.Step();
    Window::OnLiveEvent(InputEvent::Minimized);
    Window::OnLiveEvent(InputEvent::Restored);
    run.Step(20);
    Window::OnLiveEvent(InputEvent::CloseButton);  // while paused: the quit confirmation
    run.Step(10);
    ASSERT_TRUE(run.flow->Paused);
    ASSERT_TRUE(run.flow->Quitting);
    ASSERT_FALSE(IsCloseRequested());
    recordedHash = HashOf(run.harness);
    text = run.recorder.Recording().Text();
  }
  EXPECT_NE(text.find(" PRESS-ESCAPE\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" MINIMIZE RESTORE\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" LEFT 1500.25 200\n"), std::string::npos) << text;

  ExpectReplaysTwiceTo(text, recordedHash, [](const GameFlow& flow) {
    EXPECT_TRUE(flow.Paused);
    EXPECT_TRUE(flow.Quitting);
  });
}

// Played with a pad alone (plugged in after the start, unplugged at the end): the recording holds
// its lines and replays to the same state.
TEST(InputPlayer, ARecordedPadRunReplaysToTheSameState) {
  std::string text;
  std::uint64_t recordedHash = 0;
  {
    RecordedRun run;
    run.Step(5);
    run.live.SetPadAxis(PadAxes::LeftTrigger, -1.0f);
    for (int i = 0; i < BootLimit && (run.manager->CurrentScene != "MainMenu" || run.flow->TransitionActive);
         ++i) {
      if (i % 40 == 0) run.live.HoldPadButton(PadButtons::South);  // south skips the splash screens
      run.Step();
      run.live.ReleasePadButton(PadButtons::South);
    }
    ASSERT_EQ(run.manager->CurrentScene, "MainMenu");
    run.Step();
    for (int button : {PadButtons::DpadDown, PadButtons::South}) {  // the first button: play
      run.live.HoldPadButton(button);
      run.Step(2);
      run.live.ReleasePadButton(button);
      run.Step(2);
    }
    for (int i = 0; i < BootLimit && (run.manager->CurrentScene != "Level_1" || run.flow->TransitionActive);
         ++i)
      run.Step();
    ASSERT_EQ(run.manager->CurrentScene, "Level_1");
    run.Step(100);
    for (float tilt : {0.2f, 0.6f, 0.93f, 1.0f, 0.4f, -0.8f}) {  // the stick, in and out of its dead zone
      run.live.SetPadAxis(PadAxes::LeftX, tilt);
      run.Step(15);
    }
    run.live.HoldPadButton(PadButtons::South);
    run.Step(12);
    run.live.ReleasePadButton(PadButtons::South);
    run.live.SetPadAxis(PadAxes::LeftX, 0.0f);
    run.Step(50);
    run.live.HoldPadButton(PadButtons::Start);
    run.Step(3);
    run.live.SetGamepad({});
    run.Step(10);
    ASSERT_TRUE(run.flow->Paused);
    recordedHash = HashOf(run.harness);
    text = run.recorder.Recording().Text();
  }
  EXPECT_EQ(text.rfind("tovelune-input-recording 3\n", 0), 0u) << text;
  EXPECT_NE(text.find("\npad 6 A 0 0 0 0 -1 0\npad 7 - 0 0 0 0 -1 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" 0.93 0 0 0 -1 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" none\n"), std::string::npos) << text;

  ExpectReplaysTwiceTo(text, recordedHash, [](const GameFlow& flow) { EXPECT_TRUE(flow.Paused); });
}

TEST(InputPlayer, TheCloseButtonWhilePlayingEndsTheReplayedGameAndAfterStepCanStopIt) {
  InputRecording recording;
  std::string error;
  ASSERT_TRUE(
      InputRecording::Parse("tovelune-input-recording 1\nwindow 1920 1080\n"
                            "1 - - 0 0\n"
                            "40 - - 0 0 CLOSE-BUTTON\n"
                            "end 100\n",
                            "close.rec", recording, error))
      << error;
  Testing::EngineHarness harness;
  harness.Init();
  InputPlayer player(recording, harness.Input);
  std::int64_t closedAt = 0;
  EXPECT_EQ(player.Play(harness.GetEngine(),
                        [&closedAt](std::int64_t step) {
                          if (IsCloseRequested() && closedAt == 0) closedAt = step;
                          return step < 60;
                        }),
            60);
  EXPECT_EQ(closedAt, 40);
  EXPECT_TRUE(IsWindowCloseFlagSet());
}

TEST(InputPlayer, LiveWindowEventsAreHeldBackFromAReplayedGame) {
  Testing::EngineHarness harness;
  harness.Init();
  auto* manager = harness.Get<GameObjectManager>();
  auto* flow = harness.Get<GameFlow>();
  manager->CurrentScene = "Level_1";
  EXPECT_FALSE(Window::OnLiveEvent(InputEvent::EscapePressed));
  EXPECT_FALSE(flow->Paused);
  EXPECT_FALSE(harness.Input.LiveCloseSeen());
  EXPECT_FALSE(Window::OnLiveEvent(InputEvent::CloseButton));
  EXPECT_FALSE(IsCloseRequested());
  EXPECT_TRUE(harness.Input.LiveCloseSeen()) << "a replay stops when its window is closed";
  Window::DeliverEvent(InputEvent::EscapePressed);  // what the player delivers does arrive
  EXPECT_TRUE(flow->Paused);
}

}  // namespace
}  // namespace Nimb
