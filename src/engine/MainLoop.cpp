#include "engine/MainLoop.h"

#include "engine/Engine.h"
#include "engine/Window.h"
#include "platform/InputSource.h"
#include "platform/PlatformSettings.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace Nimb {

namespace {
// "now is strictly later than then" for a wrapping 32-bit millisecond counter.
bool IsLater(std::uint32_t now, std::uint32_t then) { return static_cast<std::int32_t>(now - then) > 0; }
}  // namespace

MainLoop::MainLoop(Engine& engine)
    : update([&engine] { engine.Update(); }), draw([&engine] { engine.Draw(); }), sleep(&SleepMs) {}

void MainLoop::SleepMs(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void MainLoop::Start() {
  stepClock = GetInputSource().TickMs();
  stepped = false;
}

bool MainLoop::ShouldExit() const {
  // The window flag only counts once the game itself has decided to quit.
  return IsCloseRequested() && IsWindowCloseFlagSet();
}

int MainLoop::RunPass() {
  InputSource& clock = GetInputSource();
  int steps = 0;
  while (IsLater(clock.TickMs(), stepClock) && steps < MaxStepsPerPass) {
    update();
    stepClock += StepMs;
    ++steps;
  }
  stepped = stepped || steps > 0;
  const bool limited = GetPlatformSettings().FrameLimit;
  const bool minimized = Window::IsMinimized();
  // Before the first step there is nothing to show: the first scene is read in it.
  bool drawNow = limited ? steps > 0 : stepped;
  if (limited && pacedHz > 0 && steps > 0) {
    // A step of 10 ms earns hz * 10 thousandths of a draw; a draw costs a thousand. At most two
    // draws' worth is kept, so that a stall is not followed by a burst of frames.
    drawCredit = std::min(drawCredit + static_cast<std::int64_t>(steps) * StepMs * pacedHz, 2 * DrawCost);
    drawNow = drawCredit >= DrawCost;
    if (drawNow && !minimized) drawCredit -= DrawCost;
  }
  // The check runs last: it is asked only about a frame that would otherwise be drawn.
  if (!minimized && drawNow && (!limited || !pictureChanged || pictureChanged())) draw();
  if ((limited || minimized) && sleep) {
    // The next step is due once the tick counter has passed stepClock.
    const std::uint32_t now = clock.TickMs();
    if (!IsLater(now, stepClock)) sleep(stepClock - now + 1);
  }
  return steps;
}

void MainLoop::PaceDrawsTo(int hz) {
  pacedHz = hz > 0 ? hz : 0;
  // The first step earns its draw: the first picture is not held back a step for the pacing.
  drawCredit = std::max<std::int64_t>(0, DrawCost - static_cast<std::int64_t>(StepMs) * pacedHz);
}

void MainLoop::DrawOnlyChanges(std::function<bool()> check) { pictureChanged = std::move(check); }

void MainLoop::Run() {
  Start();
  PaceDrawsTo(Window::RefreshRateHz());
  while (!ShouldExit()) RunPass();
}

}  // namespace Nimb
