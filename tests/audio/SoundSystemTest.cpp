/*
 * Runs the engine with the shipped banks and judges the sound system by its mix as well as by its
 * tables of banks, events, buses and instances. The fixture initialises the engine before each
 * test, which already starts the music as instance 1, so the sounds a test asks for are numbered
 * from 2. Time passes only through engine steps of 10 ms: Mix runs some and takes the samples, and
 * a test compares their peak with a loud or a silent level. Pausing a bus, muting it and
 * minimising the game are told apart from stopping by asking an instance for its playback state.
 */
#include "audio/SoundSystem.h"

#include <gtest/gtest.h>

#include "objects/EventManager.h"
#include "platform/AudioStudio.h"
#include "platform/AudioTestSupport.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

using Testing::Peak;
using Testing::SilenceLevel;

// The engine with the game's banks, its sound system mixing into a capture buffer on the
// harness's virtual clock.
class SoundSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.Init();
    sound = harness.Get<SoundSystem>();
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on with a null
    // sound system.
    ASSERT_NE(sound, nullptr);
  }

  // The mix of `steps` engine steps.
  std::vector<float> Mix(int steps) {
    harness.Step(steps);
    std::vector<float> mix;
    // Taking empties the capture buffer, so a mix holds only what was made since the last take.
    // The minimise test needs this: its second pass expects silence right after a loud mix.
    sound->GetStudioSystem()->takeCapturedSamples(&mix);
    return mix;
  }

  // The id must still be in Instances, since at() throws for one that has been removed; the loop
  // over two plays therefore checks count() first.
  bool Stopped(std::int32_t id) {
    Studio::PlaybackState state = Studio::PlaybackState::Playing;
    sound->Instances.at(id)->getPlaybackState(&state);
    return state == Studio::PlaybackState::Stopped;
  }

  Testing::CaptureOutput capture;  // before the harness: its Init starts the studio system
  Testing::EngineHarness harness;
  SoundSystem* sound = nullptr;
};

TEST_F(SoundSystemTest, StartsWithTheThreeBanksTheBusesAndTheMusic) {
  EXPECT_EQ(sound->Banks.size(), 3u);
  for (const char* path : SoundSystem::BankPaths) EXPECT_EQ(sound->Banks.count(path), 1u) << path;
  for (const char* path : {"event:/MusicController", "event:/MenuOpen", "event:/MenuClose",
                           "event:/ButtonHover", "event:/ButtonPress"})
    EXPECT_EQ(sound->Events.count(path), 1u) << path;
  for (const char* path : {"bus:/", "bus:/Menu", "bus:/Music", "bus:/SFX"})
    EXPECT_EQ(sound->Buses.count(path), 1u) << path;
  ASSERT_EQ(sound->Instances.size(), 1u);
  EXPECT_EQ(sound->Instances.count(1), 1u);  // the music, the first instance of the process
  EXPECT_EQ(SoundSystem::InstanceCounter(), 1);
  EXPECT_EQ(sound->Banks.max_load_factor(), 1.0f);

  const std::vector<float> mix = Mix(100);
  EXPECT_EQ(mix.size(), 48000u * 2);  // one second of stereo
  EXPECT_GT(Peak(mix), 0.05f);
  EXPECT_FALSE(Stopped(1));
}

TEST_F(SoundSystemTest, TheMusicLoopsOnPastItsEnd) {
  // 3100 steps of 10 ms are 31 s, one second past the end of the loop.
  Mix(3100);  // the loop is 30 s long
  ASSERT_EQ(sound->Instances.count(1), 1u);
  EXPECT_FALSE(Stopped(1));
  EXPECT_GT(Peak(Mix(100)), 0.05f);
}

TEST_F(SoundSystemTest, PlaysOfOnePathGetConsecutiveIdsAndGoAtTheFirstUpdateAfterTheyStop) {
  sound->SetBusPaused("bus:/Music", true);
  const std::int32_t first = sound->PlayEvent("event:/MenuOpen");
  harness.Step(10);
  const std::int32_t second = sound->PlayEvent("event:/MenuOpen");
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 3);
  int stepsAlive[2] = {0, 0};
  // The limit of 200 steps ends the loop even if an instance is never removed; the count after the
  // loop then fails.
  for (int step = 0; step < 200 && (sound->Instances.count(first) || sound->Instances.count(second));
       ++step) {
    const std::int32_t ids[2] = {first, second};
    bool stoppedBefore[2] = {};
    bool presentBefore[2] = {};
    for (int i = 0; i < 2; ++i) {
      presentBefore[i] = sound->Instances.count(ids[i]) != 0;
      stoppedBefore[i] = presentBefore[i] && Stopped(ids[i]);
    }
    const std::vector<float> mix = Mix(1);
    for (int i = 0; i < 2; ++i) {
      // An instance removed in an earlier step has nothing left to check: it would count as gone
      // without having been seen stopped, and fail in every later step.
      if (!presentBefore[i]) continue;
      // Gone exactly when the update began with it stopped: never earlier, never later.
      EXPECT_EQ(sound->Instances.count(ids[i]) == 0, stoppedBefore[i])
          << "instance " << ids[i] << " step " << step;
      if (!stoppedBefore[i]) ++stepsAlive[i];
    }
  }
  EXPECT_EQ(sound->Instances.count(first) + sound->Instances.count(second), 0u);
  // "MenuOpen" lasts 0.45 s, 45 steps of mixing; the first had played 10 of them before the loop.
  EXPECT_GE(stepsAlive[1], 45);
  EXPECT_LE(stepsAlive[1], 46);
  // The ten steps run between the two plays are missing from the first one's count: 45 for the
  // second means 35 for the first.
  EXPECT_EQ(stepsAlive[0], stepsAlive[1] - 10);
  EXPECT_EQ(sound->Instances.count(1), 1u);  // the music plays on
}

TEST_F(SoundSystemTest, UnknownEventsAndBusesDoNothing) {
  // An unknown path gives 0, which is no instance's id, and uses up no number: the counter stays
  // at the music's 1.
  EXPECT_EQ(sound->PlayEvent("event:/NoSuchSound"), 0);
  EXPECT_EQ(sound->PlayEvent(""), 0);
  EXPECT_EQ(SoundSystem::InstanceCounter(), 1);
  EXPECT_FALSE(sound->IsBusPaused("bus:/Nothing"));
  sound->SetBusPaused("bus:/Nothing", true);
  EXPECT_FALSE(sound->IsBusPaused("bus:/Nothing"));
  EXPECT_EQ(sound->Buses.count("bus:/Nothing"), 0u);
}

TEST_F(SoundSystemTest, SoundEventsPlayWhenDispatchedNotWhenPosted) {
  SoundEvent event("event:/ButtonPress", "press");
  EventManager::Instance().Post(event);
  EXPECT_EQ(sound->Instances.size(), 1u);
  // The sound is started within Dispatch itself, so the new instance is there without an engine
  // step.
  EventManager::Instance().Dispatch(event);
  EXPECT_EQ(sound->Instances.size(), 2u);
  EXPECT_EQ(sound->Instances.count(2), 1u);
}

TEST_F(SoundSystemTest, APausedMusicBusIsSilentAndResumes) {
  sound->SetBusPaused("bus:/Music", true);
  EXPECT_TRUE(sound->IsBusPaused("bus:/Music"));
  EXPECT_LT(Peak(Mix(50)), SilenceLevel);
  EXPECT_FALSE(Stopped(1));
  sound->SetBusPaused("bus:/Music", false);
  EXPECT_GT(Peak(Mix(50)), 0.05f);
}

TEST_F(SoundSystemTest, MinimiseThenRestoreLeavesEveryBusAsItWas) {
  const char* buses[] = {"bus:/", "bus:/Menu", "bus:/Music", "bus:/SFX"};
  for (const bool musicPausedByMenu : {false, true}) {
    SCOPED_TRACE(musicPausedByMenu ? "music paused by the pause menu" : "all playing");
    sound->SetBusPaused("bus:/Music", musicPausedByMenu);
    sound->OnMinimizeChanged(true);
    for (const char* bus : buses) {
      const bool before = std::string(bus) == "bus:/Music" && musicPausedByMenu;
      // Minimising flips each bus rather than pausing it: music the menu had paused reads as not
      // paused until the restore flips it back. The mix is silent all the same, because the master
      // bus "bus:/" is paused in both passes.
      EXPECT_EQ(sound->IsBusPaused(bus), !before) << bus;
    }
    // Played while the master bus is paused, so it waits instead of running out. In the second
    // pass the music is paused, and the peak after the restore has to come from a menu sound.
    sound->PlayEvent("event:/MenuClose");
    EXPECT_LT(Peak(Mix(20)), SilenceLevel);  // the master bus holds everything
    sound->OnMinimizeChanged(false);
    for (const char* bus : buses) {
      const bool before = std::string(bus) == "bus:/Music" && musicPausedByMenu;
      EXPECT_EQ(sound->IsBusPaused(bus), before) << bus;
    }
    EXPECT_GT(Peak(Mix(20)), 0.05f);  // the held menu sound, and the music unless paused
  }
}

TEST_F(SoundSystemTest, MutingEveryBusSilencesAllAndUnmutingBringsItBack) {
  // Each bus is set to the opposite of its own mute state, so a second call puts them all back as
  // they were.
  auto flipAll = [this] {
    for (auto& [path, bus] : sound->Buses) {
      bool mute = false;
      bus->getMute(&mute);
      bus->setMute(!mute);
    }
  };
  sound->PlayEvent("event:/MenuOpen");
  flipAll();
  Mix(1);  // the fade of the change
  EXPECT_LT(Peak(Mix(20)), SilenceLevel);
  flipAll();
  EXPECT_GT(Peak(Mix(20)), 0.05f);
}

TEST_F(SoundSystemTest, ABankLoadedTwiceChangesNothingAndAPathInTwoBanksKeepsTheFirst) {
  Testing::ScopedWorkDir dir;
  // Both files hold 4800 samples at 48000 a second, a tenth of a second, and differ only in the
  // last value given to Tone, 0.5 against 0. The peak therefore tells which bank's file is played.
  Testing::WriteBytes("Banks/Loud.wav", Testing::MakeWav(Testing::Tone(4800, 48000, 500.0f, 0.5f), 1, 48000));
  Testing::WriteBytes("Banks/Quiet.wav",
                      Testing::MakeWav(Testing::Tone(4800, 48000, 500.0f, 0.0f), 1, 48000));
  dir.WriteFile("Banks/A.bank", R"({"Format": "Tovelune audio bank", "Version": 1, "Buses": ["bus:/SFX"],
    "Events": [{"Path": "event:/Twice", "File": "Loud.wav", "Bus": "bus:/SFX"}]})");
  dir.WriteFile("Banks/B.bank", R"({"Format": "Tovelune audio bank", "Version": 1, "Buses": ["bus:/Extra"],
    "Events": [{"Path": "event:/Twice", "File": "Quiet.wav", "Bus": "bus:/SFX"},
               {"Path": "event:/OnlyB", "File": "Quiet.wav", "Bus": "bus:/Extra"}]})");
  Studio::Bus* sfx = sound->Buses.at("bus:/SFX");
  const std::size_t shippedEvents = sound->Events.size();
  sound->LoadBank("Banks/A.bank");
  // Kept before B is loaded, so that the comparison below shows B's entry of the same path did not
  // replace it.
  Studio::EventDescription* fromA = sound->Events.at("event:/Twice");
  sound->LoadBank("Banks/B.bank");
  sound->LoadBank("Banks/A.bank");
  // The three shipped banks, A and B; loading A again adds no entry.
  EXPECT_EQ(sound->Banks.size(), 5u);
  EXPECT_EQ(sound->Events.size(), shippedEvents + 2u);  // "event:/Twice" once, "event:/OnlyB"
  EXPECT_EQ(sound->Events.at("event:/Twice"), fromA);
  EXPECT_EQ(sound->Buses.at("bus:/SFX"), sfx);  // the bus listed again is the same bus
  EXPECT_EQ(sound->Buses.count("bus:/Extra"), 1u);

  // With the music held, only the tone can lift the peak above 0.2. Five steps are 50 ms, well
  // within its length.
  sound->SetBusPaused("bus:/Music", true);
  sound->PlayEvent("event:/Twice");
  EXPECT_GT(Peak(Mix(5)), 0.2f);  // A's loud tone, not B's silence
}

TEST_F(SoundSystemTest, ABankThatCannotBeLoadedEndsTheProcess) {
  // The "threadsafe" style runs the test program afresh for the child instead of only forking,
  // which would carry over none of the parent's other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(sound->LoadBank("Assets/Audio/Audio/Missing.bank"), testing::ExitedWithCode(255),
              "FMOD: Unable to load bank: The file was not found\\.");
}

}  // namespace
}  // namespace Nimb
