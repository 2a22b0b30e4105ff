#pragma once

#include <cstdint>
#include <functional>

namespace Nimb {

class Engine;

// Fixed update steps between draws.
inline constexpr std::uint32_t StepMs = 10;
// Most steps run before a draw; after a stall the surplus stays due for later passes.
inline constexpr int MaxStepsPerPass = 30;

// The program's main loop: fixed 10 ms steps from the millisecond tick counter, at most 30
// per pass, until the game and the window both want to close.
//
// Limited (the game's default, PlatformSettings::FrameLimit), a pass draws only after it ran a
// step, so no two frames are drawn without a step between them, and a pass that found no step
// due sleeps until the next one is. Paced (PaceDrawsTo, which Run sets to the monitor's refresh
// rate), a limited loop also draws no more frames a second than the monitor shows: on a 60 Hz
// monitor three of every five steps are followed by a draw. This is what keeps a software
// renderer, which ignores the swap interval, from drawing frames nobody sees; the steps stay
// every 10 ms. Given a picture check (DrawOnlyChanges), a limited loop also leaves out a frame
// that would show what the window already shows: a still screen is drawn once and then costs no
// drawing until something on it changes. Unlimited, every pass draws (benchmarks see what a
// frame costs) once the first step has run: before it there is no scene to show. While the window is
// minimised no frame is drawn, and the loop sleeps between steps.
class MainLoop {
 public:
  // Steps and draws the engine; sleeps the thread.
  explicit MainLoop(Engine& engine);
  // Steps, draws and sleeps through the given functions (the programs wrap the engine's step
  // this way, tests observe the loop); the sleep is given the milliseconds until the next step
  // is due, and sleeps the thread unless given.
  MainLoop(std::function<void()> update, std::function<void()> draw,
           std::function<void(std::uint32_t ms)> sleep = &SleepMs)
      : update(std::move(update)), draw(std::move(draw)), sleep(std::move(sleep)) {}

  // Sleeps the calling thread for `ms` milliseconds.
  static void SleepMs(std::uint32_t ms);

  // Sets the step clock to the tick counter now; nothing is drawn until a step has run.
  void Start();
  // True when CloseRequested and the window's should-close flag are both set.
  bool ShouldExit() const;
  // Runs the steps that are due (at most MaxStepsPerPass), then a draw as the limit allows, then,
  // limited or minimised, sleeps until the next step is due. Returns the steps run.
  int RunPass();
  // Limited, draws at most `hz` frames a second, counted in steps (each step earns hz/100 of a
  // draw, and the first step's pass draws); 0 or less draws after every pass that ran a step, as
  // before pacing.
  void PaceDrawsTo(int hz);
  // Limited, a frame the pacing allows is drawn only when `pictureChanged` answers true, asked
  // just before (FrameWatch::NextFrameDiffers); unlimited, it is never asked. Empty: every frame
  // the pacing allows is drawn.
  void DrawOnlyChanges(std::function<bool()> pictureChanged);
  // Start, pacing to the monitor's refresh rate (Window::RefreshRateHz), then passes until
  // ShouldExit.
  void Run();

  std::uint32_t StepClock() const { return stepClock; }

 private:
  std::function<void()> update;
  std::function<void()> draw;
  std::function<void(std::uint32_t)> sleep;
  std::function<bool()> pictureChanged;
  std::uint32_t stepClock = 0;  // tick count at which the next step is due
  bool stepped = false;         // a step has run since Start
  int pacedHz = 0;              // draws a second when limited; 0: one after every pass that stepped
  std::int64_t drawCredit = 0;  // thousandths of a draw earned by steps since the last draw
  static constexpr std::int64_t DrawCost = 1000;  // thousandths
};

}  // namespace Nimb
