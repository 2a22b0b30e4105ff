#pragma once
// Sound files for the audio layer: a WAV reader of our own and OGG Vorbis through libvorbisfile.
// Everything is handed on as 32-bit float samples, interleaved, one or two channels. Only
// regular files are read (see RegularFile.h); every failure comes back as a reason;
// the caller names the file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct OggVorbis_File;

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
// (plain or extensible format), one or two channels, at most MaxWholeSoundFrames frames. A data
// chunk cut short by the end of the file keeps the whole frames present. Float samples beyond
// [-1, 1] are clamped and NaN becomes 0. The file is read piece by piece, never held whole.
// False with the reason in `error` otherwise ("empty file (0 bytes)", "not a RIFF WAVE file", ...).
bool ReadWavFile(const std::string& path, PcmSound& sound, std::string& error);
// The same from bytes already in memory.
bool ReadWavBytes(const std::vector<std::uint8_t>& bytes, PcmSound& sound, std::string& error);

// The most frames of a sound decoded whole (2 minutes at 48 kHz, 46 MB of stereo floats);
// longer ones are refused: a WAV file from its header, before anything is decoded; an OGG
// Vorbis one when decoding reaches the limit (play such sounds as streams).
inline constexpr std::int64_t MaxWholeSoundFrames = 120 * 48000;

// Decodes a whole OGG Vorbis file of at most MaxWholeSoundFrames frames.
bool ReadVorbisFile(const std::string& path, PcmSound& sound, std::string& error);

// Reads a WAV (".wav") or OGG Vorbis (".ogg") file, chosen by the file's first bytes.
bool ReadSoundFile(const std::string& path, PcmSound& sound, std::string& error);
// Checks that the file is a sound we can play and reports its shape, without decoding it.
bool ProbeSoundFile(const std::string& path, SoundFileInfo& info, std::string& error);

// An OGG Vorbis file decoded piece by piece, for long sounds such as music.
class VorbisStream {
 public:
  VorbisStream();
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  // False with the reason when the file cannot be read or libvorbisfile rejects it.
  bool Open(const std::string& path, std::string& error);
  // Decodes up to `frames` frames into `out` (room for frames * Channels() floats); returns the
  // frames written, 0 at the end of the file or at damage the decoder cannot step over. Samples
  // are clamped to [-1, 1].
  int Read(float* out, int frames);
  // Back to the first frame.
  void Rewind();
  int Channels() const { return channels; }
  int SampleRate() const { return sampleRate; }

 private:
  void Close();

  std::unique_ptr<OggVorbis_File> decoder;  // open while `file` is
  int channels = 0;
  int sampleRate = 0;
};

}  // namespace Nimb::Studio
