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
// per pass, one draw after every pass, until the game and the window both want to close.
class MainLoop {
 public:
  // Steps and draws the engine.
  explicit MainLoop(Engine& engine);
  // Steps and draws through the given functions (tests observe the loop this way).
  MainLoop(std::function<void()> update, std::function<void()> draw)
      : update(std::move(update)), draw(std::move(draw)) {}

  // Sets the step clock to the tick counter now.
  void Start();
  // True when CloseRequested and the window's should-close flag are both set.
  bool ShouldExit() const;
  // Runs the steps that are due (at most MaxStepsPerPass), then one draw. Returns the steps run.
  int RunPass();
  // Start, then passes until ShouldExit.
  void Run();

  std::uint32_t StepClock() const { return stepClock; }

 private:
  std::function<void()> update;
  std::function<void()> draw;
  std::uint32_t stepClock = 0;  // tick count at which the next step is due
};

}  // namespace Nimb
