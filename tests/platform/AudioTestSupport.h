#pragma once
// Sound files and captured mixes for the audio tests.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/AudioStudio.h"

namespace Nimb::Testing {

// A RIFF WAVE file of the given encoding (format 1 = PCM, 3 = float) holding `samples`
// (interleaved, in [-1, 1]).
inline std::vector<std::uint8_t> MakeWav(const std::vector<float>& samples, int channels, int rate,
                                         int format = 1, int bits = 16) {
  std::vector<std::uint8_t> data;
  auto put = [&data](std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) data.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
  };
  for (float s : samples) {
    if (format == 3 && bits == 32) {
      std::uint32_t word;
      std::memcpy(&word, &s, 4);
      put(word, 4);
    } else if (format == 3) {
      double d = s;
      std::uint64_t word;
      std::memcpy(&word, &d, 8);
      put(word, 8);
    } else if (bits == 8) {
      put(static_cast<std::uint8_t>(std::lround(s * 127.0f) + 128), 1);
    } else {
      const double scale = std::ldexp(1.0, bits - 1) - 1.0;
      put(static_cast<std::uint64_t>(static_cast<std::int64_t>(std::llround(s * scale))), bits / 8);
    }
  }
  std::vector<std::uint8_t> file;
  auto text = [&file](const char* four) {
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(four[i]));
  };
  auto word = [&file](std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
  };
  text("RIFF");
  word(4 + 8 + 16 + 8 + data.size(), 4);
  text("WAVE");
  text("fmt ");
  word(16, 4);
  word(static_cast<std::uint64_t>(format), 2);
  word(static_cast<std::uint64_t>(channels), 2);
  word(static_cast<std::uint64_t>(rate), 4);
  word(static_cast<std::uint64_t>(rate * channels * bits / 8), 4);
  word(static_cast<std::uint64_t>(channels * bits / 8), 2);
  word(static_cast<std::uint64_t>(bits), 2);
  text("data");
  word(data.size(), 4);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

// `frames` frames of a sine tone (mono), or of silence when amplitude is 0.
inline std::vector<float> Tone(int frames, int rate, float hz = 440.0f, float amplitude = 0.5f) {
  std::vector<float> samples(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i)
    samples[static_cast<size_t>(i)] =
        amplitude * static_cast<float>(std::sin(2.0 * 3.14159265358979 * hz * i / rate));
  return samples;
}

// Writes a file, making its folder first.
inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Largest absolute sample value of samples[begin, end).
inline float Peak(const std::vector<float>& samples, size_t begin = 0, size_t end = SIZE_MAX) {
  float peak = 0.0f;
  for (size_t i = begin; i < std::min(end, samples.size()); ++i) peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}

// While alive, systems initialised without explicit settings mix into a capture buffer at 48 kHz.
class CaptureOutput {
 public:
  CaptureOutput() : saved(Studio::DefaultOutputSettings()) {
    Studio::DefaultOutputSettings() = {Studio::OutputMode::Capture, 48000};
  }
  ~CaptureOutput() { Studio::DefaultOutputSettings() = saved; }

 private:
  Studio::OutputSettings saved;
};

// Loudness under which a mix counts as silent (float output is not dithered: silence is 0).
inline constexpr float SilenceLevel = 1e-6f;

}  // namespace Nimb::Testing
