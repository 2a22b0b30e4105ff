#include "audio/SceneSounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/SoundSystem.h"
#include "flow/GameFlow.h"
#include "objects/GameNames.h"
#include "platform/AudioStudio.h"
#include "platform/AudioTestSupport.h"
#include "scenes/GameObjectFactory.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

// The game's own scenes, the mix captured: each change's swap releases the sounds of the scene
// left, and a scene whose sounds come back plays them exactly as before.
class SceneSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.CopyFromRepo("Data");
    harness.Init();
    sound = harness.Get<SoundSystem>();
    manager = harness.Get<GameObjectManager>();
    flow = harness.Get<GameFlow>();
    ASSERT_NE(sound, nullptr);
  }

  void GoTo(const std::string& scene) {
    flow->ChangeScene(scene);
    for (int step = 0; step < 3000 && (manager->CurrentScene != scene || flow->TransitionActive); ++step) {
      harness.Step();
      if (!flow->TransitionActive && manager->CurrentScene != scene) flow->ChangeScene(scene);
    }
    ASSERT_EQ(manager->CurrentScene, scene);
    // The decodes started behind the fade run on workers: wait for the last to be handed over.
    for (int tries = 0; tries < 5000 && Loading(); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      sound->Update(0.0f);
    }
    ASSERT_FALSE(Loading());
  }
  bool Loading() const {
    for (const auto& [path, event] : sound->Events) {
      Studio::LoadingState state = Studio::LoadingState::Unloaded;
      event->getSampleLoadingState(&state);
      if (state == Studio::LoadingState::Loading) return true;
    }
    return false;
  }
  // One play of the event, alone: the music held, everything else played out first, and only the
  // sound system stepped (the game makes no sounds of its own meanwhile).
  std::vector<float> PlayAlone(const std::string& path) {
    sound->SetBusPaused(Names::MusicBus, true);
    auto mix = [&](int steps) {
      for (int step = 0; step < steps; ++step) {
        harness.Input.AdvanceMs(10);
        sound->Update(0.0f);
      }
      std::vector<float> samples;
      sound->GetStudioSystem()->takeCapturedSamples(&samples);
      return samples;
    };
    mix(500);
    EXPECT_LT(Testing::Peak(mix(10)), Testing::SilenceLevel);
    EXPECT_NE(sound->PlayEvent(path), 0) << path;
    std::vector<float> samples = mix(200);
    sound->SetBusPaused(Names::MusicBus, false);
    return samples;
  }
  std::size_t Held(const std::unordered_set<std::string>& paths) const {
    std::size_t held = 0;
    for (const std::string& path : paths) held += sound->SoundLoaded(path) ? 1 : 0;
    return held;
  }

  Testing::ScopedWorkDir dir;
  Testing::CaptureOutput capture;  // before the harness: its Init starts the studio system
  Testing::EngineHarness harness;
  SoundSystem* sound = nullptr;
  GameObjectManager* manager = nullptr;
  GameFlow* flow = nullptr;
};

TEST_F(SceneSoundsTest, TheSoundsOfASceneLeftAreReleasedAndComeBackPlayingTheSame) {
  GoTo("MainMenu");
  const std::size_t menuSounds = sound->SoundsLoaded();
  const std::int64_t menuBytes = sound->SoundBytesHeld();
  // The sounds the code plays are there from start-up; the level's are not yet.
  for (const char* path : Names::SoundsPlayedByCode) EXPECT_TRUE(sound->SoundLoaded(path)) << path;
  const SceneSounds scenes(manager, harness.Get<GameObjectFactory>());
  std::unordered_set<std::string> level = scenes.InSceneFile("./Data/Level_1.json");
  // The level's music is streamed: nothing of it is decoded ahead, nothing held to release.
  std::erase_if(level, [this](const std::string& path) {
    Studio::LoadingState state = Studio::LoadingState::Unloaded;
    const auto event = sound->Events.find(path);
    if (event != sound->Events.end()) event->second->getSampleLoadingState(&state);
    return state == Studio::LoadingState::Loaded && !sound->SoundLoaded(path);
  });
  EXPECT_GT(level.size(), 10u);
  for (const char* path : {"event:/Yowl", "event:/Boing", "event:/Land", "event:/ToyJingle1"})
    EXPECT_TRUE(level.count(path)) << path;
  EXPECT_EQ(Held(level), 0u);

  GoTo("Level_1");
  EXPECT_EQ(Held(level), level.size());
  EXPECT_EQ(sound->SoundsLoaded(), menuSounds + level.size());
  const std::int64_t levelBytes = sound->SoundBytesHeld();
  EXPECT_GT(levelBytes, menuBytes + 500'000);
  const std::vector<float> first = PlayAlone("event:/Yowl");
  EXPECT_GT(Testing::Peak(first), 0.05f);

  GoTo("MainMenu");
  EXPECT_EQ(Held(level), 0u);
  EXPECT_EQ(sound->SoundsLoaded(), menuSounds);
  EXPECT_EQ(sound->SoundBytesHeld(), menuBytes);

  GoTo("Level_1");
  EXPECT_EQ(Held(level), level.size());
  EXPECT_EQ(sound->SoundBytesHeld(), levelBytes);
  EXPECT_EQ(PlayAlone("event:/Yowl"), first);
}

}  // namespace
}  // namespace Nimb
