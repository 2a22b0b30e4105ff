#pragma once
// Sound files for the audio layer: a WAV reader of our own and OGG Vorbis through stb_vorbis.
// Everything is handed on as 32-bit float samples, interleaved, one or two channels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stb_vorbis;

namespace Nimb::Studio {

// Decoded sound: Samples holds Frames() * Channels floats in [-1, 1], channels interleaved.
struct PcmSound {
  int Channels = 0;    // 1 or 2
  int SampleRate = 0;  // frames per second
  std::vector<float> Samples;

  std::int64_t Frames() const { return Channels ? static_cast<std::int64_t>(Samples.size()) / Channels : 0; }
};

// What a sound file holds, read from its header only.
struct SoundFileInfo {
  int Channels = 0;
  int SampleRate = 0;
  std::int64_t Frames = 0;  // 0 for OGG Vorbis: known once decoded, not needed to play it
  bool Vorbis = false;      // OGG Vorbis rather than WAV
};

// Reads a RIFF WAVE file: PCM with 8, 16, 24 or 32 bits, or IEEE float with 32 or 64 bits
// (plain or extensible format), one or two channels. A data chunk cut short by the end of the
// file keeps the whole frames present. False with the reason in `error` otherwise.
bool ReadWavFile(const std::string& path, PcmSound& sound, std::string& error);
// The same from bytes already in memory.
bool ReadWavBytes(const std::vector<std::uint8_t>& bytes, PcmSound& sound, std::string& error);

// Decodes a whole OGG Vorbis file.
bool ReadVorbisFile(const std::string& path, PcmSound& sound, std::string& error);

// Reads a WAV (".wav") or OGG Vorbis (".ogg") file, chosen by the file's first bytes.
bool ReadSoundFile(const std::string& path, PcmSound& sound, std::string& error);
// Checks that the file is a sound we can play and reports its shape, without decoding it.
bool ProbeSoundFile(const std::string& path, SoundFileInfo& info, std::string& error);

// An OGG Vorbis file decoded piece by piece, for long sounds such as music.
class VorbisStream {
 public:
  VorbisStream() = default;
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  bool Open(const std::string& path, std::string& error);
  // Decodes up to `frames` frames into `out` (room for frames * Channels() floats); returns the
  // frames written, 0 at the end of the file.
  int Read(float* out, int frames);
  // Back to the first frame.
  void Rewind();
  int Channels() const { return channels; }
  int SampleRate() const { return sampleRate; }

 private:
  stb_vorbis* decoder = nullptr;
  int channels = 0;
  int sampleRate = 0;
};

}  // namespace Nimb::Studio
