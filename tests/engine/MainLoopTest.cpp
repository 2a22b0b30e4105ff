#include "engine/MainLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Window.h"
#include "flow/GameFlow.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

// Records the loop's calls: one letter per update ('u') and per draw ('d').
struct LoopProbe {
  std::string calls;
  MainLoop loop{[this] { calls += 'u'; }, [this] { calls += 'd'; }};
};

TEST(MainLoop, RunsOneStepPerTenMillisecondsAndDrawsAfterEveryPass) {
  ScriptedInputSource clock;
  SetInputSource(&clock);
  LoopProbe probe;
  probe.loop.Start();
  EXPECT_EQ(probe.loop.RunPass(), 0);  // nothing due yet: still one draw
  clock.AdvanceMs(10);
  EXPECT_EQ(probe.loop.RunPass(), 1);
  clock.AdvanceMs(25);
  EXPECT_EQ(probe.loop.RunPass(), 3);  // at 35 ms the steps due at 10, 20 and 30 run
  EXPECT_EQ(probe.calls, "duduuud");
  SetInputSource(nullptr);
}

TEST(MainLoop, CatchesUpAfterATwoSecondStallThirtyStepsPerPass) {
  ScriptedInputSource clock;
  SetInputSource(&clock);
  LoopProbe probe;
  probe.loop.Start();
  clock.AdvanceMs(2000);
  std::vector<int> perPass;
  for (int pass = 0; pass < 8; ++pass) perPass.push_back(probe.loop.RunPass());
  // 200 steps are due: six full passes, then the remaining 20, then nothing.
  EXPECT_EQ(perPass, (std::vector<int>{30, 30, 30, 30, 30, 30, 20, 0}));
  // Exactly one draw after every pass, whatever it ran.
  std::string expected;
  for (int steps : perPass) expected += std::string(static_cast<size_t>(steps), 'u') + "d";
  EXPECT_EQ(probe.calls, expected);
  SetInputSource(nullptr);
}

TEST(MainLoop, KeepsSteppingAcrossTheTickCounterWrapAround) {
  ScriptedInputSource clock;
  SetInputSource(&clock);
  clock.SetTickMs(0xFFFFFFF0u);  // 16 ms before the 32-bit counter wraps
  LoopProbe probe;
  probe.loop.Start();
  int steps = 0;
  for (int pass = 0; pass < 10; ++pass) {
    clock.AdvanceMs(10);
    steps += probe.loop.RunPass();
  }
  EXPECT_EQ(steps, 10);
  SetInputSource(nullptr);
}

TEST(MainLoop, EndsOnlyWhenTheGameAndTheWindowBothWantToClose) {
  Testing::EngineHarness harness;
  harness.Init();
  MainLoop loop(harness.GetEngine());
  EXPECT_FALSE(loop.ShouldExit());

  SetWindowCloseFlag(true);  // the window alone
  EXPECT_FALSE(loop.ShouldExit());
  SetWindowCloseFlag(false);

  Window::OnCloseButton();  // the close button while playing sets both
  EXPECT_TRUE(IsCloseRequested());
  EXPECT_TRUE(loop.ShouldExit());

  SetWindowCloseFlag(false);  // the game alone
  EXPECT_FALSE(loop.ShouldExit());
}

TEST(MainLoop, CloseButtonWhilePausedOpensTheQuitConfirmationInstead) {
  Testing::EngineHarness harness;
  harness.Init();
  auto* manager = harness.Get<GameObjectManager>();
  auto* flow = harness.Get<GameFlow>();
  manager->CurrentScene = "Level_1";
  flow->Paused = true;
  Window::OnCloseButton();
  EXPECT_TRUE(flow->Quitting);
  EXPECT_FALSE(IsCloseRequested());
  EXPECT_FALSE(MainLoop(harness.GetEngine()).ShouldExit());
}

}  // namespace
}  // namespace Nimb
