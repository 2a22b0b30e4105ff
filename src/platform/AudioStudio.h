#pragma once
// A small studio-style audio layer over OpenAL Soft. Banks (files of our own format, see
// docs/BankFormat.md) list events and buses; an event description makes instances that play its
// sound; buses pause and mute what plays through them, each bus also silencing the buses below
// it ("bus:/" is the master bus, parent of "bus:/Music", which is parent of "bus:/Music/X").
// Handles are owned by the system and stay valid until it is released (an instance: until
// release). Calls on one system are made from one thread at a time: a system may be created,
// initialised and given its banks on a worker and then handed to the main thread.

#include <cstdint>
#include <vector>

namespace Nimb::Studio {

// Result of every call; 0 is success. ErrorString gives the text for any value.
enum Result : int {
  Ok = 0,
  ErrInvalidParam = 1,       // a null pointer or a value out of range was passed
  ErrInvalidHandle = 2,      // the handle was released or never valid
  ErrVersion = 3,            // create was asked for another interface version
  ErrInitialized = 4,        // initialize was called twice
  ErrUninitialized = 5,      // the call needs an initialised system
  ErrOutputInit = 6,         // no output, not even the silent one, could be opened
  ErrFileNotFound = 7,       // a bank or sound file does not exist
  ErrFileUnreadable = 8,     // a bank or sound file could not be read
  ErrBankFormat = 9,         // a bank file is not a valid bank
  ErrSoundFormat = 10,       // a sound file is not a sound the layer can play
  ErrTooManyInstances = 11,  // the channel limit given to initialize is reached
  ErrTruncated = 12,         // a returned string was cut to fit the caller's buffer
  ErrNotFound = 13,          // no bus or event of that path
  ErrInternal = 14,          // OpenAL refused a request
};

// The text for a result: one per value of Result, "Unknown error." for any other number.
const char* ErrorString(int result);

// The interface version System::create expects.
inline constexpr std::uint32_t ApiVersion = 0x00020211;

enum class DebugLevel { None, Error, Warning, Log };
// Which diagnostics of the layer reach standard error (errors only until this is called).
Result DebugInitialize(DebugLevel level);

enum class PlaybackState {
  Playing,
  Stopping,  // fading out after stop(StopMode::AllowFadeOut)
  Stopped,
};

enum class StopMode {
  AllowFadeOut,  // fades out over StopFadeSeconds, then stops
  Immediate,
};
// How long an instance stopped with StopMode::AllowFadeOut takes to fall silent.
inline constexpr float StopFadeSeconds = 0.75f;

// Where an event's sample data is: not decoded, being decoded on a worker, ready to play, or
// its sound could not be decoded (said on standard error).
enum class LoadingState { Unloaded, Loading, Loaded, Error };

// Where the mix goes.
enum class OutputMode {
  Device,   // the default sound device; when none opens, a silent output (one line on stderr)
  Silent,   // mixed into nothing at the pace of the engine clock
  Capture,  // like Silent, but the mixed samples are kept for System::takeCapturedSamples
};

// How System::initialize opens its output. Silent and Capture mix stereo 32-bit float at
// SampleRate and advance by the time of GetInputSource().NowNs() between two updates.
struct OutputSettings {
  OutputMode Mode = OutputMode::Device;
  int SampleRate = 48000;  // frames per second; Silent and Capture only
  // The engine clock's time (GetInputSource().NowNs()) the first mixed frame is due at, for a
  // system started on another thread than the engine's (which must not read the engine clock);
  // below 0: the clock's time at initialize.
  std::int64_t ClockStartNs = -1;
};
// Used by initialize when its extra driver data is null. Tests change it before a system starts.
OutputSettings& DefaultOutputSettings();

// Starts opening the default sound device on a worker: probing the machine's sound back-ends takes
// tens of milliseconds, up to over a hundred, and can run beside whatever the caller does next
// (the window's and the renderer's set-up). The next initialize in Device mode takes the device
// (or its failure) from there; one in another mode closes it. Nothing happens while one is pending.
void StartOpeningDevice();

// Flags passed through for the shape of the calls; no flag changes anything yet.
inline constexpr unsigned InitNormal = 0;
inline constexpr unsigned LoadBankNormal = 0;

class EventDescription;
class EventInstance;

class Bus {
 public:
  // Copies the path ("bus:/Music") into `path` (size bytes with the ending zero); ErrTruncated
  // when it had to be cut. `retrieved` (optional) receives the bytes the whole path needs.
  Result getPath(char* path, int size, int* retrieved) const;
  Result getPaused(bool* paused) const;
  // A paused bus holds every instance playing through it or a bus below it where it is.
  Result setPaused(bool paused);
  Result getMute(bool* mute) const;
  // A muted bus keeps its instances running, silently. OpenAL fades the change in over a few
  // milliseconds of the next mix, so no click is heard.
  Result setMute(bool mute);
  Result getVolume(float* volume) const;
  // Scales what plays through the bus and the buses below it: 0 silent to 1 as mixed (values
  // outside are clamped). Volumes multiply down the bus tree, with each event's own volume.
  Result setVolume(float volume);

 protected:
  Bus() = default;
  ~Bus() = default;
  Bus(const Bus&) = delete;
  Bus& operator=(const Bus&) = delete;
};

class EventInstance {
 public:
  // Starts playback from the beginning (again, when it had stopped or was fading out), at full
  // volume.
  Result start();
  // Stops playback: at once, or fading out (linearly, over StopFadeSeconds of the engine clock).
  // Nothing for an instance that is not playing; an instance fading out can still be stopped at once.
  Result stop(StopMode mode);
  // Stopped before start, once a one-shot sound has played to its end and once stopped; Stopping
  // while it fades out. A looping event plays until it is stopped or the system is released.
  Result getPlaybackState(PlaybackState* state) const;
  // Frees the instance once it has stopped (at once when it is not playing). The handle must not
  // be used afterwards.
  Result release();
  Result getDescription(EventDescription** description) const;

 protected:
  EventInstance() = default;
  ~EventInstance() = default;
  EventInstance(const EventInstance&) = delete;
  EventInstance& operator=(const EventInstance&) = delete;
};

class EventDescription {
 public:
  // As Bus::getPath ("event:/MusicController").
  Result getPath(char* path, int size, int* retrieved) const;
  // A new, stopped instance; ErrTooManyInstances at the channel limit.
  Result createInstance(EventInstance** instance);
  Result isLooping(bool* looping) const;
  // Starts decoding the event's sound on a worker; the next update (or the next createInstance,
  // which waits for it) hands it to the mixer. Nothing for a streamed event or one loaded or
  // loading already.
  Result loadSampleData();
  // Frees the decoded sound: now when no instance of the event is alive, otherwise at the update
  // after the last one is freed (a createInstance or loadSampleData in between keeps it). An
  // instance created while unloaded decodes the sound again first.
  Result unloadSampleData();
  // Unloaded, Loading, Loaded or Error; a streamed event is always Loaded.
  Result getSampleLoadingState(LoadingState* state) const;
  // The bytes its decoded sound takes in the mixer (0 when not loaded).
  Result getSampleBytes(std::int64_t* bytes) const;

 protected:
  EventDescription() = default;
  ~EventDescription() = default;
  EventDescription(const EventDescription&) = delete;
  EventDescription& operator=(const EventDescription&) = delete;
};

class Bank {
 public:
  // Starts decoding the bank's short sounds (EventDescription::loadSampleData for each) rather
  // than at their first instance. Streamed sounds are decoded while they play.
  Result loadSampleData();
  Result getEventCount(int* count) const;
  // Fills up to `capacity` descriptions in the bank's order; `count` receives how many.
  Result getEventList(EventDescription** array, int capacity, int* count) const;
  Result getBusCount(int* count) const;
  Result getBusList(Bus** array, int capacity, int* count) const;
  Result getPath(char* path, int size, int* retrieved) const;

 protected:
  Bank() = default;
  ~Bank() = default;
  Bank(const Bank&) = delete;
  Bank& operator=(const Bank&) = delete;
};

// The mixer under the studio system.
class CoreSystem {
 public:
  // The output in use: Silent after a Device request that found no device.
  Result getOutputMode(OutputMode* mode) const;
  Result getSampleRate(int* rate) const;

 protected:
  CoreSystem() = default;
  ~CoreSystem() = default;
  CoreSystem(const CoreSystem&) = delete;
  CoreSystem& operator=(const CoreSystem&) = delete;
};

class System {
 public:
  // A new system; `headerVersion` must be ApiVersion.
  static Result create(System** system, std::uint32_t headerVersion = ApiVersion);
  // Opens the output. `maxChannels` limits the instances alive at once (1 to 4096).
  // `extraDriverData` is an OutputSettings* or null for DefaultOutputSettings().
  Result initialize(int maxChannels, unsigned studioFlags, unsigned flags, void* extraDriverData);
  Result getCoreSystem(CoreSystem** core) const;
  // Reads a bank file (paths relative to the working directory; sound files relative to the
  // bank's folder). Loading the same file again gives the bank already loaded.
  Result loadBankFile(const char* path, unsigned flags, Bank** bank);
  // A bus listed by a loaded bank or named by one of its events.
  Result getBus(const char* path, Bus** bus);
  // Advances the mix; called once per engine step. Silent and Capture outputs mix the engine
  // clock's time since the last update; instances released and stopped are freed, sounds decoded
  // since the last update are handed to the mixer and unloads waiting for their instances done.
  Result update();
  // Capture output only: moves the samples mixed since the last call into `samples`
  // (stereo, interleaved).
  Result takeCapturedSamples(std::vector<float>* samples);
  // Stops everything, closes the output and frees the system and every handle it gave out.
  Result release();

 protected:
  System() = default;
  ~System() = default;
  System(const System&) = delete;
  System& operator=(const System&) = delete;
};

}  // namespace Nimb::Studio
