// Input recordings (tovelune-replay play): read, written back and read again to the same text;
// then the first steps of what was read and of what was written back are each played on a fresh
// headless engine, meeting their checkpoints as a replay does, and must end in the same state.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "flow/GameFlow.h"
#include "platform/PlatformSettings.h"
#include "platform/ScriptedInputSource.h"
#include "replay/GameStateHash.h"
#include "replay/InputPlayer.h"
#include "replay/InputRecording.h"
#include "scenes/GameObjectManager.h"
#include "scenes/HudState.h"

using namespace Nimb;

namespace {

constexpr std::int64_t PlayedSteps = 30;  // enough to meet every line kind; the game itself is not the target

// The state after playing `recording` from the start of a fresh program (rand() included).
std::uint64_t ReplayedHash(const InputRecording& recording) {
  std::srand(1);
  ScriptedInputSource input;
  SetInputSource(&input);
  Engine::Reset();
  Engine& engine = Engine::Instance();
  engine.Init();
  const auto* manager = engine.Get<GameObjectManager>();
  const auto* flow = engine.Get<GameFlow>();
  const auto* hud = engine.Get<HudState>();
  InputPlayer player(recording, input);
  player.Play(engine, [&](std::int64_t) {
    // A checkpoint's details and the state now: what a desync report would print.
    if (player.TakeCheckpoint() && manager && flow)
      GameStateDifferences(player.ExpectedState(), CaptureGameState(*manager, *flow, hud));
    return true;
  });
  const std::uint64_t hash = manager && flow ? GameStateHash(*manager, *flow, hud) : 0;
  engine.Shutdown();
  SetInputSource(nullptr);
  return hash;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzzing::EnterWorkDir(true);
  GetPlatformSettings().Headless = true;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  InputRecording recording;
  std::string error;
  if (!InputRecording::Parse(text, "fuzzed.rec", recording, error)) {
    if (error.rfind("fuzzed.rec:", 0) != 0) __builtin_trap();  // a refusal names the file and line
    return 0;
  }
  // What was read is written so that it reads back as the same recording.
  InputRecording again;
  if (!InputRecording::Parse(recording.Text(), "written.rec", again, error) ||
      again.Text() != recording.Text())
    __builtin_trap();
  for (InputRecording* played : {&recording, &again})
    played->EndStep = std::min(played->EndStep, PlayedSteps);
  if (ReplayedHash(recording) != ReplayedHash(again)) __builtin_trap();  // the two replays end alike
  return 0;
}
