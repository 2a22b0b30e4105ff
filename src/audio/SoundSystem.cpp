/*
 * Starts the game's audio in two stages and routes requests for sounds to it. Init reads the
 * settings on the calling thread and hands the start, with a preparing step, to SoundStart;
 * FinishStart later moves the result into the members and replays the requests queued meanwhile.
 * Volume, bus and music calls finish a pending start first, while PlayEvent queues instead of
 * waiting. Update drops instances that have stopped, so Instances may hold a stopped one between
 * two updates. DecodeOnly decides which events keep decoded sound, both at the start and at scene
 * changes.
 */
#include "audio/SoundSystem.h"

#include <iterator>
#include <utility>
#include <vector>

#include "audio/SceneSounds.h"
#include "engine/DebugSystem.h"
#include "engine/Engine.h"
#include "engine/ProcessReset.h"
#include "engine/Window.h"
#include "objects/EventManager.h"
#include "platform/AudioStudio.h"
#include "platform/InputSource.h"
#include "platform/PlatformSettings.h"
#include "platform/PlayerSettings.h"
#include "objects/GameNames.h"
#include "scenes/GameObjectFactory.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

namespace {

// Room for a path and its terminating null, so 255 characters of text.
constexpr int EventPathBytes = 256;

// Ids come from a pre-increment, so the first is 1 and 0 stays free for PlayEvent to mean that
// nothing was started.
std::int32_t instanceCounter = 0;

void ResetInstanceCounter() { instanceCounter = 0; }
// The comma expression registers the hook while static variables are initialised; the bool exists
// to carry that side effect.
const bool resetHookAdded = (AddProcessResetHook(&ResetInstanceCounter), true);

}  // namespace

std::int32_t& SoundSystem::InstanceCounter() { return instanceCounter; }

std::int32_t SoundSystem::NextInstanceId() { return ++instanceCounter; }

SoundSystem::SoundSystem() {
  // Banks, Events and Buses are references into catalogue, so these calls reach the catalogue's
  // own maps.
  Banks.max_load_factor(1.0f);
  Events.max_load_factor(1.0f);
  Instances.max_load_factor(1.0f);
  Buses.max_load_factor(1.0f);
}

SoundSystem::~SoundSystem() {
  // A start still running is waited for; what it made goes with the system.
  if (start.Pending()) studioSystem = start.Take().System;
  // The maps hold plain pointers: clearing them frees no audio object, which is left to release()
  // below.
  Banks.clear();
  Events.clear();
  Instances.clear();
  Buses.clear();
  if (studioSystem) studioSystem->release();
  studioSystem = nullptr;
}

namespace {

// Takes the catalogue as an argument so that the start can use it on its unfinished one and
// ApplyVolumes on the member. With music 0.5 and effects 0.8, MusicBus gets 0.5 and both MenuBus
// and SfxBus get 0.8; a path without a bus is skipped.
void SetVolumes(SoundCatalogue& catalogue, float music, float effects) {
  for (const auto& [path, volume] : {std::pair{Names::MusicBus, music}, std::pair{Names::MenuBus, effects},
                                     std::pair{Names::SfxBus, effects}})
    if (auto found = catalogue.Buses.find(path); found != catalogue.Buses.end())
      found->second->setVolume(volume);
}

std::size_t DecodeOnly(SoundCatalogue& catalogue, const std::unordered_set<std::string>& wanted);

}  // namespace

void SoundSystem::Init() {
  Studio::DebugInitialize(Studio::DebugLevel::Error);
  objects = Engine::Instance().Get<GameObjectManager>();
  factory = Engine::Instance().Get<GameObjectFactory>();
  const PlayerSettings& settings = GetPlayerSettings();
  // Copied into plain values because the lambda may run on another thread after Init has returned.
  const float music = settings.MusicVolume, effects = settings.EffectsVolume;
  const bool mute = settings.Mute;
  const bool background = GetPlatformSettings().SoundStartsInBackground;
  Studio::OutputSettings output = Studio::DefaultOutputSettings();
  // The worker must not read the engine clock: a rendered output's clock starts now, as it
  // would for a start on this thread.
  output.ClockStartNs = GetInputSource().NowNs();
  // The sound libraries are quietened on this thread (on the worker it would race the environment).
  if (background && output.Mode == Studio::OutputMode::Device) Studio::StartOpeningDevice();
  // What follows the banks uses only what it is given: on a worker, nothing of this system is
  // touched until FinishStart takes the result.
  auto prepare = [music, effects, mute](StartedStudio& started) {
    SoundCatalogue& catalogue = started.Catalogue;
    // No scene has asked for anything yet, so the empty set keeps just the sounds played by code.
    DecodeOnly(catalogue, {});
    SetVolumes(catalogue, music, effects);
    if (mute)
      for (auto& [path, bus] : catalogue.Buses) bus->setMute(true);
    if (auto found = catalogue.Events.find(Names::MusicControllerEvent); found != catalogue.Events.end()) {
      Studio::EventInstance* instance = nullptr;
      found->second->createInstance(&instance);
      if (instance) {
        instance->start();
        // The id is left to FinishStart: the counter and Instances have no lock, so a worker must
        // not touch them.
        started.Playing.push_back(instance);
      }
    }
  };
  start.Begin(MaxChannels, output, {std::begin(BankPaths), std::end(BankPaths)}, prepare, background);
  EventManager::Instance().Subscribe(SoundEventType,
                                     EventManager::createEventCallback(this, &SoundSystem::OnSoundEvent));
  Window::SetMinimizeHook([this](bool minimized) { OnMinimizeChanged(minimized); });
  if (!background) FinishStart();
}

void SoundSystem::FinishStart() {
  if (!start.Pending()) return;
  StartedStudio started = start.Take();
  // Checked before started.System is used, as the lines below call through it without a test.
  if (!started.FailureFormat.empty()) FatalAudioFailure(started.FailureFormat, started.FailureText);
  studioSystem = started.System;
  studioSystem->getCoreSystem(&coreSystem);
  // Move assignment replaces the member's contents, not the member itself, so the references
  // Banks, Events and Buses stay valid and now show the loaded entries.
  catalogue = std::move(started.Catalogue);
  for (Studio::EventInstance* instance : started.Playing) Instances[NextInstanceId()] = instance;
  // Moved to a local so that the loop does not walk a vector PlayEvent can append to; clear()
  // follows because a moved-from vector has no promised contents.
  std::vector<std::string> asked = std::move(askedEarly);
  askedEarly.clear();
  for (const std::string& path : asked) PlayEvent(path);
}

Studio::System* SoundSystem::GetStudioSystem() {
  FinishStart();
  return studioSystem;
}

void SoundSystem::ApplyVolumes(float music, float effects) {
  // Until the start is finished the member catalogue has no buses to set, and the volumes Init
  // captured would arrive later and win.
  FinishStart();
  SetVolumes(catalogue, music, effects);
}

void SoundSystem::Update(float) {
  // Finished is asked first so that a frame does not wait for the worker.
  if (start.Pending() && start.Finished()) FinishStart();
  // Erasing inside the loop would invalidate the iterator it stands on, so the ids are collected
  // first.
  std::vector<std::int32_t> stopped;
  for (auto& [id, instance] : Instances) {
    // Preset to Playing so that a query that writes nothing keeps the instance; StateOf presets
    // Stopped, which there means not playing.
    Studio::PlaybackState state = Studio::PlaybackState::Playing;
    instance->getPlaybackState(&state);
    if (state == Studio::PlaybackState::Stopped) {
      instance->release();
      stopped.push_back(id);
    }
  }
  for (const std::int32_t id : stopped) Instances.erase(id);
  if (studioSystem) studioSystem->update();
}

void SoundSystem::LoadBank(const std::string& path) {
  FinishStart();
  // A missing system becomes an error result and so takes the same fatal path as a bank that fails
  // to load.
  const Studio::Result result =
      studioSystem ? catalogue.AddBank(*studioSystem, path) : Studio::ErrUninitialized;
  if (result != Studio::Ok) {
    // Close the output first so that nothing of the audio layer speaks after the message.
    if (studioSystem) studioSystem->release();
    studioSystem = nullptr;
    FatalAudioFailure("FMOD: Unable to load bank: %s", Studio::ErrorString(result));
  }
}

namespace {

bool Looping(Studio::EventDescription* description) {
  bool looping = false;
  description->isLooping(&looping);
  return looping;
}

Studio::PlaybackState StateOf(Studio::EventInstance* instance) {
  Studio::PlaybackState state = Studio::PlaybackState::Stopped;
  instance->getPlaybackState(&state);
  return state;
}

// Whether the event's sound is decoded or being decoded. A streamed event reports Loaded and
// holds none: it is decoded while it plays.
bool HoldsSound(Studio::EventDescription* description) {
  Studio::LoadingState state = Studio::LoadingState::Unloaded;
  description->getSampleLoadingState(&state);
  std::int64_t bytes = 0;
  description->getSampleBytes(&bytes);
  // Loading counts even at 0 bytes, and so does any state with bytes above 0; Loaded with 0 bytes
  // gives false.
  return state == Studio::LoadingState::Loading || bytes > 0;
}

Studio::EventDescription* DescriptionOf(Studio::EventInstance* instance) {
  Studio::EventDescription* description = nullptr;
  instance->getDescription(&description);
  return description;
}

}  // namespace

std::int32_t SoundSystem::PlayEvent(const std::string& path) {
  if (start.Pending()) {
    askedEarly.push_back(path);
    return 0;
  }
  const auto found = Events.find(path);
  if (found == Events.end()) return 0;
  // Events that do not loop skip this block, so several instances of one can sound together. If
  // theme A is fading while B plays and A is asked for again, A is not Playing and is not reused:
  // the old A is cut, B fades out and a new A starts.
  if (Looping(found->second)) {
    for (auto& [id, other] : Instances)
      if (DescriptionOf(other) == found->second && StateOf(other) == Studio::PlaybackState::Playing)
        return id;
    // The theme playing fades out while this one begins. One still fading from an earlier change
    // is cut off, so that quick changes never layer three themes (nor hold three streams).
    for (auto& [id, other] : Instances) {
      if (!Looping(DescriptionOf(other))) continue;
      const Studio::PlaybackState state = StateOf(other);
      // The entry stays in Instances after the stop; Update releases and erases it once its state
      // is Stopped.
      other->stop(state == Studio::PlaybackState::Stopping ? Studio::StopMode::Immediate
                                                           : Studio::StopMode::AllowFadeOut);
    }
  }
  Studio::EventInstance* instance = nullptr;
  found->second->createInstance(&instance);
  if (!instance) return 0;
  instance->start();
  // Drawn after creation has succeeded, so a failed request uses up no id.
  const std::int32_t id = NextInstanceId();
  Instances[id] = instance;
  return id;
}

std::string SoundSystem::PlayingMusic() {
  FinishStart();
  for (auto& [id, instance] : Instances) {
    Studio::EventDescription* description = DescriptionOf(instance);
    // During a change of theme two looping instances can exist; passing over the fading one makes
    // the new theme the answer.
    if (!Looping(description) || StateOf(instance) != Studio::PlaybackState::Playing) continue;
    char text[EventPathBytes] = {};
    description->getPath(text, EventPathBytes, nullptr);
    return text;
  }
  return "";
}

bool SoundSystem::IsBusPaused(const std::string& path) {
  FinishStart();
  const auto found = Buses.find(path);
  if (found == Buses.end()) return false;
  bool paused = false;
  found->second->getPaused(&paused);
  return paused;
}

void SoundSystem::SetBusPaused(const std::string& path, bool paused) {
  FinishStart();
  const auto found = Buses.find(path);
  if (found != Buses.end()) found->second->setPaused(paused);
}

void SoundSystem::OnSoundEvent(SoundEvent event) { PlayEvent(event.EventPath); }

std::size_t SoundSystem::FollowSceneSwap(const std::string& nextScene) {
  const SceneSounds scenes(objects, factory);
  // The union keeps shared sounds decoded: with a and b in use and b and c in the next scene, a, b
  // and c are wanted and b is not released.
  std::unordered_set<std::string> wanted = scenes.InUse();
  const std::unordered_set<std::string> next = scenes.InSceneFile("./Data/" + nextScene + ".json");
  wanted.insert(next.begin(), next.end());
  return FollowSounds(wanted);
}

std::size_t SoundSystem::FollowSounds(const std::unordered_set<std::string>& wanted) {
  FinishStart();
  return DecodeOnly(catalogue, wanted);
}

namespace {

std::size_t DecodeOnly(SoundCatalogue& catalogue, const std::unordered_set<std::string>& wanted) {
  std::size_t released = 0;
  for (const auto& [path, event] : catalogue.Events) {
    bool kept = wanted.count(path) > 0;
    // path is a std::string, so == compares the characters and not the pointers.
    for (const char* byCode : Names::SoundsPlayedByCode) kept = kept || path == byCode;
    if (kept) {
      event->loadSampleData();
    } else if (HoldsSound(event)) {
      // With one wanted event, one streamed and one decoded but unwanted, just the last gets here
      // and the result is 1.
      event->unloadSampleData();
      ++released;
    }
  }
  return released;
}

}  // namespace

bool SoundSystem::SoundLoaded(const std::string& path) const {
  // Does not finish a pending start, so until then the map is empty and the answer is false.
  const auto found = Events.find(path);
  if (found == Events.end()) return false;
  return HoldsSound(found->second);
}

std::size_t SoundSystem::SoundsLoaded() const {
  std::size_t count = 0;
  // A sound still being decoded counts here, though it may add 0 to SoundBytesHeld.
  for (const auto& [path, event] : Events) count += HoldsSound(event) ? 1 : 0;
  return count;
}

std::int64_t SoundSystem::SoundBytesHeld() const {
  std::int64_t total = 0;
  for (const auto& [path, event] : Events) {
    std::int64_t bytes = 0;
    event->getSampleBytes(&bytes);
    total += bytes;
  }
  return total;
}

void SoundSystem::OnMinimizeChanged(bool) {
  // Each bus flips from its own current state, so a second call undoes the first.
  for (const char* path : Names::MinimizeBuses) SetBusPaused(path, !IsBusPaused(path));
}

}  // namespace Nimb
