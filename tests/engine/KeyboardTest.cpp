/*
 * Checks key queries, which poll the input source, and key events, which arrive through OnKey. A
 * query tells triggered, down and released apart by comparing the key's present state with what
 * queries saw in the step before; harness.Step moves on to the next step. Escape and F1 act on
 * events instead: escape pauses the game or runs a hook, and F1 runs the editor's hook. Capture
 * and hooks are static, so they are shared by all callers.
 */
#include "engine/Keyboard.h"

#include <gtest/gtest.h>

#include "flow/GameFlow.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

constexpr int KeyA = 65;
constexpr int KeyEscape = 256;

TEST(Keyboard, KeyIndexCoversTheTableAndNothingElse) {
  struct Case {
    int key;
    int bit;
  };
  // The table packs separate key ranges without gaps: 44 to 61 take bits 2 to 19, 65 to 93 bits 20
  // to 48, 256 to 269 bits 50 to 63 and 290 to 314 bits 64 to 88. The cases sit on the ends of the
  // ranges and just outside them, where an error by one would show; -1 means no bit.
  const Case cases[] = {{32, 0},   {39, 1},   {44, 2},   {61, 19},  {65, 20},  {93, 48}, {96, 49}, {256, 50},
                        {269, 63}, {290, 64}, {314, 88}, {0, -1},   {-1, -1},  {31, -1}, {40, -1}, {62, -1},
                        {94, -1},  {255, -1}, {270, -1}, {289, -1}, {315, -1}, {334, -1}};
  for (const Case& c : cases) EXPECT_EQ(KeyIndex(c.key), c.bit) << "key " << c.key;
}

TEST(Keyboard, HeldKeyIsTriggeredOnceDownThroughoutAndReleasedOnce) {
  Testing::EngineHarness harness;
  harness.Init();
  struct StepResult {
    bool down, triggered, released;
  };
  std::vector<StepResult> seen;
  for (int step = 0; step < 5; ++step) {
    // The key changes before the queries and the step ends after them, so a press at step 0 is
    // seen in step 0. Held through steps 0 to 2, it is triggered at 0 and released at 3.
    if (step == 0) harness.Input.HoldKey(KeyA);
    if (step == 3) harness.Input.ReleaseKey(KeyA);
    StepResult r{};
    r.triggered = Keyboard::IsKeyTriggered(KeyA);
    r.down = Keyboard::IsKeyDown(KeyA);
    r.released = Keyboard::IsKeyReleased(KeyA);
    seen.push_back(r);
    harness.Step();
  }
  const bool expectedDown[] = {true, true, true, false, false};
  const bool expectedTriggered[] = {true, false, false, false, false};
  const bool expectedReleased[] = {false, false, false, true, false};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(seen[i].down, expectedDown[i]) << "step " << i;
    EXPECT_EQ(seen[i].triggered, expectedTriggered[i]) << "step " << i;
    EXPECT_EQ(seen[i].released, expectedReleased[i]) << "step " << i;
  }
}

TEST(Keyboard, TwoQueriesInOneStepAgree) {
  Testing::EngineHarness harness;
  harness.Init();
  harness.Input.HoldKey(KeyA);
  EXPECT_TRUE(Keyboard::IsKeyTriggered(KeyA));
  // A query must not use up the press, or the second caller in a step would miss it.
  EXPECT_TRUE(Keyboard::IsKeyTriggered(KeyA));
}

TEST(Keyboard, AKeyNobodyQueriedCountsAsNotHeldInTheNextStep) {
  Testing::EngineHarness harness;
  harness.Init();
  harness.Input.HoldKey(KeyA);
  harness.Step();  // held, but no query saw it
  // The key has been held since the step before, yet it reads as newly pressed, because just
  // queried keys are remembered. Code that needs a true edge has to ask in every step.
  EXPECT_TRUE(Keyboard::IsKeyTriggered(KeyA));
  harness.Input.ReleaseKey(KeyA);
  harness.Step();
  harness.Step();  // released one step ago, but nobody asked in between
  // The release would have shown in the step before this one. Unasked there, the key was not
  // remembered as held, so there is no edge left to report.
  EXPECT_FALSE(Keyboard::IsKeyReleased(KeyA));
}

TEST(Keyboard, KeysOutsideTheTableAreNeverReported) {
  Testing::EngineHarness harness;
  harness.Init();
  for (int key : {0, -1, 334}) {
    // The input source does hold the key, so it is the missing table bit that keeps the answers
    // false.
    harness.Input.HoldKey(key);
    EXPECT_FALSE(Keyboard::IsKeyDown(key));
    EXPECT_FALSE(Keyboard::IsKeyTriggered(key));
    harness.Step();
    EXPECT_FALSE(Keyboard::IsKeyReleased(key));
  }
}

TEST(Keyboard, EscapePressTogglesThePauseAndRepeatsDoNot) {
  Testing::EngineHarness harness;
  harness.Init();
  auto* manager = harness.Get<GameObjectManager>();
  auto* flow = harness.Get<GameFlow>();
  manager->CurrentScene = "Level_1";  // escape pauses in a level
  constexpr int Press = 1, Repeat = 2, Release = 0;
  Keyboard::OnKey(KeyEscape, Press);
  EXPECT_TRUE(flow->Paused);
  // Neither the repeat, the release nor another key may toggle; the next real press does.
  Keyboard::OnKey(KeyEscape, Repeat);
  Keyboard::OnKey(KeyEscape, Release);
  Keyboard::OnKey(KeyA, Press);
  EXPECT_TRUE(flow->Paused);
  Keyboard::OnKey(KeyEscape, Press);
  EXPECT_FALSE(flow->Paused);
}

TEST(Keyboard, EscapeOnASplashScreenOrDuringAFadeDoesNothing) {
  Testing::EngineHarness harness;
  harness.Init();
  auto* manager = harness.Get<GameObjectManager>();
  auto* flow = harness.Get<GameFlow>();
  manager->CurrentScene = "FmodLogo";
  Keyboard::OnKey(KeyEscape, 1);
  EXPECT_FALSE(flow->Paused);
  manager->CurrentScene = "Level_1";
  // The scene would now allow a pause, so the running transition alone must hold it back.
  flow->TransitionActive = true;
  Keyboard::OnKey(KeyEscape, 1);
  EXPECT_FALSE(flow->Paused);
}

TEST(Keyboard, ACapturedKeyboardHoldsNoKeyAndAKeyHeldBeforeReadsReleased) {
  Testing::EngineHarness harness;
  harness.Init();
  harness.Input.HoldKey(KeyA);
  EXPECT_TRUE(Keyboard::IsKeyDown(KeyA));
  harness.Step();
  Keyboard::SetCaptured(true);
  // Capture makes the held key read as up, and the step before saw it down, which gives one
  // ordinary release.
  EXPECT_TRUE(Keyboard::IsKeyReleased(KeyA));  // no key stays stuck down
  EXPECT_FALSE(Keyboard::IsKeyDown(KeyA));
  harness.Step();
  EXPECT_FALSE(Keyboard::IsKeyTriggered(KeyA));
  EXPECT_FALSE(Keyboard::IsKeyReleased(KeyA));
  Keyboard::SetCaptured(false);
  // Still physically held, the key counts as pressed anew once the capture ends, since the last
  // step recorded it as up.
  EXPECT_TRUE(Keyboard::IsKeyTriggered(KeyA));
}

TEST(Keyboard, F1PressesRunTheEditorHookAndACapturedEscapeDoesNotPause) {
  Testing::EngineHarness harness;
  int toggles = 0, escapes = 0;
  Keyboard::SetEditorHook([&] { ++toggles; });
  Keyboard::SetEscapeHook([&] { ++escapes; });
  Keyboard::OnKey(Keys::F1, 1);  // press
  Keyboard::OnKey(Keys::F1, 2);  // repeat
  Keyboard::OnKey(Keys::F1, 0);  // release
  Keyboard::OnKey(Keys::Escape, 1);
  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(escapes, 1);
  Keyboard::SetCaptured(true);  // typing into an editor field
  Keyboard::OnKey(Keys::Escape, 1);
  Keyboard::OnKey(Keys::F1, 1);
  EXPECT_EQ(escapes, 1);
  // F1 gets through the capture, so the editor can be closed while one of its fields has the
  // keyboard; escape does not.
  EXPECT_EQ(toggles, 2);
  Keyboard::SetCaptured(false);
  // The hooks refer to this test's local counters and must be gone before those are.
  Keyboard::SetEditorHook(nullptr);
  Keyboard::SetEscapeHook(nullptr);
}

}  // namespace
}  // namespace Nimb
