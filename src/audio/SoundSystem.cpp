#include "audio/SoundSystem.h"

#include <utility>
#include <vector>

#include "audio/SceneSounds.h"
#include "engine/DebugSystem.h"
#include "engine/Engine.h"
#include "engine/ProcessReset.h"
#include "engine/Window.h"
#include "objects/EventManager.h"
#include "platform/AudioStudio.h"
#include "platform/PlayerSettings.h"
#include "objects/GameNames.h"
#include "scenes/GameObjectFactory.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

namespace {

constexpr int EventPathBytes = 256;
constexpr int BusPathBytes = 512;

std::int32_t instanceCounter = 0;

void ResetInstanceCounter() { instanceCounter = 0; }
const bool resetHookAdded = (AddProcessResetHook(&ResetInstanceCounter), true);

}  // namespace

std::int32_t& SoundSystem::InstanceCounter() { return instanceCounter; }

std::int32_t SoundSystem::NextInstanceId() { return ++instanceCounter; }

SoundSystem::SoundSystem() {
  Banks.max_load_factor(1.0f);
  Events.max_load_factor(1.0f);
  Instances.max_load_factor(1.0f);
  Buses.max_load_factor(1.0f);
}

SoundSystem::~SoundSystem() {
  Banks.clear();
  Events.clear();
  Instances.clear();
  Buses.clear();
  if (studioSystem) studioSystem->release();
  studioSystem = nullptr;
}

void SoundSystem::Init() {
  Studio::DebugInitialize(Studio::DebugLevel::Error);
  Studio::Result result = Studio::System::create(&studioSystem, Studio::ApiVersion);
  if (result != Studio::Ok)
    FatalAudioFailure("Failed to create the FMOD Studio System: %s", Studio::ErrorString(result));
  result = studioSystem->initialize(MaxChannels, Studio::InitNormal, Studio::InitNormal, nullptr);
  if (result != Studio::Ok) {
    studioSystem->release();  // nothing of it is used again; the output is closed before exit
    studioSystem = nullptr;
    FatalAudioFailure("Failed to initialize the FMOD Studio System : %s", Studio::ErrorString(result));
  }
  studioSystem->getCoreSystem(&coreSystem);
  objects = Engine::Instance().Get<GameObjectManager>();
  factory = Engine::Instance().Get<GameObjectFactory>();
  for (const char* path : BankPaths) LoadBank(path);
  FollowSounds({});
  const PlayerSettings& settings = GetPlayerSettings();
  ApplyVolumes(settings.MusicVolume, settings.EffectsVolume);
  if (settings.Mute)
    for (auto& [path, bus] : Buses) bus->setMute(true);
  PlayEvent("event:/MusicController");
  EventManager::Instance().Subscribe(SoundEventType,
                                     EventManager::createEventCallback(this, &SoundSystem::OnSoundEvent));
  Window::SetMinimizeHook([this](bool minimized) { OnMinimizeChanged(minimized); });
}

void SoundSystem::ApplyVolumes(float music, float effects) {
  for (const auto& [path, volume] : {std::pair{Names::MusicBus, music}, std::pair{Names::MenuBus, effects},
                                     std::pair{Names::SfxBus, effects}})
    if (auto found = Buses.find(path); found != Buses.end()) found->second->setVolume(volume);
}

void SoundSystem::Update(float) {
  std::vector<std::int32_t> stopped;
  for (auto& [id, instance] : Instances) {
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
  if (Banks.count(path)) return;
  Studio::Bank* bank = nullptr;
  const Studio::Result result = studioSystem
                                    ? studioSystem->loadBankFile(path.c_str(), Studio::LoadBankNormal, &bank)
                                    : Studio::ErrUninitialized;
  if (result != Studio::Ok) {
    // Close the output first so that nothing of the audio layer speaks after the message.
    if (studioSystem) studioSystem->release();
    studioSystem = nullptr;
    FatalAudioFailure("FMOD: Unable to load bank: %s", Studio::ErrorString(result));
  }
  Banks.emplace(path, bank);

  int count = 0;
  bank->getEventCount(&count);
  if (count > 0) {
    std::vector<Studio::EventDescription*> events(static_cast<std::size_t>(count));
    bank->getEventList(events.data(), count, &count);
    for (int i = 0; i < count; ++i) {
      char text[EventPathBytes] = {};
      events[static_cast<std::size_t>(i)]->getPath(text, EventPathBytes, nullptr);
      Events.emplace(text, events[static_cast<std::size_t>(i)]);  // a path already present keeps its first
    }
  }
  count = 0;
  bank->getBusCount(&count);
  if (count > 0) {
    std::vector<Studio::Bus*> buses(static_cast<std::size_t>(count));
    bank->getBusList(buses.data(), count, &count);
    for (int i = 0; i < count; ++i) {
      char text[BusPathBytes] = {};
      buses[static_cast<std::size_t>(i)]->getPath(text, BusPathBytes, nullptr);
      Buses.emplace(text, buses[static_cast<std::size_t>(i)]);
    }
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
  return state == Studio::LoadingState::Loading || bytes > 0;
}

Studio::EventDescription* DescriptionOf(Studio::EventInstance* instance) {
  Studio::EventDescription* description = nullptr;
  instance->getDescription(&description);
  return description;
}

}  // namespace

std::int32_t SoundSystem::PlayEvent(const std::string& path) {
  const auto found = Events.find(path);
  if (found == Events.end()) return 0;
  if (Looping(found->second)) {
    for (auto& [id, other] : Instances)
      if (DescriptionOf(other) == found->second && StateOf(other) == Studio::PlaybackState::Playing)
        return id;
    // The theme playing fades out while this one begins. One still fading from an earlier change
    // is cut off, so that quick changes never layer three themes (nor hold three streams).
    for (auto& [id, other] : Instances) {
      if (!Looping(DescriptionOf(other))) continue;
      const Studio::PlaybackState state = StateOf(other);
      other->stop(state == Studio::PlaybackState::Stopping ? Studio::StopMode::Immediate
                                                           : Studio::StopMode::AllowFadeOut);
    }
  }
  Studio::EventInstance* instance = nullptr;
  found->second->createInstance(&instance);
  if (!instance) return 0;
  instance->start();
  const std::int32_t id = NextInstanceId();
  Instances[id] = instance;
  return id;
}

std::string SoundSystem::PlayingMusic() {
  for (auto& [id, instance] : Instances) {
    Studio::EventDescription* description = DescriptionOf(instance);
    if (!Looping(description) || StateOf(instance) != Studio::PlaybackState::Playing) continue;
    char text[EventPathBytes] = {};
    description->getPath(text, EventPathBytes, nullptr);
    return text;
  }
  return "";
}

bool SoundSystem::IsBusPaused(const std::string& path) {
  const auto found = Buses.find(path);
  if (found == Buses.end()) return false;
  bool paused = false;
  found->second->getPaused(&paused);
  return paused;
}

void SoundSystem::SetBusPaused(const std::string& path, bool paused) {
  const auto found = Buses.find(path);
  if (found != Buses.end()) found->second->setPaused(paused);
}

void SoundSystem::OnSoundEvent(SoundEvent event) { PlayEvent(event.EventPath); }

std::size_t SoundSystem::FollowSceneSwap(const std::string& nextScene) {
  const SceneSounds scenes(objects, factory);
  std::unordered_set<std::string> wanted = scenes.InUse();
  const std::unordered_set<std::string> next = scenes.InSceneFile("./Data/" + nextScene + ".json");
  wanted.insert(next.begin(), next.end());
  return FollowSounds(wanted);
}

std::size_t SoundSystem::FollowSounds(const std::unordered_set<std::string>& wanted) {
  std::size_t released = 0;
  for (const auto& [path, event] : Events) {
    bool kept = wanted.count(path) > 0;
    for (const char* byCode : Names::SoundsPlayedByCode) kept = kept || path == byCode;
    if (kept) {
      event->loadSampleData();
    } else if (HoldsSound(event)) {
      event->unloadSampleData();
      ++released;
    }
  }
  return released;
}

bool SoundSystem::SoundLoaded(const std::string& path) const {
  const auto found = Events.find(path);
  if (found == Events.end()) return false;
  return HoldsSound(found->second);
}

std::size_t SoundSystem::SoundsLoaded() const {
  std::size_t count = 0;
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
  for (const char* path : Names::MinimizeBuses) SetBusPaused(path, !IsBusPaused(path));
}

}  // namespace Nimb
