// Input recordings (tovelune-replay play): read, written back and read again to the same text,
// then the first steps played on a headless engine.
#include <algorithm>
#include <string>

#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "platform/ScriptedInputSource.h"
#include "replay/InputPlayer.h"
#include "replay/InputRecording.h"

using namespace Nimb;

namespace {
constexpr std::int64_t PlayedSteps = 30;  // enough to meet every line kind; the game itself is not the target
ScriptedInputSource input;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzzing::EnterWorkDir(true);
  Fuzzing::HeadlessEngine();
  SetInputSource(&input);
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
  recording.EndStep = std::min(recording.EndStep, PlayedSteps);
  InputPlayer player(recording, input);
  player.Play(Fuzzing::HeadlessEngine());
  input.ReleaseAll();
  return 0;
}
