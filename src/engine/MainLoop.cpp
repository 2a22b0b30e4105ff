#include "engine/MainLoop.h"

#include "engine/Engine.h"
#include "engine/Window.h"
#include "platform/InputSource.h"
#include "platform/PlatformSettings.h"

#include <chrono>
#include <thread>

namespace Nimb {

namespace {
// "now is strictly later than then" for a wrapping 32-bit millisecond counter.
bool IsLater(std::uint32_t now, std::uint32_t then) { return static_cast<std::int32_t>(now - then) > 0; }
}  // namespace

MainLoop::MainLoop(Engine& engine)
    : update([&engine] { engine.Update(); }), draw([&engine] { engine.Draw(); }), sleep(&SleepMs) {}

void MainLoop::SleepMs(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void MainLoop::Start() { stepClock = GetInputSource().TickMs(); }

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
  const bool limited = GetPlatformSettings().FrameLimit;
  const bool minimized = Window::IsMinimized();
  if (!minimized && (!limited || steps > 0)) draw();
  if ((limited || minimized) && sleep) {
    // The next step is due once the tick counter has passed stepClock.
    const std::uint32_t now = clock.TickMs();
    if (!IsLater(now, stepClock)) sleep(stepClock - now + 1);
  }
  return steps;
}

void MainLoop::Run() {
  Start();
  while (!ShouldExit()) RunPass();
}

}  // namespace Nimb
