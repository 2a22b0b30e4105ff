#include "engine/MainLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Window.h"
#include "flow/GameFlow.h"
#include "platform/PlatformSettings.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

// Records the loop's calls: one letter per update ('u') and per draw ('d').
struct LoopProbe {
  std::string calls;
  MainLoop loop{[this] { calls += 'u'; }, [this] { calls += 'd'; }};
};

// Unlimited, every pass draws once the first step has run; before it there is no scene to show
// (a frame of only the clear colour would flash up before the first picture).
TEST(MainLoop, RunsOneStepPerTenMillisecondsAndDrawsAfterEveryPassFromTheFirstStepOn) {
  ScriptedInputSource clock;
  SetInputSource(&clock);
  LoopProbe probe;
  probe.loop.Start();
  EXPECT_EQ(probe.loop.RunPass(), 0);  // nothing due yet: nothing drawn either
  EXPECT_EQ(probe.loop.RunPass(), 0);
  clock.AdvanceMs(10);
  EXPECT_EQ(probe.loop.RunPass(), 1);
  EXPECT_EQ(probe.loop.RunPass(), 0);  // drawn again, with no step due
  clock.AdvanceMs(25);
  EXPECT_EQ(probe.loop.RunPass(), 3);  // at 35 ms the steps due at 10, 20 and 30 run
  EXPECT_EQ(probe.calls, "udduuud");
  probe.calls.clear();
  probe.loop.Start();  // a new start: again nothing until its first step
  EXPECT_EQ(probe.loop.RunPass(), 0);
  EXPECT_EQ(probe.calls, "");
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

// The game's frame limiter: never two frames without a step between them, and a pass that finds
// no step due sleeps until one is, whatever the clock does between passes. Minimised, nothing
// is drawn and the loop still sleeps; unlimited, every pass draws and nothing sleeps.
TEST(MainLoop, LimitedItDrawsAtMostOneFramePerStepAndSleepsUntilTheNextStep) {
  Testing::EngineHarness harness;  // resets the window's state and the settings afterwards too
  ScriptedInputSource clock;
  SetInputSource(&clock);
  GetPlatformSettings().FrameLimit = true;
  std::string calls;
  std::vector<std::uint32_t> sleeps;
  MainLoop loop([&] { calls += 'u'; }, [&] { calls += 'd'; },
                [&](std::uint32_t ms) {
                  calls += 's';
                  sleeps.push_back(ms);
                  clock.AdvanceMs(ms);
                });
  loop.Start();
  // Between passes: nothing, a frame's work of 3 ms, a slow frame of 25 ms, a stall of 400 ms.
  const std::uint32_t between[] = {0, 0, 3, 0, 25, 3, 400, 0, 0, 3, 3, 3};
  for (const std::uint32_t ms : between) {
    clock.AdvanceMs(ms);
    loop.RunPass();
  }
  int draws = 0, steps = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i] == 'u') ++steps;
    if (calls[i] != 'd') continue;
    ++draws;
    EXPECT_TRUE(i > 0 && calls[i - 1] == 'u') << "a frame without a step before it: " << calls;
  }
  EXPECT_EQ(calls.find("dd"), std::string::npos) << calls;
  EXPECT_LE(draws, steps);
  EXPECT_EQ(draws, 11) << "every pass but the first finds a step due after the sleep before it: " << calls;
  for (const std::uint32_t ms : sleeps) EXPECT_LE(ms, StepMs + 1) << "slept past the next step";
  // The first pass finds nothing due: it sleeps until the first step, then draws nothing.
  EXPECT_EQ(calls.substr(0, 4), "suds");

  calls.clear();
  Window::OnIconify(true);
  for (int pass = 0; pass < 20; ++pass) loop.RunPass();
  EXPECT_EQ(calls.find('d'), std::string::npos) << "drawn while minimised: " << calls;
  EXPECT_GE(std::count(calls.begin(), calls.end(), 's'), 19) << calls;
  Window::OnIconify(false);

  calls.clear();
  GetPlatformSettings().FrameLimit = false;
  for (int pass = 0; pass < 5; ++pass) loop.RunPass();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), 'd'), 5) << calls;
  EXPECT_EQ(calls.find('s'), std::string::npos) << calls;
  SetInputSource(nullptr);
}

// Paced to the monitor (a software renderer ignores the swap interval): a second of passes draws
// as many frames as the monitor shows, or one per step on a monitor faster than the steps, and
// the steps stay one every 10 ms; the first step is drawn at once. A stall's catch-up pass draws
// once, with no burst after it.
TEST(MainLoop, PacedItDrawsNoMoreFramesThanTheMonitorShows) {
  Testing::EngineHarness harness;
  ScriptedInputSource clock;
  SetInputSource(&clock);
  GetPlatformSettings().FrameLimit = true;
  struct Case {
    int hz;
    int drawsPerSecond;
  };
  for (const Case c : {Case{60, 60}, Case{50, 50}, Case{75, 75}, Case{144, 100}, Case{0, 100}}) {
    std::string calls;
    MainLoop loop([&] { calls += 'u'; }, [&] { calls += 'd'; },
                  [&](std::uint32_t ms) { clock.AdvanceMs(ms); });
    const std::uint32_t start = clock.TickMs();
    loop.Start();
    loop.PaceDrawsTo(c.hz);
    while (std::count(calls.begin(), calls.end(), 'u') < 100) loop.RunPass();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 'd'), c.drawsPerSecond) << c.hz << " Hz: " << calls;
    EXPECT_EQ(calls.find("dd"), std::string::npos) << calls;
    EXPECT_NE(calls[0], 'd') << calls;
    EXPECT_EQ(calls.substr(0, 2), "ud") << "the first picture waited for the pacing at " << c.hz << " Hz";
    EXPECT_EQ(clock.TickMs() - start, 1001u) << "100 steps took other than 10 ms each at " << c.hz << " Hz";

    calls.clear();
    clock.AdvanceMs(2000);  // a stall: the step the last sleep woke for, and 200 more
    for (int pass = 0; pass < 7; ++pass) loop.RunPass();
    EXPECT_EQ(calls, std::string(30, 'u') + "d" + std::string(30, 'u') + "d" + std::string(30, 'u') + "d" +
                         std::string(30, 'u') + "d" + std::string(30, 'u') + "d" + std::string(30, 'u') +
                         "d" + std::string(21, 'u') + "d")
        << c.hz << " Hz";
    calls.clear();
    for (int pass = 0; pass < 5; ++pass) loop.RunPass();
    EXPECT_LE(std::count(calls.begin(), calls.end(), 'd'), (c.hz > 0 && c.hz < 100) ? 4 : 5) << calls;
  }
  SetInputSource(nullptr);
}

// Given a picture check, a limited loop asks it about each frame the pacing allows, and draws just
// the ones it lets through, right after asking; minimised or unlimited it never asks, and unlimited
// every pass draws.
TEST(MainLoop, DrawsOnlyTheFramesThePictureCheckLetsThrough) {
  Testing::EngineHarness harness;
  ScriptedInputSource clock;
  SetInputSource(&clock);
  GetPlatformSettings().FrameLimit = true;
  std::string calls;
  bool changed = false;
  MainLoop loop([&] { calls += 'u'; }, [&] { calls += 'd'; }, [&](std::uint32_t ms) { clock.AdvanceMs(ms); });
  loop.DrawOnlyChanges([&] {
    calls += '?';
    return changed;
  });
  loop.Start();
  loop.PaceDrawsTo(60);
  const auto count = [&](char c) { return std::count(calls.begin(), calls.end(), c); };
  const auto stepFor = [&](int steps) {
    calls.clear();
    while (count('u') < steps) loop.RunPass();
  };

  stepFor(100);
  EXPECT_EQ(count('?'), 60) << calls;
  EXPECT_EQ(count('d'), 0) << calls;

  changed = true;
  stepFor(100);
  EXPECT_EQ(count('?'), 60) << calls;
  EXPECT_EQ(count('d'), 60) << calls;
  for (size_t i = calls.find('d'); i != std::string::npos; i = calls.find('d', i + 1))
    EXPECT_EQ(calls[i - 1], '?') << "drawn without asking: " << calls;

  Window::OnIconify(true);
  stepFor(100);
  EXPECT_EQ(calls.find_first_of("?d"), std::string::npos) << calls;
  Window::OnIconify(false);

  GetPlatformSettings().FrameLimit = false;
  changed = false;
  calls.clear();
  for (int pass = 0; pass < 5; ++pass) {
    clock.AdvanceMs(StepMs);
    loop.RunPass();
  }
  EXPECT_EQ(count('d'), 5) << calls;
  EXPECT_EQ(count('?'), 0) << calls;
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
