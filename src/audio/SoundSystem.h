#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "audio/SoundEvent.h"
#include "audio/SoundStart.h"
#include "engine/Fnv1aHash.h"
#include "engine/ISystem.h"

namespace Nimb {

class GameObjectFactory;
class GameObjectManager;

// Owns the studio audio system: loads the game's three banks and starts the music at start-up,
// plays events by path, tracks the instances it started until they stop, pauses buses by path.
// Looping events are the music, and one plays at a time: starting one fades out the others, and
// starting the one that plays already lets it play on (a scene's theme does not restart when the
// next scene names the same one).
// The sounds follow the scenes (FollowSceneSwap): a sound that no loaded scene or overlay uses
// is released at a scene change's swap and the next scene's are decoded behind the fade; the
// sounds the code plays by name (Names::SoundsPlayedByCode) are decoded from start-up on. A
// sound played while released is decoded again first.
class SoundSystem : public ISystem {
 public:
  static constexpr SystemType Type = SoundSystemType;

  // The banks Init loads, in this order (relative to the working directory).
  static constexpr const char* BankPaths[] = {"Assets/Audio/Audio/Master.strings.bank",
                                              "Assets/Audio/Audio/Master.bank",
                                              "Assets/Audio/Audio/Music.bank"};
  // Channels given to the studio system: at most this many instances play at once.
  static constexpr int MaxChannels = 256;

  SoundSystem();
  // Releases the studio system and with it every bank, bus and instance.
  ~SoundSystem() override;

  // Starts the studio system, loads the banks, applies the player's volumes and mute (see
  // PlayerSettings), starts "event:/MusicController" and subscribes to sound events. A failure to
  // start or to load a bank ends the process with exit code -1. Nothing is decoded here but the
  // music's first pieces: the sounds the code plays are decoded on workers while the game starts.
  // With PlatformSettings::SoundStartsInBackground the studio system's start and the banks run on
  // a worker beside the window's set-up instead, and the rest follows at the first update that
  // finds them done, or when anything here needs the studio system first (FinishStart).
  void Init() override;
  // Finishes a start running in the background: waits for the worker, then everything Init does
  // after it (the volumes, the music, the sounds asked for meanwhile). Nothing when none runs.
  void FinishStart();
  // Whether the studio system is still starting in the background.
  bool Starting() const { return start.Pending(); }
  // Finishes a background start that is done, releases the instances that have stopped, then
  // advances the studio system; dt is not used.
  void Update(float dt) override;
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

  // Loads a bank once and registers its events and buses (a path known already keeps its first
  // entry); its sounds are not decoded yet. A bank that cannot be loaded is a fatal audio failure.
  void LoadBank(const std::string& path);
  // Sets the music bus to `music` and the menu and level sounds' buses to `effects` (0 to 1).
  void ApplyVolumes(float music, float effects);
  // Starts one instance of the event; its id, or 0 when nothing was started. While the studio
  // system starts in the background the request is kept, 0 is returned and the event starts, in
  // the order asked, when the start is finished: a sound asked for early is late, not lost, and
  // the first picture does not wait for it. For a looping event
  // that plays already (and is not fading out): that instance's id, and nothing new starts;
  // for another looping event: the looping instance playing fades out, and one still fading out
  // from an earlier change stops at once.
  std::int32_t PlayEvent(const std::string& path);
  // The path of the looping event playing and not fading out, or "" when none does.
  std::string PlayingMusic();
  // The bus's pause state; false for a path not in Buses.
  bool IsBusPaused(const std::string& path);
  // Does nothing for a path not in Buses.
  void SetBusPaused(const std::string& path, bool paused);
  // The handler of sound events (type 0): plays the event's EventPath.
  void OnSoundEvent(SoundEvent event);
  // The game window was minimised (true) or restored (false): flips the pause state of "bus:/",
  // "bus:/Menu", "bus:/Music" and "bus:/SFX", in this order, either way.
  void OnMinimizeChanged(bool minimized);

  // For the game flow, right after the swap of a scene change (the old scene unloaded, the next
  // one queued): FollowSounds with what the loaded scenes and overlays use and what the next
  // scene's file names (see SceneSounds). Returns how many sounds were released.
  std::size_t FollowSceneSwap(const std::string& nextScene);
  // Starts decoding (on workers) the sound of every event in `wanted` and of those the code
  // plays, and releases every other event's decoded sound (an instance still playing keeps it
  // until it is freed). Streamed events are left alone. Returns how many were released.
  std::size_t FollowSounds(const std::unordered_set<std::string>& wanted);
  // Whether the event's sound is decoded or being decoded; false for a streamed event (decoded
  // while it plays) and for a path not in Events.
  bool SoundLoaded(const std::string& path) const;
  // Events whose sound is decoded or being decoded, streamed ones left out, and the bytes the
  // decoded ones take in the mixer.
  std::size_t SoundsLoaded() const;
  std::int64_t SoundBytesHeld() const;

  // The studio system (a start in the background finished first); null before Init.
  Studio::System* GetStudioSystem();

  // Handles below are owned by the studio system. The button hover sound plays through Events,
  // Instances and NextInstanceId exactly as PlayEvent does; the "ToggleMute" action walks Buses.
  // They are filled when the start is finished (see Starting and FinishStart).
 private:
  SoundCatalogue catalogue;

 public:
  std::unordered_map<std::string, Studio::Bank*, Fnv1aHash>& Banks = catalogue.Banks;  // by bank file path
  std::unordered_map<std::string, Studio::EventDescription*, Fnv1aHash>& Events =
      catalogue.Events;                                                               // by path
  std::unordered_map<std::int32_t, Studio::EventInstance*, Fnv1aHash> Instances;      // by instance id
  std::unordered_map<std::string, Studio::Bus*, Fnv1aHash>& Buses = catalogue.Buses;  // by "bus:/..." path

  // The process-wide instance counter: the id of the last instance started (0 before the first).
  static std::int32_t& InstanceCounter();
  // Counts one more instance and returns its id.
  static std::int32_t NextInstanceId();

 private:
  struct StartVolumes {
    float Music = 1.0f;
    float Effects = 1.0f;
    bool Mute = false;
  };

  SoundStart start;
  StartVolumes startVolumes;            // the player's, as Init found them
  std::vector<std::string> askedEarly;  // events played while the start ran, in order
  Studio::System* studioSystem = nullptr;
  Studio::CoreSystem* coreSystem = nullptr;    // kept, not used further
  const GameObjectManager* objects = nullptr;  // not owned; looked up in Init
  const GameObjectFactory* factory = nullptr;  // not owned; looked up in Init
};

}  // namespace Nimb
