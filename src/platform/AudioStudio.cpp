/*
 * Plays the events of sound banks through OpenAL Soft, on a sound device or into a loopback output
 * that is mixed on demand. A system owns banks, buses and instances; a bank owns its event
 * descriptions, and an instance joins one description to one OpenAL source. Short sounds are
 * decoded on a worker into a buffer shared by the instances of an event, while streamed events
 * give each instance its own decoder and a small ring of buffers. The public classes are thin
 * handles cast to the data structs here. A system must be created and initialized before banks
 * load, and update must then run regularly: it mixes a loopback output, moves fades, refills
 * streams, frees released instances and collects finished decodes.
 */
#include "platform/AudioStudio.h"

#include <dlfcn.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>

#include "platform/AudioBank.h"
#include "platform/AudioSound.h"
#include "platform/InputSource.h"

namespace Nimb::Studio {

namespace {

// Shared by all systems in the process; a message is printed when its level is not above this one.
DebugLevel debugLevel = DebugLevel::Error;

void Diagnose(DebugLevel level, const std::string& text) {
  if (level != DebugLevel::None && level <= debugLevel) std::fprintf(stderr, "Audio: %s\n", text.c_str());
}

// A stream source is kept fed by cycling these buffers: played ones are unqueued, filled again and
// queued at the back.
constexpr int StreamBufferCount = 4;
constexpr int StreamBufferFrames = 8192;  // about 0.19 s at 44.1 kHz; four of them bridge a stall of 0.7 s
constexpr int MixChunkFrames = 1024;      // rendered mixes are cut so streams are refilled in between
constexpr std::int64_t MaxCatchUpSeconds = 60;  // a longer gap in the clock is skipped, not mixed
constexpr int MaxChannelLimit = 4096;

// Indexed by the numeric result code in ErrorString, so the order here must follow the codes; a
// new code needs its text at the same position.
const char* const ResultTexts[] = {
    "No error.",
    "An invalid parameter was passed to the audio layer.",
    "The handle is not valid (released or never created).",
    "The audio layer was built for another interface version.",
    "The audio system is initialised already.",
    "The audio system has not been initialised.",
    "No audio output could be opened.",
    "The file was not found.",
    "The file could not be read.",
    "The file is not a valid bank.",
    "The sound file is not in a playable format.",
    "Too many event instances are alive at once.",
    "The string was truncated to fit the buffer.",
    "No bus or event with that path exists.",
    "The audio mixer refused a request.",
};

// Copies as much as fits and always terminates what it writes. For "bus:/sfx" (8 characters) and a
// size of 5, room is 4, out becomes "bus:", the result is ErrTruncated and retrieved is 9, the
// size a full copy needs with its terminator.
Result CopyPath(const std::string& text, char* out, int size, int* retrieved) {
  if (retrieved) *retrieved = static_cast<int>(text.size()) + 1;
  if (!out) return retrieved ? Ok : ErrInvalidParam;  // asking only for the length is allowed
  if (size <= 0) return ErrInvalidParam;
  const size_t room = static_cast<size_t>(size) - 1;
  const size_t n = std::min(room, text.size());
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return n < text.size() ? ErrTruncated : Ok;
}

// Cuts the last path element: "bus:/sfx/ui" gives "bus:/sfx", and "bus:/sfx", whose last slash is
// the one at 4, gives the master bus.
std::string ParentBusPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash <= 4 ? "bus:/" : path.substr(0, slash);  // "bus:/" is 5 bytes; its slash is at 4
}

struct SystemData;

// One node of the bus tree, held by SystemData::Buses under its path. Banks, descriptions and
// child buses keep plain pointers to it, so a bus must live until all of those are gone.
struct BusData final : Bus {
  SystemData* Owner = nullptr;
  std::string Path;
  BusData* Parent = nullptr;  // null for the master bus "bus:/"
  bool Paused = false;
  bool Muted = false;
  float Volume = 1.0f;

  // Pausing a bus leaves the flags of the buses below it alone, so the answer comes from walking
  // up to the master bus. Resuming a parent therefore does not resume a child that was paused by
  // itself.
  bool HeldByPause() const {
    for (const BusData* bus = this; bus; bus = bus->Parent)
      if (bus->Paused) return true;
    return false;
  }
  // The product of the volumes from this bus up to the master bus; 0 when one of them is muted.
  float Gain() const {
    float gain = 1.0f;
    // Muting does not touch Volume, so the old level is back as soon as the mute is lifted. With
    // volumes 0.5 here and 0.8 on the parent the product is 0.4.
    for (const BusData* bus = this; bus; bus = bus->Parent) gain *= bus->Muted ? 0.0f : bus->Volume;
    return gain;
  }
};

// A sound decoded away from the mixer, or why it could not be.
struct DecodedSound {
  PcmSound Sound;
  std::string Error;  // empty when decoded
};

// An event of a bank with its shared sample. The sample is loaded when SampleLoaded is set, on its
// way while Decoding is valid, and otherwise absent, with DecodeFailed telling a failure from a
// sound nobody asked for.
struct DescriptionData final : EventDescription {
  SystemData* Owner = nullptr;
  EventDefinition Definition;
  BusData* Output = nullptr;
  ALuint Buffer = 0;  // the whole decoded sound, for events that are not streamed
  bool SampleLoaded = false;
  std::int64_t SampleBytes = 0;        // what Buffer holds
  // A future from std::async waits for its worker when destroyed, so dropping a description in the
  // middle of a decode blocks until that decode ends.
  std::future<DecodedSound> Decoding;  // loadSampleData's worker, until update takes its sound
  bool UnloadWanted = false;           // unloadSampleData waits for an instance or a decode
  bool DecodeFailed = false;           // the last decode failed
};

// One playable voice. It counts as playing while Started is set and Finished is not, which stays
// true while its bus is paused or while it fades out.
struct InstanceData final : EventInstance {
  DescriptionData* Description = nullptr;
  ALuint Source = 0;
  bool Started = false;
  bool Finished = false;
  bool Released = false;
  // stop(AllowFadeOut): the gain falls from 1 at FadeStartNs (engine clock) to 0 StopFadeSeconds later.
  bool FadingOut = false;
  std::int64_t FadeStartNs = 0;
  float FadeGain = 1.0f;
  // Streamed events only.
  std::unique_ptr<VorbisStream> Stream;
  // The names of all the stream's buffers, kept for deletion; FreeBuffers lists those among them
  // that are not queued on the source at the moment.
  ALuint StreamBuffers[StreamBufferCount] = {};
  std::vector<ALuint> FreeBuffers;
  // Set when the decoder gives nothing more. Without it, a stopped source could not be told from
  // one that merely ran dry.
  bool StreamEnded = false;
};

struct BankData final : Bank {
  SystemData* Owner = nullptr;
  std::string Path;
  std::vector<std::unique_ptr<DescriptionData>> Events;
  std::vector<BusData*> Buses;
};

struct CoreData final : CoreSystem {
  SystemData* Owner = nullptr;
};

// The state behind a System handle. In the rendered modes time is counted in frames: ClockBaseNs
// plus FramesMixed at SampleRate is the moment up to which the mix has been made.
struct SystemData final : System {
  bool Initialized = false;
  int MaxChannels = 0;
  OutputMode Mode = OutputMode::Device;
  int SampleRate = 0;
  ALCdevice* Device = nullptr;
  ALCcontext* Context = nullptr;
  // Looked up at run time when a loopback output is opened; Mix is its user, so it stays null
  // while a real device plays.
  LPALCRENDERSAMPLESSOFT RenderSamples = nullptr;
  std::int64_t ClockBaseNs = 0;    // engine clock when mixing frame 0 was due
  std::int64_t ClockStartNs = -1;  // OutputSettings::ClockStartNs
  std::int64_t LastClockNs = 0;
  std::int64_t FramesMixed = 0;  // frames rendered since ClockBaseNs
  std::vector<float> Captured;
  std::vector<float> Scratch;  // decoded stream pieces
  std::vector<float> Discard;  // the silent output's mix
  CoreData Core;
  std::map<std::string, std::unique_ptr<BusData>> Buses;
  std::map<std::string, std::unique_ptr<BankData>> Banks;  // by the bank file's canonical path
  // Handles given to callers point into these objects, so they are held by unique_ptr and do not
  // move when the vector grows or is compacted.
  std::vector<std::unique_ptr<InstanceData>> Instances;

  bool Rendered() const { return Mode != OutputMode::Device; }

  // OpenAL calls act on the current context, which is shared by the whole process. Entry points
  // that touch sources or buffers call this first, in case another system or library made its own
  // context current.
  void Use() const {
    if (Context && alcGetCurrentContext() != Context) alcMakeContextCurrent(Context);
  }

  // Adds the missing ancestors first, by recursion that ends at "bus:/". Asking for "bus:/sfx/ui"
  // in an empty system makes the master bus, then "bus:/sfx", then the bus itself, so Parent is
  // null for the master bus alone.
  BusData* FindOrAddBus(const std::string& path) {
    if (auto found = Buses.find(path); found != Buses.end()) return found->second.get();
    BusData* parent = path == "bus:/" ? nullptr : FindOrAddBus(ParentBusPath(path));
    auto bus = std::make_unique<BusData>();
    bus->Owner = this;
    bus->Path = path;
    bus->Parent = parent;
    return Buses.emplace(path, std::move(bus)).first->second.get();
  }

  // Instances holding a channel: every one not freed yet, released ones still playing included.
  int LiveInstances() const { return static_cast<int>(Instances.size()); }

  Result OpenDevice();
  Result OpenRenderedOutput(bool announceFallback);
  void Mix(std::int64_t frames);
  // Moves the fade-outs on to the engine clock time `nowNs`; those that are done stop.
  void AdvanceFades(std::int64_t nowNs);
  void RefillStreams();
  void FreeInstance(InstanceData& instance);
  // Whether an instance of the event holds a source (and with it the event's buffer).
  bool HasInstanceOf(const DescriptionData& description) const {
    for (const auto& instance : Instances)
      if (instance->Description == &description) return true;
    return false;
  }
  // The decodes finished since the last update go to the mixer; unloads that waited are done.
  void FollowSampleLoads();
  void Close();
};

ALenum FloatFormat(int channels) { return channels == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32; }

SystemData* Of(System* system) { return static_cast<SystemData*>(system); }
const SystemData* Of(const System* system) { return static_cast<const SystemData*>(system); }
BusData* Of(Bus* bus) { return static_cast<BusData*>(bus); }
const BusData* Of(const Bus* bus) { return static_cast<const BusData*>(bus); }
InstanceData* Of(EventInstance* instance) { return static_cast<InstanceData*>(instance); }
const InstanceData* Of(const EventInstance* instance) { return static_cast<const InstanceData*>(instance); }
DescriptionData* Of(EventDescription* description) { return static_cast<DescriptionData*>(description); }
const DescriptionData* Of(const EventDescription* description) {
  return static_cast<const DescriptionData*>(description);
}
const BankData* Of(const Bank* bank) { return static_cast<const BankData*>(bank); }
BankData* Of(Bank* bank) { return static_cast<BankData*>(bank); }

// Reads a whole sound file; safe on any thread (it touches nothing of the mixer).
DecodedSound DecodeSound(const std::string& file) {
  DecodedSound decoded;
  // An empty Error means success to TakeSample, so a failure that came without a reason is given
  // one here.
  if (!ReadSoundFile(file, decoded.Sound, decoded.Error) && decoded.Error.empty())
    decoded.Error = "cannot be decoded";
  return decoded;
}

// Hands a decoded sound to the mixer as the event's buffer.
Result TakeSample(DescriptionData& description, DecodedSound decoded) {
  if (!decoded.Error.empty()) {
    Diagnose(DebugLevel::Error, description.Definition.File + ": " + decoded.Error);
    description.DecodeFailed = true;
    return ErrSoundFormat;
  }
  const PcmSound& sound = decoded.Sound;
  description.Owner->Use();
  // Clears an error left by earlier calls, so that the check below speaks of these two calls
  // alone.
  alGetError();
  alGenBuffers(1, &description.Buffer);
  // OpenAL copies the samples during this call, so the decoded floats may be dropped when the
  // function returns.
  alBufferData(description.Buffer, FloatFormat(sound.Channels), sound.Samples.data(),
               static_cast<ALsizei>(sound.Samples.size() * sizeof(float)), sound.SampleRate);
  if (alGetError() != AL_NO_ERROR) {
    Diagnose(DebugLevel::Error, description.Definition.File + ": OpenAL did not take the sound");
    // The buffer name may exist although its data was refused; it is deleted so that a later
    // attempt does not leak it.
    if (description.Buffer) alDeleteBuffers(1, &description.Buffer);
    description.Buffer = 0;
    description.DecodeFailed = true;
    return ErrInternal;
  }
  description.SampleLoaded = true;
  description.DecodeFailed = false;
  // Size of the floats handed over: one second of stereo at 48000 Hz is 96000 samples, or 384000
  // bytes.
  description.SampleBytes = static_cast<std::int64_t>(sound.Samples.size() * sizeof(float));
  return Ok;
}

// Makes sure a non-streamed event's sound is in its OpenAL buffer: takes the worker's decode
// (waiting for it) or decodes it here.
Result LoadSample(DescriptionData& description) {
  // Somebody needs the sound again, which cancels an unload still waiting for its turn.
  description.UnloadWanted = false;
  if (description.SampleLoaded) return Ok;
  // Taking the result leaves Decoding invalid, so the sound is handed over once. After a failed
  // decode there is neither a future nor a loaded sample, and the file is tried again, on the
  // calling thread.
  DecodedSound decoded =
      description.Decoding.valid() ? description.Decoding.get() : DecodeSound(description.Definition.File);
  return TakeSample(description, std::move(decoded));
}

// Starts decoding the sound on a worker unless it is loaded or loading.
void StartLoadingSample(DescriptionData& description) {
  // Cleared even when the sound is already loaded or loading, so a load request after an unload
  // request wins.
  description.UnloadWanted = false;
  if (description.Definition.Stream || description.SampleLoaded || description.Decoding.valid()) return;
  // The launch policy matters: a deferred task would never report ready to the poll in
  // FollowSampleLoads. std::async copies the path, so the worker does not read the description.
  description.Decoding = std::async(std::launch::async, DecodeSound, description.Definition.File);
}

// No source may still hold the buffer, since OpenAL refuses to delete one in use; callers check
// HasInstanceOf first. Calling it with nothing loaded just resets the fields.
void FreeSample(DescriptionData& description) {
  if (description.Buffer) {
    description.Owner->Use();
    alDeleteBuffers(1, &description.Buffer);
  }
  description.Buffer = 0;
  description.SampleLoaded = false;
  description.SampleBytes = 0;
  description.UnloadWanted = false;
}

// Applies the bus states to one instance: gain from mute, and pause or resume.
void ApplyBusState(InstanceData& instance) {
  if (!instance.Source) return;
  const BusData& bus = *instance.Description->Output;
  // Three factors multiply here: a bus gain of 0.5, an event volume of 0.8 and a fade at half way
  // (0.5) give 0.2. The gain is set even before the start, so the first sample is heard at the
  // right level.
  alSourcef(instance.Source, AL_GAIN,
            bus.Gain() * instance.Description->Definition.Volume * instance.FadeGain);
  if (!instance.Started || instance.Finished) return;
  ALint state = AL_INITIAL;
  alGetSourcei(instance.Source, AL_SOURCE_STATE, &state);
  // A sound started under a paused bus stays in AL_INITIAL and one paused later is in AL_PAUSED;
  // both play once no bus above holds them. AL_STOPPED is left out, because playing it would start
  // a finished sound again.
  if (bus.HeldByPause()) {
    if (state == AL_PLAYING) alSourcePause(instance.Source);
  } else if (state == AL_PAUSED || state == AL_INITIAL) {
    alSourcePlay(instance.Source);
  }
}

// Fills a stream buffer from the decoder, wrapping round for looping events. Returns the frames.
int FillStreamBuffer(InstanceData& instance, ALuint buffer, std::vector<float>& scratch) {
  VorbisStream& stream = *instance.Stream;
  const int channels = stream.Channels();
  // The scratch vector belongs to the system and serves its streams in turn, so its content is
  // good only until the next fill.
  scratch.resize(static_cast<size_t>(StreamBufferFrames * channels));
  int frames = stream.Read(scratch.data(), StreamBufferFrames);
  // Wraps as often as it takes to fill the buffer. With a file of 3000 frames, full reads add
  // 3000, 3000 and then 2192 frames to reach 8192, so a loop has no gap at the seam.
  while (frames < StreamBufferFrames && instance.Description->Definition.Loop) {
    stream.Rewind();
    const int more = stream.Read(scratch.data() + frames * channels, StreamBufferFrames - frames);
    if (more == 0) break;  // an empty file would loop for ever
    frames += more;
  }
  // With no frames the buffer keeps its old content, and the caller must not queue it.
  if (frames > 0)
    alBufferData(buffer, FloatFormat(channels), scratch.data(),
                 static_cast<ALsizei>(static_cast<size_t>(frames * channels) * sizeof(float)),
                 stream.SampleRate());
  return frames;
}

// Runs in three steps: take back the played buffers, fill and queue the free ones, then restart a
// source that ran dry. It needs Started to be set and the system's context to be current.
void RefillStream(InstanceData& instance, std::vector<float>& scratch) {
  if (!instance.Stream || !instance.Started || instance.Finished) return;
  ALint processed = 0;
  alGetSourcei(instance.Source, AL_BUFFERS_PROCESSED, &processed);
  // Only processed buffers may be unqueued, and they leave from the front of the queue, so the
  // count read above bounds the loop.
  while (processed-- > 0) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(instance.Source, 1, &buffer);
    instance.FreeBuffers.push_back(buffer);
  }
  while (!instance.StreamEnded && !instance.FreeBuffers.empty()) {
    // The buffer leaves the free list only after it was filled; when the decoder is at its end it
    // stays there for the next start.
    const ALuint buffer = instance.FreeBuffers.back();
    if (FillStreamBuffer(instance, buffer, scratch) == 0) {
      instance.StreamEnded = true;
      break;
    }
    instance.FreeBuffers.pop_back();
    alSourceQueueBuffers(instance.Source, 1, &buffer);
  }
  // Read after queueing, so that a restart is attempted only when there is something to play. A
  // source that ran dry under a paused bus is not restarted by ApplyBusState; a later refill does
  // it once the pause is lifted.
  ALint state = AL_INITIAL;
  alGetSourcei(instance.Source, AL_SOURCE_STATE, &state);
  ALint queued = 0;
  alGetSourcei(instance.Source, AL_BUFFERS_QUEUED, &queued);
  // The source ran dry before the decoder had more: carry on where it stopped.
  if (state == AL_STOPPED && queued > 0 && !instance.Description->Output->HeldByPause())
    alSourcePlay(instance.Source);
}

// Notes an instance that has played to its end.
void CheckFinished(InstanceData& instance) {
  // The end is noticed by asking the source, not by a callback, so callers run this before they
  // rely on Finished.
  if (!instance.Started || instance.Finished || !instance.Source) return;
  ALint state = AL_INITIAL;
  alGetSourcei(instance.Source, AL_SOURCE_STATE, &state);
  if (state != AL_STOPPED) return;
  if (instance.Stream) {
    ALint queued = 0;
    alGetSourcei(instance.Source, AL_BUFFERS_QUEUED, &queued);
    ALint processed = 0;
    alGetSourcei(instance.Source, AL_BUFFERS_PROCESSED, &processed);
    // A stream's source also stops when it was refilled too late. It is done only when the decoder
    // has ended and no queued buffer is left unplayed.
    if (!instance.StreamEnded || queued > processed) return;  // ran dry, not done
  }
  instance.Finished = true;
}

// No sound goes through an effect slot: each of the context's 256 voices then keeps no send state
// (0.75 MB less).
constexpr ALCint NoEffectSends[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};

// alsa-lib prints every error of its configuration search to standard error, a dozen lines on a
// machine without a sound card, before OpenAL Soft moves on. OpenAL Soft loads alsa-lib itself;
// its error handler is set here, in the same library, to drop them. What went wrong is still
// said once, by the silent output's line. Also quiets OpenAL Soft's own error log unless the user
// asked for it (ALSOFT_LOGLEVEL).
using SoundLibraryErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                          const char* format, ...);
void IgnoreSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}

void QuietSoundLibraries() {
  // The initializer of a local static runs once, even when several threads arrive together, so
  // repeated calls cost nothing.
  static const bool done = [] {
    ::setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
    // Where the library or the function cannot be found, nothing is set and opening the device
    // goes on as usual.
    if (void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
      using SetHandler = int (*)(SoundLibraryErrorHandler);
      if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreSoundLibraryError);
      // Kept loaded: OpenAL Soft uses the same library, with the handler set.
    }
    return true;
  }();
  (void)done;
}

// The device StartOpeningDevice is opening, if any; closed at exit when nothing took it.
struct PendingOpen {
  std::future<ALCdevice*> Device;
  // Waits for a worker that is still opening the device. Once somebody has taken the result the
  // future is invalid, so a device in use is not closed here.
  ~PendingOpen() {
    if (!Device.valid()) return;
    if (ALCdevice* device = Device.get()) alcCloseDevice(device);
  }
};

// A local static, built on first use; StartOpeningDevice stores into the returned reference and
// TakePendingDevice empties it.
std::future<ALCdevice*>& PendingDevice() {
  static PendingOpen pending;
  return pending.Device;
}

// The device the pending open gave (null when it failed or none is pending).
ALCdevice* TakePendingDevice() {
  std::future<ALCdevice*>& pending = PendingDevice();
  // May block until the worker is done. The future is invalid afterwards, so the device passes to
  // the caller, who has to close it.
  return pending.valid() ? pending.get() : nullptr;
}

Result SystemData::OpenDevice() {
  QuietSoundLibraries();
  // A pending open that failed gives null and leads straight to the silent output, without a
  // second attempt on this thread.
  Device = PendingDevice().valid() ? TakePendingDevice() : alcOpenDevice(nullptr);
  if (!Device) return OpenRenderedOutput(true);
  Context = alcCreateContext(Device, NoEffectSends);
  if (!Context) {
    alcCloseDevice(Device);
    Device = nullptr;
    return OpenRenderedOutput(true);
  }
  alcMakeContextCurrent(Context);
  ALCint rate = 0;
  // The device decides the rate, and the one from the settings is replaced by it.
  alcGetIntegerv(Device, ALC_FREQUENCY, 1, &rate);
  SampleRate = rate;
  Mode = OutputMode::Device;
  return Ok;
}

// Opens a loopback device, which mixes nothing until RenderSamples asks for frames; time in it
// moves as far as Mix takes it. It serves the silent and capture modes and stands in for a device
// that could not be opened.
Result SystemData::OpenRenderedOutput(bool announceFallback) {
  if (announceFallback)
    Diagnose(DebugLevel::Error, "no sound device could be opened; playing into a silent output");
  auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  RenderSamples =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") || !openLoopback || !supported || !RenderSamples) {
    Diagnose(DebugLevel::Error, "OpenAL Soft has no loopback output");
    return ErrOutputInit;
  }
  Device = openLoopback(nullptr);
  if (!Device || !supported(Device, SampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    Diagnose(DebugLevel::Error,
             "the loopback output cannot mix stereo float at " + std::to_string(SampleRate) + " Hz");
    if (Device) alcCloseDevice(Device);
    Device = nullptr;
    return ErrOutputInit;
  }
  // Pairs of name and value, closed by a single 0. The format must be the one checked above, as
  // Mix sizes its target for two floats a frame.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               SampleRate,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               ALC_MAX_AUXILIARY_SENDS,
                               0,
                               0};
  Context = alcCreateContext(Device, attributes);
  if (!Context) {
    alcCloseDevice(Device);
    Device = nullptr;
    return ErrOutputInit;
  }
  alcMakeContextCurrent(Context);
  // Still Device here means this is the fallback. The change makes Rendered() true, without which
  // update would never mix and sounds would never reach their end.
  if (Mode == OutputMode::Device) Mode = OutputMode::Silent;
  // Frame 0 is due at this moment. A ClockStartNs of 0 or more sets it explicitly; a negative one
  // means the clock's present time.
  ClockBaseNs = LastClockNs = ClockStartNs >= 0 ? ClockStartNs : GetInputSource().NowNs();
  FramesMixed = 0;
  return Ok;
}

void SystemData::RefillStreams() {
  for (auto& instance : Instances) RefillStream(*instance, Scratch);
}

// Ends playback now: the source stops and the instance counts as played to its end.
void StopNow(InstanceData& instance) {
  // A stream keeps its queued buffers here; they are taken off when it starts again or is freed.
  if (instance.Source) alSourceStop(instance.Source);
  instance.FadingOut = false;
  // An instance that was never started stays that way, and does not turn into one that has ended.
  if (instance.Started) instance.Finished = true;
}

// The gain depends on the time since the fade began, not on how often this runs: a quarter of the
// way through it is 0.75. Time goes on under a paused bus too, so such a fade also ends and stops
// the instance.
void SystemData::AdvanceFades(std::int64_t nowNs) {
  constexpr double fadeNs = StopFadeSeconds * 1e9;
  for (auto& instance : Instances) {
    if (!instance->FadingOut) continue;
    const double gone = static_cast<double>(nowNs - instance->FadeStartNs) / fadeNs;
    // While a mix catches up, its time can lie before FadeStartNs; gone is then negative and the
    // clamp holds the gain at 1 until the stop was really asked for.
    instance->FadeGain = static_cast<float>(std::clamp(1.0 - gone, 0.0, 1.0));
    if (instance->FadeGain <= 0.0f)
      StopNow(*instance);
    else
      ApplyBusState(*instance);
  }
}

// Renders in chunks, with fades and streams brought up to date before each: 2500 frames become
// 1024, 1024 and 452. The fade time is the time of the chunk, not of the call, and is computed
// from whole seconds and the rest so that the product stays within 64 bits. A count of 0 or less
// does nothing.
void SystemData::Mix(std::int64_t frames) {
  while (frames > 0) {
    // Fades move on chunk by chunk, so a rendered mix hears them as smooth as a device does.
    AdvanceFades(ClockBaseNs + FramesMixed / SampleRate * 1000000000 +
                 FramesMixed % SampleRate * 1000000000 / SampleRate);
    RefillStreams();
    const int chunk = static_cast<int>(std::min<std::int64_t>(frames, MixChunkFrames));
    // Capture appends each chunk to what is waiting to be taken; the silent output writes over the
    // same scratch space again and again.
    std::vector<float>& target = Mode == OutputMode::Capture ? Captured : Discard;
    const size_t at = Mode == OutputMode::Capture ? target.size() : 0;
    target.resize(at + static_cast<size_t>(chunk) * 2);
    RenderSamples(Device, target.data() + at, chunk);
    frames -= chunk;
    FramesMixed += chunk;
  }
}

// The order matters: a stopped source can let go of its buffers, and only buffers no source holds
// can be deleted. The caller makes the context current beforehand and removes the instance from
// the list afterwards.
void SystemData::FreeInstance(InstanceData& instance) {
  if (instance.Source) {
    alSourceStop(instance.Source);
    alSourcei(instance.Source, AL_BUFFER, 0);
    alDeleteSources(1, &instance.Source);
  }
  if (instance.Stream) alDeleteBuffers(StreamBufferCount, instance.StreamBuffers);
  instance.Source = 0;
}

void SystemData::FollowSampleLoads() {
  for (auto& [path, bank] : Banks)
    for (auto& description : bank->Events) {
      DescriptionData& event = *description;
      // A wait of zero only asks whether the worker is done, so update never blocks on a decode.
      if (event.Decoding.valid() &&
          event.Decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        DecodedSound decoded = event.Decoding.get();
        if (event.UnloadWanted)
          event.UnloadWanted = false;  // unloaded before it was ever handed over
        else
          TakeSample(event, std::move(decoded));
      }
      // Waits until neither a worker nor an instance is left, as the buffer cannot be deleted
      // while a source holds it.
      if (event.UnloadWanted && !event.Decoding.valid() && !HasInstanceOf(event)) FreeSample(event);
    }
}

// Takes things down from user to used: sources, then sample buffers, then banks and the buses they
// point to, then the context and its device. With nothing opened it finds empty lists and null
// pointers and does nothing.
void SystemData::Close() {
  Use();
  for (auto& instance : Instances) FreeInstance(*instance);
  Instances.clear();
  for (auto& [path, bank] : Banks)
    for (auto& description : bank->Events)
      if (description->Buffer) alDeleteBuffers(1, &description->Buffer);
  // Blocks here for decodes that are still running, through the futures in the descriptions.
  Banks.clear();
  Buses.clear();
  if (Context) {
    // A context must not be current when it is destroyed.
    if (alcGetCurrentContext() == Context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context);
  }
  if (Device) alcCloseDevice(Device);
  Context = nullptr;
  Device = nullptr;
}

}  // namespace

const char* ErrorString(int result) {
  constexpr int count = static_cast<int>(sizeof(ResultTexts) / sizeof(ResultTexts[0]));
  return result >= 0 && result < count ? ResultTexts[result] : "Unknown error.";
}

Result DebugInitialize(DebugLevel level) {
  debugLevel = level;
  return Ok;
}

// Lets a slow device open in the background before initialize, which then waits only for what
// remains. Calling it again while an open is pending has no effect.
void StartOpeningDevice() {
  std::future<ALCdevice*>& pending = PendingDevice();
  if (pending.valid()) return;
  // Here, not on the worker: it sets an environment variable, which no other thread may read then.
  QuietSoundLibraries();
  pending = std::async(std::launch::async, [] { return alcOpenDevice(nullptr); });
}

// The caller may change the returned object; the values are read by an initialize that gets no
// settings of its own.
OutputSettings& DefaultOutputSettings() {
  static OutputSettings settings;
  return settings;
}

// --- Bus ---------------------------------------------------------------------------------

Result Bus::getPath(char* path, int size, int* retrieved) const {
  return CopyPath(Of(this)->Path, path, size, retrieved);
}

// Gives the flag of this bus alone; a parent's pause is not reflected.
Result Bus::getPaused(bool* paused) const {
  if (!paused) return ErrInvalidParam;
  *paused = Of(this)->Paused;
  return Ok;
}

Result Bus::setPaused(bool paused) {
  BusData* bus = Of(this);
  bus->Paused = paused;
  bus->Owner->Use();
  // An instance may sit on any bus below this one, so all are gone through and each works out its
  // state from its own chain of parents.
  for (auto& instance : bus->Owner->Instances) ApplyBusState(*instance);
  return Ok;
}

Result Bus::getMute(bool* mute) const {
  if (!mute) return ErrInvalidParam;
  *mute = Of(this)->Muted;
  return Ok;
}

// Unlike a pause, a mute only takes the gain to 0: the sounds play on and are further along when
// it is lifted.
Result Bus::setMute(bool mute) {
  BusData* bus = Of(this);
  bus->Muted = mute;
  bus->Owner->Use();
  for (auto& instance : bus->Owner->Instances) ApplyBusState(*instance);
  return Ok;
}

Result Bus::getVolume(float* volume) const {
  if (!volume) return ErrInvalidParam;
  *volume = Of(this)->Volume;
  return Ok;
}

Result Bus::setVolume(float volume) {
  BusData* bus = Of(this);
  // Limits the volume to 0 to 1: 1.5 becomes 1 and -0.2 becomes 0. The test is written as a
  // negation because every comparison with NaN is false.
  bus->Volume = !(volume > 0.0f) ? 0.0f : volume > 1.0f ? 1.0f : volume;  // NaN is silence
  bus->Owner->Use();
  for (auto& instance : bus->Owner->Instances) ApplyBusState(*instance);
  return Ok;
}

// --- EventInstance -----------------------------------------------------------------------

Result EventInstance::start() {
  InstanceData* instance = Of(this);
  if (instance->Released) return ErrInvalidHandle;
  DescriptionData& description = *instance->Description;
  description.Owner->Use();
  // Starting an instance that already plays restarts it from the beginning, and buffers can be
  // taken off only once the source has stopped.
  alSourceStop(instance->Source);
  if (instance->Stream) {
    alSourcei(instance->Source, AL_BUFFER, 0);  // unqueues every buffer of a stopped source
    instance->FreeBuffers.assign(instance->StreamBuffers, instance->StreamBuffers + StreamBufferCount);
    instance->Stream->Rewind();
    instance->StreamEnded = false;
  } else {
    alSourceRewind(instance->Source);
  }
  // Set before the refill below, which skips instances that are not started. A fade from an
  // earlier stop is cancelled here as well, and its gain is put back to 1.
  instance->Started = true;
  instance->Finished = false;
  instance->FadingOut = false;
  instance->FadeGain = 1.0f;
  // Queues the first buffers before playback begins. It may also set a stopped source playing,
  // which the rewind that follows undoes.
  RefillStream(*instance, description.Owner->Scratch);
  alSourceRewind(instance->Source);  // back to AL_INITIAL: ApplyBusState decides whether it plays now
  ApplyBusState(*instance);
  return Ok;
}

Result EventInstance::stop(StopMode mode) {
  InstanceData* instance = Of(this);
  if (instance->Released) return ErrInvalidHandle;
  if (mode != StopMode::AllowFadeOut && mode != StopMode::Immediate) return ErrInvalidParam;
  instance->Description->Owner->Use();
  // Brings Finished up to date first, so that a sound which has already ended is not put into a
  // fade.
  CheckFinished(*instance);
  if (!instance->Started || instance->Finished) return Ok;
  if (mode == StopMode::Immediate) {
    // Also cuts short a fade in progress, whereas asking again for a fade leaves the running one
    // with its first start time.
    StopNow(*instance);
  } else if (!instance->FadingOut) {
    instance->FadingOut = true;
    instance->FadeStartNs = GetInputSource().NowNs();
  }
  return Ok;
}

Result EventInstance::getPlaybackState(PlaybackState* state) const {
  if (!state) return ErrInvalidParam;
  // The query may discover that the sound has ended and record it, hence the cast. A sound held by
  // a paused bus is still reported as Playing.
  InstanceData* instance = const_cast<InstanceData*>(Of(this));
  if (instance->Released) return ErrInvalidHandle;
  instance->Description->Owner->Use();
  CheckFinished(*instance);
  *state = !instance->Started || instance->Finished ? PlaybackState::Stopped
           : instance->FadingOut                    ? PlaybackState::Stopping
                                                    : PlaybackState::Playing;
  return Ok;
}

Result EventInstance::release() {
  InstanceData* instance = Of(this);
  if (instance->Released) return ErrInvalidHandle;
  // From here on start, stop and getPlaybackState refuse the handle, while a fade already begun
  // runs to its end. A looping instance must be stopped before its release, as it has no end of
  // its own. The pointer is invalid once update has freed the instance.
  instance->Released = true;  // freed by the next update once it has stopped
  return Ok;
}

Result EventInstance::getDescription(EventDescription** description) const {
  if (!description) return ErrInvalidParam;
  *description = Of(this)->Description;
  return Ok;
}

// --- EventDescription --------------------------------------------------------------------

Result EventDescription::getPath(char* path, int size, int* retrieved) const {
  return CopyPath(Of(this)->Definition.Path, path, size, retrieved);
}

Result EventDescription::isLooping(bool* looping) const {
  if (!looping) return ErrInvalidParam;
  *looping = Of(this)->Definition.Loop;
  return Ok;
}

Result EventDescription::loadSampleData() {
  // Returns at once; whether the decode worked shows later in getSampleLoadingState, after an
  // update has taken the result.
  StartLoadingSample(*Of(this));
  return Ok;
}

Result EventDescription::unloadSampleData() {
  DescriptionData& description = *Of(this);
  if (description.Definition.Stream) return Ok;
  // Neither a running decode nor a buffer in use can be dropped now, so the wish is noted and
  // update carries it out. A load request in between cancels it.
  if (description.Decoding.valid() || description.Owner->HasInstanceOf(description)) {
    description.UnloadWanted = true;
    return Ok;
  }
  FreeSample(description);
  return Ok;
}

Result EventDescription::getSampleLoadingState(LoadingState* state) const {
  if (!state) return ErrInvalidParam;
  const DescriptionData& description = *Of(this);
  // A streamed event has no sample to wait for and counts as loaded. A decode that is finished but
  // not yet taken by update still shows as Loading.
  if (description.Definition.Stream || description.SampleLoaded)
    *state = LoadingState::Loaded;
  else if (description.Decoding.valid())
    *state = LoadingState::Loading;
  else
    *state = description.DecodeFailed ? LoadingState::Error : LoadingState::Unloaded;
  return Ok;
}

// Stays 0 for streamed events, whose decoded pieces are not counted.
Result EventDescription::getSampleBytes(std::int64_t* bytes) const {
  if (!bytes) return ErrInvalidParam;
  *bytes = Of(this)->SampleBytes;
  return Ok;
}

Result EventDescription::createInstance(EventInstance** out) {
  if (!out) return ErrInvalidParam;
  *out = nullptr;
  DescriptionData* description = Of(this);
  SystemData& system = *description->Owner;
  // Released instances count until update frees them, so a caller at the limit gets room only
  // after an update.
  if (system.LiveInstances() >= system.MaxChannels) return ErrTooManyInstances;
  system.Use();
  auto instance = std::make_unique<InstanceData>();
  instance->Description = description;
  if (description->Definition.Stream) {
    // Each instance has its own decoder, so two instances of one streamed event can be at
    // different places in the file.
    instance->Stream = std::make_unique<VorbisStream>();
    std::string error;
    if (!instance->Stream->Open(description->Definition.File, error)) {
      Diagnose(DebugLevel::Error, description->Definition.File + ": " + error);
      return ErrSoundFormat;
    }
  } else if (const Result loaded = LoadSample(*description); loaded != Ok) {
    return loaded;
  }
  alGetError();
  alGenSources(1, &instance->Source);
  // OpenAL has a limit of its own on sources, which can be reached before MaxChannels; both are
  // reported as the same error.
  if (alGetError() != AL_NO_ERROR) {
    instance->Source = 0;
    return ErrTooManyInstances;
  }
  if (instance->Stream) {
    alGenBuffers(StreamBufferCount, instance->StreamBuffers);
    if (alGetError() != AL_NO_ERROR) {
      // The instance is not in the system's list yet, so nothing else would delete its source.
      alDeleteSources(1, &instance->Source);
      return ErrInternal;
    }
    instance->FreeBuffers.assign(instance->StreamBuffers, instance->StreamBuffers + StreamBufferCount);
  } else {
    alSourcei(instance->Source, AL_BUFFER, static_cast<ALint>(description->Buffer));
    // The source repeats a whole buffer by itself. A streamed event must not use this, because it
    // would repeat the queued pieces; FillStreamBuffer rewinds the decoder instead.
    alSourcei(instance->Source, AL_LOOPING, description->Definition.Loop ? AL_TRUE : AL_FALSE);
  }
  // Events are not placed in space: heard straight ahead, at their own volume.
  alSourcei(instance->Source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(instance->Source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(instance->Source, AL_ROLLOFF_FACTOR, 0.0f);
  // Sets the gain only: the instance is not started, so nothing plays yet.
  ApplyBusState(*instance);
  *out = instance.get();
  system.Instances.push_back(std::move(instance));
  return Ok;
}

// --- Bank --------------------------------------------------------------------------------

Result Bank::loadSampleData() {
  // Each event that needs it gets a worker of its own; streamed, loaded and loading ones are
  // skipped.
  for (auto& description : Of(this)->Events) StartLoadingSample(*description);
  return Ok;
}

Result Bank::getEventCount(int* count) const {
  if (!count) return ErrInvalidParam;
  *count = static_cast<int>(Of(this)->Events.size());
  return Ok;
}

// Fills at most capacity entries and reports the number written, not the number there are;
// getEventCount gives that. The pointers stay owned by the bank.
Result Bank::getEventList(EventDescription** array, int capacity, int* count) const {
  if (!array || capacity < 0) return ErrInvalidParam;
  const auto& events = Of(this)->Events;
  const int n = std::min(capacity, static_cast<int>(events.size()));
  for (int i = 0; i < n; ++i) array[i] = events[static_cast<size_t>(i)].get();
  if (count) *count = n;
  return Ok;
}

Result Bank::getBusCount(int* count) const {
  if (!count) return ErrInvalidParam;
  *count = static_cast<int>(Of(this)->Buses.size());
  return Ok;
}

// Lists the buses named by the bank itself, in its order; parents that were added to complete the
// tree are not among them.
Result Bank::getBusList(Bus** array, int capacity, int* count) const {
  if (!array || capacity < 0) return ErrInvalidParam;
  const auto& buses = Of(this)->Buses;
  const int n = std::min(capacity, static_cast<int>(buses.size()));
  for (int i = 0; i < n; ++i) array[i] = buses[static_cast<size_t>(i)];
  if (count) *count = n;
  return Ok;
}

Result Bank::getPath(char* path, int size, int* retrieved) const {
  return CopyPath(Of(this)->Path, path, size, retrieved);
}

// --- CoreSystem --------------------------------------------------------------------------

Result CoreSystem::getOutputMode(OutputMode* mode) const {
  if (!mode) return ErrInvalidParam;
  *mode = static_cast<const CoreData*>(this)->Owner->Mode;
  return Ok;
}

Result CoreSystem::getSampleRate(int* rate) const {
  if (!rate) return ErrInvalidParam;
  *rate = static_cast<const CoreData*>(this)->Owner->SampleRate;
  return Ok;
}

// --- System ------------------------------------------------------------------------------

Result System::create(System** system, std::uint32_t headerVersion) {
  if (!system) return ErrInvalidParam;
  *system = nullptr;
  // Checked before anything is allocated, so a caller built against another interface gets no
  // object.
  if (headerVersion != ApiVersion) return ErrVersion;
  // Belongs to the caller from here on, until System::release deletes it.
  auto* data = new SystemData();
  data->Core.Owner = data;
  *system = data;
  return Ok;
}

Result System::initialize(int maxChannels, unsigned, unsigned, void* extraDriverData) {
  SystemData* system = Of(this);
  if (system->Initialized) return ErrInitialized;
  if (maxChannels < 1 || maxChannels > MaxChannelLimit) return ErrInvalidParam;
  // Copied, so the caller's settings need not outlive this call. A pointer given as
  // extraDriverData must point to OutputSettings.
  const OutputSettings settings =
      extraDriverData ? *static_cast<const OutputSettings*>(extraDriverData) : DefaultOutputSettings();
  // A rendered output has no device to supply a rate, and Mix and update divide by or count with
  // this one.
  if (settings.Mode != OutputMode::Device && settings.SampleRate <= 0) return ErrInvalidParam;
  system->MaxChannels = maxChannels;
  system->Mode = settings.Mode;
  system->SampleRate = settings.SampleRate;
  system->ClockStartNs = settings.ClockStartNs;
  // A rendered output has no use for a device opened ahead of time, so it is taken, with a wait if
  // need be, and closed.
  if (settings.Mode != OutputMode::Device)
    if (ALCdevice* unused = TakePendingDevice()) alcCloseDevice(unused);
  const Result opened =
      settings.Mode == OutputMode::Device ? system->OpenDevice() : system->OpenRenderedOutput(false);
  // Initialized stays false after a failure, so initialize may be called again with other
  // settings.
  if (opened != Ok) return opened;
  alDistanceModel(AL_NONE);
  system->Initialized = true;
  return Ok;
}

Result System::getCoreSystem(CoreSystem** core) const {
  if (!core) return ErrInvalidParam;
  *core = &const_cast<SystemData*>(Of(this))->Core;
  return Ok;
}

Result System::loadBankFile(const char* path, unsigned, Bank** bank) {
  if (!path || !bank) return ErrInvalidParam;
  *bank = nullptr;
  SystemData* system = Of(this);
  if (!system->Initialized) return ErrUninitialized;
  std::error_code ec;
  // Different spellings of one path, such as "a/../b" and "b", lead to the same key, so a bank
  // loaded twice gives the same handle. If the path cannot be resolved, it serves as the key as it
  // was given.
  const std::string key = std::filesystem::weakly_canonical(path, ec).string();
  if (auto found = system->Banks.find(ec ? std::string(path) : key); found != system->Banks.end()) {
    *bank = found->second.get();
    return Ok;
  }
  BankDefinition definition;
  std::string detail;
  if (const Result read = ReadBankFile(path, definition, detail); read != Ok) {
    Diagnose(DebugLevel::Error, detail);
    return read;
  }
  auto data = std::make_unique<BankData>();
  data->Owner = system;
  data->Path = path;
  // Buses are shared by path across banks, so a second bank naming the same bus gets the existing
  // one with its volume and pause state.
  for (const std::string& bus : definition.Buses) data->Buses.push_back(system->FindOrAddBus(bus));
  for (EventDefinition& event : definition.Events) {
    auto description = std::make_unique<DescriptionData>();
    description->Owner = system;
    // Must come before the move below, which empties the event's strings.
    description->Output = system->FindOrAddBus(event.Bus);
    description->Definition = std::move(event);
    data->Events.push_back(std::move(description));
  }
  *bank = data.get();
  system->Banks.emplace(ec ? std::string(path) : key, std::move(data));
  return Ok;
}

// Looks up without adding: a bus can be found once a loaded bank has named it, an event's output
// or something beneath it.
Result System::getBus(const char* path, Bus** bus) {
  if (!path || !bus) return ErrInvalidParam;
  auto& buses = Of(this)->Buses;
  const auto found = buses.find(path);
  *bus = found == buses.end() ? nullptr : found->second.get();
  return *bus ? Ok : ErrNotFound;
}

// The order counts: time is mixed first, then ends are noticed, then released instances are freed,
// and last the sample loads are followed, so that an unload waiting for the final instance is done
// in the same call.
Result System::update() {
  SystemData* system = Of(this);
  if (!system->Initialized) return ErrUninitialized;
  system->Use();
  if (system->Rendered()) {
    const std::int64_t now = GetInputSource().NowNs();
    if (now < system->LastClockNs) {
      // The clock was replaced by one that runs behind: count from here.
      system->ClockBaseNs = now;
      system->FramesMixed = 0;
    }
    system->LastClockNs = now;
    // Whole seconds and the rest apart, so that a run of days cannot overflow the product.
    const std::int64_t elapsed = now - system->ClockBaseNs;
    // Frames due since the clock base, found from the total time so that rounding does not add up
    // over many updates. At 48000 Hz, 2.5 s give 96000 + 24000 = 120000 frames; a single product
    // would pass 64 bits after about 53 hours.
    const std::int64_t due =
        elapsed / 1000000000 * system->SampleRate + elapsed % 1000000000 * system->SampleRate / 1000000000;
    std::int64_t frames = due - system->FramesMixed;
    const std::int64_t limit = MaxCatchUpSeconds * system->SampleRate;
    if (frames > limit) {
      // Counts the skipped part as mixed. After a first gap of 100 s at 48000 Hz, due is 4800000
      // and the limit 2880000, so FramesMixed starts at 1920000 and the last 60 s are rendered.
      system->FramesMixed = due - limit;
      frames = limit;
    }
    system->Mix(frames);
  }
  // Does the work for a real device, which plays by itself between updates; for a rendered output
  // it brings the fades from the last chunk's start up to the present.
  system->AdvanceFades(GetInputSource().NowNs());
  system->RefillStreams();
  auto& instances = system->Instances;
  for (auto& instance : instances) CheckFinished(*instance);
  const auto freed = std::remove_if(instances.begin(), instances.end(), [system](auto& instance) {
    // An instance released before it was ever started goes at once; one still playing or fading is
    // kept until it has finished.
    if (!instance->Released || (instance->Started && !instance->Finished)) return false;
    system->FreeInstance(*instance);
    return true;
  });
  instances.erase(freed, instances.end());
  system->FollowSampleLoads();
  return Ok;
}

Result System::takeCapturedSamples(std::vector<float>* samples) {
  if (!samples) return ErrInvalidParam;
  SystemData* system = Of(this);
  if (system->Mode != OutputMode::Capture) return ErrUninitialized;
  samples->clear();
  // Hands over everything captured since the last call, as interleaved stereo, without copying.
  // The samples pile up in memory until they are taken, so a long capture should call this
  // regularly.
  samples->swap(system->Captured);
  return Ok;
}

Result System::release() {
  SystemData* system = Of(this);
  // Every bus, bank, event and instance handle of this system is invalid afterwards, and so is the
  // system pointer itself.
  system->Close();
  delete system;
  return Ok;
}

}  // namespace Nimb::Studio
