#include "engine/MainLoop.h"

#include "engine/Engine.h"
#include "engine/Window.h"
#include "platform/InputSource.h"

namespace Nimb {

namespace {
// "now is strictly later than then" for a wrapping 32-bit millisecond counter.
bool IsLater(std::uint32_t now, std::uint32_t then) { return static_cast<std::int32_t>(now - then) > 0; }
}  // namespace

MainLoop::MainLoop(Engine& engine)
    : update([&engine] { engine.Update(); }), draw([&engine] { engine.Draw(); }) {}

void MainLoop::Start() { stepClock = GetInputSource().TickMs(); }

bool MainLoop::ShouldExit() const {
  // The window flag only counts once the game itself has decided to quit.
  return IsCloseRequested() && IsWindowCloseFlagSet();
}

int MainLoop::RunPass() {
  int steps = 0;
  while (IsLater(GetInputSource().TickMs(), stepClock) && steps < MaxStepsPerPass) {
    update();
    stepClock += StepMs;
    ++steps;
  }
  draw();
  return steps;
}

void MainLoop::Run() {
  Start();
  while (!ShouldExit()) RunPass();
}

}  // namespace Nimb
