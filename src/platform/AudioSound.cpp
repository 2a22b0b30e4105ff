#include "platform/AudioSound.h"

#include <vorbis/vorbisfile.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/RegularFile.h"

namespace Nimb::Studio {

namespace {

constexpr std::uint16_t WavFormatPcm = 1;
constexpr std::uint16_t WavFormatFloat = 3;
constexpr std::uint16_t WavFormatExtensible = 0xFFFE;
constexpr int MaxChannels = 2;
constexpr long MaxSampleRate = 192000;  // Hz; nothing we play is recorded finer
constexpr int MaxHolesPerRead = 64;     // gaps stepped over in one Read before it gives up

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

constexpr const char* EmptyFile = "empty file (0 bytes)";
constexpr std::size_t WavPieceFrames = 16 * 1024;  // frames read from a WAV file at a time
constexpr int MaxWavChunks = 1000;                 // chunks walked to find the data; files have a few

using OpenFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Opens a sound file and learns its size; null with the reason in `error` otherwise.
OpenFile OpenSound(const std::string& path, std::uint64_t& size, std::string& error) {
  std::string whyNot;
  OpenFile file(OpenRegularFile(path, whyNot), &std::fclose);
  struct stat status {};
  if (!file) {
    error = whyNot;
  } else if (::fstat(::fileno(file.get()), &status) != 0) {
    error = std::string("cannot be read (") + std::strerror(errno) + ")";
    file.reset();
  } else {
    size = static_cast<std::uint64_t>(status.st_size);
  }
  return file;
}

// Where a WAV file's bytes come from: a whole file in memory, or an open file read as needed, so
// that a file is never held whole beside its decoded samples and a long one is refused unread.
class WavSource {
 public:
  explicit WavSource(const std::vector<std::uint8_t>& bytes) : memory(bytes.data()), size(bytes.size()) {}
  WavSource(std::FILE* file, std::uint64_t size) : file(file), size(size) {}
  std::uint64_t Size() const { return size; }
  // Copies `n` bytes from `at` into `out`; false when they are not all there.
  bool Read(std::uint64_t at, void* out, std::size_t n) const {
    if (at > size || n > size - at) return false;
    if (n == 0) return true;
    if (memory) {
      std::memcpy(out, memory + at, n);
      return true;
    }
    return ::fseeko(file, static_cast<off_t>(at), SEEK_SET) == 0 && std::fread(out, 1, n, file) == n;
  }

 private:
  const std::uint8_t* memory = nullptr;
  std::FILE* file = nullptr;
  std::uint64_t size = 0;
};

// A decoded sample kept to the [-1, 1] the mixer expects; NaN (which compares false) becomes 0.
float Clamped(float value) {
  if (!(value >= -1.0f)) return value < -1.0f ? -1.0f : 0.0f;
  return value > 1.0f ? 1.0f : value;
}

// One sample of the given encoding as a float in [-1, 1].
float DecodeSample(const std::uint8_t* p, std::uint16_t format, int bits) {
  if (format == WavFormatFloat) {
    if (bits == 32) {
      float value;
      std::memcpy(&value, p, 4);
      return Clamped(value);
    }
    double value;
    std::memcpy(&value, p, 8);
    // Clamped as a double: narrowing a value beyond the float range is undefined.
    if (std::isnan(value)) return 0.0f;
    return static_cast<float>(std::clamp(value, -1.0, 1.0));
  }
  switch (bits) {
    case 8:
      return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV samples are unsigned
    case 16:
      return static_cast<std::int16_t>(U16(p)) / 32768.0f;
    case 24: {
      std::int32_t value = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
      if (value & 0x800000) value -= 0x1000000;
      return value / 8388608.0f;
    }
    default:
      return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
  }
}

struct WavLayout {
  std::uint16_t Format = 0;
  int Channels = 0;
  int SampleRate = 0;
  int Bits = 0;
  std::uint64_t DataOffset = 0;
  std::uint64_t DataBytes = 0;
};

bool ParseWavLayout(const WavSource& source, WavLayout& layout, std::string& error) {
  std::uint8_t head[12];
  if (source.Size() == 0) {
    error = EmptyFile;
    return false;
  }
  if (!source.Read(0, head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  bool haveFormat = false;
  std::uint64_t at = 12;
  std::uint8_t chunk[8];
  int chunks = 0;
  while (source.Read(at, chunk, sizeof chunk)) {
    // Each chunk header is one read: a file of empty chunks (a sparse one, say) must not make a
    // walk of millions of them.
    if (++chunks > MaxWavChunks) {
      error = "more than " + std::to_string(MaxWavChunks) + " chunks before its data chunk";
      return false;
    }
    const std::uint64_t size = U32(chunk + 4);
    const std::uint64_t body = at + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      std::uint8_t format[26];  // the plain format's 16 bytes, up to the extensible sub-format
      if (size < 16 || !source.Read(body, format, 16)) {
        error = "format chunk is too short";
        return false;
      }
      layout.Format = U16(format);
      layout.Channels = U16(format + 2);
      layout.SampleRate = static_cast<int>(U32(format + 4));
      layout.Bits = U16(format + 14);
      if (layout.Format == WavFormatExtensible) {
        if (size < 40 || !source.Read(body, format, sizeof format)) {
          error = "extensible format chunk is too short";
          return false;
        }
        layout.Format = U16(format + 24);  // first two bytes of the sub-format GUID
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        error = "data chunk comes before the format chunk";
        return false;
      }
      layout.DataOffset = body;
      layout.DataBytes = std::min(size, source.Size() - body);
      break;
    }
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat) {
    error = "no format chunk";
    return false;
  }
  if (layout.DataOffset == 0) {
    error = "no data chunk";
    return false;
  }
  const bool pcmOk = layout.Format == WavFormatPcm &&
                     (layout.Bits == 8 || layout.Bits == 16 || layout.Bits == 24 || layout.Bits == 32);
  const bool floatOk = layout.Format == WavFormatFloat && (layout.Bits == 32 || layout.Bits == 64);
  if (!pcmOk && !floatOk) {
    error = "unsupported sample encoding (format " + std::to_string(layout.Format) + ", " +
            std::to_string(layout.Bits) + " bits)";
    return false;
  }
  if (layout.Channels < 1 || layout.Channels > MaxChannels) {
    error = "unsupported channel count " + std::to_string(layout.Channels) + " (1 or 2 are played)";
    return false;
  }
  if (layout.SampleRate <= 0) {
    error = "sample rate is not positive";
    return false;
  }
  return true;
}

// Decodes the whole data chunk, piece by piece, after checking from the header that its samples
// stay within what a sound decoded whole may take.
bool DecodeWav(const WavSource& source, PcmSound& sound, std::string& error) {
  WavLayout layout;
  if (!ParseWavLayout(source, layout, error)) return false;
  const std::size_t sampleBytes = static_cast<std::size_t>(layout.Bits / 8);
  const std::size_t channels = static_cast<std::size_t>(layout.Channels);
  const std::size_t frameBytes = sampleBytes * channels;
  const std::uint64_t frames = layout.DataBytes / frameBytes;
  if (frames > static_cast<std::uint64_t>(MaxWholeSoundFrames)) {
    error = "longer than " + std::to_string(MaxWholeSoundFrames) + " frames (" + std::to_string(frames) +
            "), too long to decode whole; not read (long sounds belong in OGG Vorbis, played as a stream)";
    return false;
  }
  sound.Channels = layout.Channels;
  sound.SampleRate = layout.SampleRate;
  sound.Samples.resize(static_cast<std::size_t>(frames) * channels);
  std::vector<std::uint8_t> piece(WavPieceFrames * frameBytes);
  float* sample = sound.Samples.data();
  for (std::uint64_t frame = 0; frame < frames;) {
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(WavPieceFrames, frames - frame));
    if (!source.Read(layout.DataOffset + frame * frameBytes, piece.data(), count * frameBytes)) {
      error = "cannot be read (it shrank or failed while being read)";
      sound.Samples.clear();
      return false;
    }
    for (const std::uint8_t* p = piece.data(); p < piece.data() + count * frameBytes; p += sampleBytes)
      *sample++ = DecodeSample(p, layout.Format, layout.Bits);
    frame += count;
  }
  return true;
}

}  // namespace

bool ReadWavBytes(const std::vector<std::uint8_t>& bytes, PcmSound& sound, std::string& error) {
  return DecodeWav(WavSource(bytes), sound, error);
}

bool ReadWavFile(const std::string& path, PcmSound& sound, std::string& error) {
  std::uint64_t size = 0;
  const OpenFile file = OpenSound(path, size, error);
  return file && DecodeWav(WavSource(file.get(), size), sound, error);
}

bool ReadVorbisFile(const std::string& path, PcmSound& sound, std::string& error) {
  VorbisStream stream;
  if (!stream.Open(path, error)) return false;
  sound.Channels = stream.Channels();
  sound.SampleRate = stream.SampleRate();
  sound.Samples.clear();
  constexpr int Piece = 4096;
  std::vector<float> piece(static_cast<size_t>(Piece * sound.Channels));
  std::int64_t frames = 0;
  while (const int got = stream.Read(piece.data(), Piece)) {
    frames += got;
    if (frames > MaxWholeSoundFrames) {
      error = "longer than " + std::to_string(MaxWholeSoundFrames) +
              " frames, too long to decode whole (mark its event as a stream)";
      sound.Samples.clear();
      return false;
    }
    sound.Samples.insert(sound.Samples.end(), piece.begin(), piece.begin() + got * sound.Channels);
  }
  return true;
}

namespace {

// Whether an open sound file starts as OGG does; it is read from its start again afterwards.
bool IsVorbisFile(std::FILE* file) {
  char magic[4] = {};
  return std::fread(magic, 1, sizeof magic, file) == sizeof magic && std::memcmp(magic, "OggS", 4) == 0;
}

}  // namespace

bool ReadSoundFile(const std::string& path, PcmSound& sound, std::string& error) {
  std::uint64_t size = 0;
  const OpenFile file = OpenSound(path, size, error);
  if (!file) return false;
  if (IsVorbisFile(file.get())) return ReadVorbisFile(path, sound, error);
  return DecodeWav(WavSource(file.get(), size), sound, error);
}

bool ProbeSoundFile(const std::string& path, SoundFileInfo& info, std::string& error) {
  std::uint64_t size = 0;
  const OpenFile file = OpenSound(path, size, error);
  if (!file) return false;
  if (IsVorbisFile(file.get())) {
    VorbisStream stream;
    if (!stream.Open(path, error)) return false;
    info.Channels = stream.Channels();
    info.SampleRate = stream.SampleRate();
    info.Frames = 0;
    info.Vorbis = true;
    return true;
  }
  // Only the chunk headers are read: the data chunk may follow others, and is not needed here.
  WavLayout layout;
  if (!ParseWavLayout(WavSource(file.get(), size), layout, error)) return false;
  info.Channels = layout.Channels;
  info.SampleRate = layout.SampleRate;
  info.Frames = static_cast<std::int64_t>(layout.DataBytes /
                                          (static_cast<std::uint64_t>(layout.Bits / 8) * layout.Channels));
  return true;
}

namespace {

// libvorbisfile reads through these, so that the file is opened by OpenRegularFile.
size_t ReadPiece(void* out, size_t size, size_t count, void* file) {
  return std::fread(out, size, count, static_cast<std::FILE*>(file));
}
int SeekTo(void* file, ogg_int64_t offset, int whence) {
  return ::fseeko(static_cast<std::FILE*>(file), static_cast<off_t>(offset), whence);
}
int CloseFile(void* file) { return std::fclose(static_cast<std::FILE*>(file)); }
long TellAt(void* file) { return static_cast<long>(::ftello(static_cast<std::FILE*>(file))); }
constexpr ov_callbacks FileCallbacks = {&ReadPiece, &SeekTo, &CloseFile, &TellAt};

const char* VorbisErrorText(int code) {
  switch (code) {
    case OV_EREAD:
      return "reading failed";
    case OV_ENOTVORBIS:
      return "no Vorbis stream in it";
    case OV_EVERSION:
      return "Vorbis version not supported";
    case OV_EBADHEADER:
      return "its Vorbis headers are damaged";
    case OV_EFAULT:
      return "the decoder failed";
    default:
      return "not decodable";
  }
}

}  // namespace

VorbisStream::VorbisStream() = default;
VorbisStream::~VorbisStream() { Close(); }

void VorbisStream::Close() {
  if (decoder) ov_clear(decoder.get());  // also closes the file
  decoder.reset();
  channels = 0;
  sampleRate = 0;
}

bool VorbisStream::Open(const std::string& path, std::string& error) {
  Close();
  std::uint64_t size = 0;
  OpenFile opening = OpenSound(path, size, error);
  if (!opening) return false;
  if (size == 0) {
    error = EmptyFile;
    return false;
  }
  std::FILE* file = opening.release();  // the decoder closes it once it has taken it
  auto opened = std::make_unique<OggVorbis_File>();
  if (const int code = ov_open_callbacks(file, opened.get(), nullptr, 0, FileCallbacks); code != 0) {
    std::fclose(file);  // a failed open leaves the file to its caller
    error = std::string("not a readable OGG Vorbis file (") + VorbisErrorText(code) + ")";
    return false;
  }
  decoder = std::move(opened);
  const vorbis_info* info = ov_info(decoder.get(), -1);
  const int fileChannels = info ? info->channels : 0;
  const long rate = info ? info->rate : 0;
  if (fileChannels < 1 || fileChannels > MaxChannels || rate <= 0 || rate > MaxSampleRate) {
    error = "unsupported OGG Vorbis shape (" + std::to_string(fileChannels) + " channels, " +
            std::to_string(rate) + " Hz; 1 or 2 channels up to " + std::to_string(MaxSampleRate) +
            " Hz are played)";
    Close();
    return false;
  }
  channels = fileChannels;
  sampleRate = static_cast<int>(rate);
  return true;
}

int VorbisStream::Read(float* out, int frames) {
  if (!decoder || frames <= 0) return 0;
  int total = 0;
  int holes = 0;
  // A call may return fewer frames than asked before the end; keep going until full or done.
  while (total < frames) {
    float** pcm = nullptr;
    int link = 0;
    const long got = ov_read_float(decoder.get(), &pcm, frames - total, &link);
    if (got == OV_HOLE && ++holes <= MaxHolesPerRead) continue;  // a gap in the data: step over it
    if (got <= 0) break;
    // A chained file may change its shape at a link; what we set up to play ends there.
    const vorbis_info* info = ov_info(decoder.get(), link);
    if (!info || info->channels != channels || info->rate != sampleRate) break;
    for (long i = 0; i < got; ++i)
      for (int c = 0; c < channels; ++c) out[(total + i) * channels + c] = Clamped(pcm[c][i]);
    total += static_cast<int>(got);
  }
  return total;
}

void VorbisStream::Rewind() {
  if (decoder && ov_pcm_seek(decoder.get(), 0) != 0) ov_raw_seek(decoder.get(), 0);
}

}  // namespace Nimb::Studio
