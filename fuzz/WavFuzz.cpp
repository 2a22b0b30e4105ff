// WAV files, decoded whole and probed for their shape.
#include <vector>

#include "FuzzSupport.h"
#include "platform/AudioSound.h"

using namespace Nimb;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzzing::EnterWorkDir(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  Studio::PcmSound sound;
  std::string error;
  // The test is negated so that a NaN sample traps too: both comparisons are false for it.
  if (Studio::ReadWavBytes(bytes, sound, error))
    for (float sample : sound.Samples)
      if (!(sample >= -1.0f && sample <= 1.0f)) __builtin_trap();  // the mixer's contract
  // The probe takes a path, so the same bytes go to a file; it runs even when the decode above
  // failed.
  Fuzzing::WriteInputFile("Fuzz.wav", data, size);
  Studio::SoundFileInfo info;
  Studio::ProbeSoundFile("Fuzz.wav", info, error);
  return 0;
}
