#include "platform/AudioSound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/AudioTestSupport.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

using Studio::PcmSound;
using Testing::MakeWav;

struct WavCase {
  const char* Name;
  int Format;
  int Bits;
  float Tolerance;  // two quantisation steps of the encoding
};

TEST(AudioSound, ReadsEveryWavEncodingAsFloat) {
  const WavCase cases[] = {
      {"8-bit", 1, 8, 2.0f / 127}, {"16-bit", 1, 16, 2.0f / 32767}, {"24-bit", 1, 24, 1e-6f},
      {"32-bit", 1, 32, 1e-6f},    {"float", 3, 32, 0.0f},          {"double", 3, 64, 1e-7f},
  };
  const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 0.25f, -0.99f, 0.75f};
  for (const WavCase& c : cases) {
    for (int channels : {1, 2}) {
      SCOPED_TRACE(std::string(c.Name) + (channels == 2 ? " stereo" : " mono"));
      PcmSound sound;
      std::string error;
      ASSERT_TRUE(Studio::ReadWavBytes(MakeWav(samples, channels, 22050, c.Format, c.Bits), sound, error))
          << error;
      EXPECT_EQ(sound.Channels, channels);
      EXPECT_EQ(sound.SampleRate, 22050);
      EXPECT_EQ(sound.Frames(), static_cast<std::int64_t>(samples.size()) / channels);
      ASSERT_EQ(sound.Samples.size(), samples.size());
      for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR(sound.Samples[i], samples[i], c.Tolerance + 1e-7f);
    }
  }
}

TEST(AudioSound, FloatSamplesAreKeptInsideTheRangeAndNaNIsSilence) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<float> samples = {2.0f, -3.0f, std::nanf(""), inf, -inf, 0.5f, -1.0f, 3e38f};
  const std::vector<float> expected = {1.0f, -1.0f, 0.0f, 1.0f, -1.0f, 0.5f, -1.0f, 1.0f};
  for (int bits : {32, 64}) {
    SCOPED_TRACE(bits);
    std::vector<std::uint8_t> bytes = MakeWav(samples, 1, 8000, 3, bits);
    if (bits == 64) {  // a double far beyond the float range
      const double huge = -1e300;
      std::memcpy(bytes.data() + bytes.size() - 8, &huge, 8);
    }
    PcmSound sound;
    std::string error;
    ASSERT_TRUE(Studio::ReadWavBytes(bytes, sound, error)) << error;
    std::vector<float> want = expected;
    if (bits == 64) want.back() = -1.0f;
    EXPECT_EQ(sound.Samples, want);
  }
}

TEST(AudioSound, SkipsOtherChunksAndKeepsTheWholeFramesOfACutFile) {
  std::vector<std::uint8_t> bytes = MakeWav({0.5f, -0.5f, 0.25f, -0.25f}, 2, 8000);
  // A 3-byte "LIST" chunk (padded to 4) between "fmt " and "data".
  const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  bytes.insert(bytes.begin() + 36, list.begin(), list.end());
  bytes.resize(bytes.size() - 2);  // the last frame loses half a sample
  PcmSound sound;
  std::string error;
  ASSERT_TRUE(Studio::ReadWavBytes(bytes, sound, error)) << error;
  EXPECT_EQ(sound.Frames(), 1);
  EXPECT_NEAR(sound.Samples[1], -0.5f, 1e-4f);
}

TEST(AudioSound, RejectsWhatItCannotPlay) {
  std::vector<std::uint8_t> threeChannels = MakeWav({0, 0, 0}, 3, 8000);
  std::vector<std::uint8_t> twelveBits = MakeWav({0, 0}, 1, 8000, 1, 16);
  twelveBits[34] = 12;
  std::vector<std::uint8_t> noData = MakeWav({}, 1, 8000);
  noData.resize(36);
  std::vector<std::uint8_t> notRiff = MakeWav({0}, 1, 8000);
  notRiff[0] = 'X';
  // Empty chunks before the data, as a sparse file of zeros after its header would be read.
  std::vector<std::uint8_t> manyChunks = MakeWav({0}, 1, 8000);
  manyChunks.insert(manyChunks.begin() + 36, 8 * 1001, 0);
  const struct {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    const char* Error;
  } cases[] = {
      {"three channels", threeChannels, "channel count 3"},
      {"12-bit", twelveBits, "12 bits"},
      {"no data chunk", noData, "no data chunk"},
      {"not RIFF", notRiff, "not a RIFF WAVE file"},
      {"empty", {}, "empty file (0 bytes)"},
      {"many chunks", manyChunks, "more than 1000 chunks before its data chunk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    PcmSound sound;
    std::string error;
    EXPECT_FALSE(Studio::ReadWavBytes(c.Bytes, sound, error));
    EXPECT_NE(error.find(c.Error), std::string::npos) << error;
  }
}

TEST(AudioSound, StreamsTheMusicPieceByPieceAsDecodedWhole) {
  const std::string path = Testing::RepoRoot() + "/Assets/Audio/Audio/Music/MenuTheme.ogg";
  PcmSound whole;
  std::string error;
  ASSERT_TRUE(Studio::ReadSoundFile(path, whole, error)) << error;
  EXPECT_EQ(whole.Channels, 1);
  EXPECT_GT(whole.Frames(), whole.SampleRate * 20);  // a loop of 20 to 40 s
  EXPECT_LT(whole.Frames(), whole.SampleRate * 40);
  EXPECT_GT(Testing::Peak(whole.Samples), 0.3f);

  Studio::VorbisStream stream;
  ASSERT_TRUE(stream.Open(path, error)) << error;
  std::vector<float> piece(1000);
  std::vector<float> joined;
  while (const int got = stream.Read(piece.data(), 1000))
    joined.insert(joined.end(), piece.begin(), piece.begin() + got);
  EXPECT_EQ(joined, whole.Samples);
  stream.Rewind();
  ASSERT_EQ(stream.Read(piece.data(), 1000), 1000);
  EXPECT_TRUE(std::equal(piece.begin(), piece.end(), whole.Samples.begin()));

  Studio::SoundFileInfo info;
  ASSERT_TRUE(Studio::ProbeSoundFile(path, info, error));
  EXPECT_TRUE(info.Vorbis);
  EXPECT_EQ(info.SampleRate, whole.SampleRate);
}

// Damaged OGG files, among them the fuzzing reproducers kept with the fuzz corpus (one made the
// old decoder free a pointer it never allocated, one leaked): each is refused with a reason or
// decodes to samples in range; none crashes, leaks or hangs.
TEST(AudioSound, DamagedOggFilesAreRefusedOrDecodedSafely) {
  Testing::ScopedWorkDir dir;
  const std::string music =
      Testing::ReadFileText(Testing::RepoRoot() + "/Assets/Audio/Audio/Music/MenuTheme.ogg");
  ASSERT_GT(music.size(), 20000u);
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
  for (const auto& entry : std::filesystem::directory_iterator(Testing::RepoRoot() + "/fuzz/corpus/ogg"))
    if (entry.path().filename().string().rfind("repro-", 0) == 0)
      files.emplace_back(entry.path().filename().string(), Testing::ReadFileText(entry.path().string()));
  ASSERT_GE(files.size(), 2u);
  for (size_t cut : {4u, 58u, 115u, 1000u, 4000u, 20000u})
    files.emplace_back("cut at " + std::to_string(cut), music.substr(0, cut));
  int refused = 0;
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    dir.WriteFile("damaged.ogg", bytes);
    PcmSound sound;
    std::string error;
    if (!Studio::ReadSoundFile("damaged.ogg", sound, error)) {
      EXPECT_NE(error.find("not a readable OGG Vorbis file ("), std::string::npos) << error;
      ++refused;
      continue;
    }
    for (float sample : sound.Samples) ASSERT_TRUE(sample >= -1.0f && sample <= 1.0f) << sample;
  }
  EXPECT_GE(refused, 2);  // at least the files cut inside their headers
}

TEST(AudioSound, ReportsAFileThatIsNotVorbisOrMissing) {
  Testing::ScopedWorkDir dir;
  dir.WriteFile("fake.ogg", "OggS but nothing more");
  Studio::PcmSound sound;
  std::string error;
  EXPECT_FALSE(Studio::ReadSoundFile("fake.ogg", sound, error));
  EXPECT_NE(error.find("not a readable OGG Vorbis file"), std::string::npos) << error;
  Studio::SoundFileInfo info;
  EXPECT_FALSE(Studio::ProbeSoundFile("missing.wav", info, error));
  EXPECT_EQ(error, "cannot be opened");
  // A zero-byte file is called what it is, by every reader (it used to be "not a RIFF WAVE file").
  dir.WriteFile("empty.ogg", "");
  EXPECT_FALSE(Studio::ReadSoundFile("empty.ogg", sound, error));
  EXPECT_EQ(error, "empty file (0 bytes)");
  EXPECT_FALSE(Studio::ProbeSoundFile("empty.ogg", info, error));
  EXPECT_EQ(error, "empty file (0 bytes)");
  Studio::VorbisStream stream;
  EXPECT_FALSE(stream.Open("empty.ogg", error));
  EXPECT_EQ(error, "empty file (0 bytes)");
}

// Read from a file, a WAV is taken piece by piece as from memory. One longer than a sound decoded
// whole may be is refused from its header, unread (a 250 MB one used to take 2 GB); the probe of
// a bank's sounds reads only the headers. The files are sparse: the disk holds little of them.
TEST(AudioSound, AWavFileIsReadInPiecesAndOneTooLongIsRefusedFromItsHeader) {
  Testing::ScopedWorkDir dir;
  std::vector<float> samples(2 * 40000);  // stereo frames over a few read pieces
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(static_cast<float>(i) * 0.01f);
  std::vector<std::uint8_t> bytes = MakeWav(samples, 2, 44100);
  const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  bytes.insert(bytes.begin() + 36, list.begin(), list.end());
  dir.WriteFile("long.wav", std::string(bytes.begin(), bytes.end()));
  PcmSound fromMemory, fromFile;
  std::string error;
  ASSERT_TRUE(Studio::ReadWavBytes(bytes, fromMemory, error)) << error;
  ASSERT_TRUE(Studio::ReadSoundFile("long.wav", fromFile, error)) << error;
  EXPECT_EQ(fromFile.Samples, fromMemory.Samples);
  EXPECT_EQ(fromFile.Frames(), 40000);

  // 8-bit mono: one byte a frame. The header claims the most a chunk can; the file holds `frames`.
  std::vector<std::uint8_t> header = MakeWav({}, 1, 48000, 1, 8);
  for (size_t at : {4u, 40u}) std::memset(header.data() + at, 0xFF, 4);
  for (const std::int64_t frames :
       {Studio::MaxWholeSoundFrames, Studio::MaxWholeSoundFrames + 1, std::int64_t{250} * 1000 * 1000}) {
    SCOPED_TRACE(frames);
    dir.WriteFile("huge.wav", std::string(header.begin(), header.end()));
    ASSERT_EQ(truncate("huge.wav", static_cast<off_t>(header.size()) + frames), 0);
    Studio::SoundFileInfo info;
    ASSERT_TRUE(Studio::ProbeSoundFile("huge.wav", info, error)) << error;
    EXPECT_EQ(info.Frames, frames);
    PcmSound sound;
    const bool decoded = Studio::ReadSoundFile("huge.wav", sound, error);
    EXPECT_EQ(decoded, frames <= Studio::MaxWholeSoundFrames);
    if (decoded) {
      EXPECT_EQ(sound.Frames(), frames);
    } else {
      EXPECT_EQ(error, "longer than 5760000 frames (" + std::to_string(frames) +
                           "), too long to decode whole; not read (long sounds belong in OGG Vorbis, "
                           "played as a stream)");
      EXPECT_TRUE(sound.Samples.empty());
    }
  }
}

}  // namespace
}  // namespace Nimb
