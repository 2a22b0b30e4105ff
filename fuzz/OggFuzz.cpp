// OGG Vorbis files as the audio layer opens them: probed, streamed to the end, rewound, and
// decoded whole.
#include <vector>

#include "FuzzSupport.h"
#include "platform/AudioSound.h"

using namespace Nimb;

namespace {
// Frames per read; a frame holds one sample for each channel, so a stereo piece has 8192 floats.
constexpr int PieceFrames = 4096;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzzing::EnterWorkDir(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::WriteInputFile("Fuzz.ogg", data, size);
  std::string error;
  Studio::SoundFileInfo info;
  // A refused file is a normal outcome, not a finding.
  if (!Studio::ProbeSoundFile("Fuzz.ogg", info, error)) return 0;
  Studio::VorbisStream stream;
  if (stream.Open("Fuzz.ogg", error)) {
    std::vector<float> piece(static_cast<std::size_t>(PieceFrames * stream.Channels()));
    // Read returns 0 at the end. The range test is written negated so that NaN, which fails every
    // comparison, traps too.
    while (const int got = stream.Read(piece.data(), PieceFrames))
      for (int i = 0; i < got * stream.Channels(); ++i)
        if (!(piece[static_cast<std::size_t>(i)] >= -1.0f && piece[static_cast<std::size_t>(i)] <= 1.0f))
          __builtin_trap();
    stream.Rewind();
    stream.Read(piece.data(), PieceFrames);
  }
  // Decoded whole even when the stream did not open; the result is ignored, since only a crash
  // matters here.
  Studio::PcmSound sound;
  Studio::ReadSoundFile("Fuzz.ogg", sound, error);
  return 0;
}
