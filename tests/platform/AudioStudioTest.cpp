/*
 * Plays small test banks through the studio sound system and judges the result by the mixed
 * samples, the reported states and the error codes. The fixture's tests follow one path: a
 * scripted clock moves engine time on, an update mixes that much sound, and the captured mix is
 * taken and measured, so lengths in milliseconds become exact numbers of updates. The standalone
 * tests make their own system, or none, to cover version and initialization checks, refused banks,
 * error texts and the fallback when no device opens. Background decoding is the one part that runs
 * in real time, so its tests poll with a limit.
 */
#include "platform/AudioStudio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/AudioTestSupport.h"
#include "platform/ScriptedInputSource.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

using namespace Studio;
using Testing::Peak;
using Testing::SilenceLevel;

constexpr int Rate = 48000;
// 48000 / 100 = 480 frames. The mix is interleaved stereo, so one update adds 960 floats; offsets
// into a mix are therefore written as StepFrames * 2.
constexpr int StepFrames = Rate / 100;  // one 10 ms update
// Exactly ten updates long, which lets the tests stop one step before the end (90 ms) or one step
// past it (110 ms). A length that is not a multiple of StepFrames would blur those checks.
constexpr int BeepFrames = 4800;        // "Beep.wav" lasts 100 ms

// "bus:/SFX" is repeated and "bus:/Music/Deep" is named only by an event, on purpose: the bank
// listing test expects 3 events and 3 buses from this text. Hum and Deep share one sound file but
// differ in volume and bus.
constexpr const char* TestBank = R"({
  "Format": "Tovelune audio bank", "Version": 1,
  "Buses": ["bus:/", "bus:/SFX", "bus:/Music", "bus:/SFX"],
  "Events": [
    {"Path": "event:/Beep", "File": "Sounds/Beep.wav", "Bus": "bus:/SFX"},
    {"Path": "event:/Hum", "File": "Sounds/Hum.wav", "Bus": "bus:/Music", "Loop": true, "Volume": 0.5},
    {"Path": "event:/Deep", "File": "Sounds/Hum.wav", "Bus": "bus:/Music/Deep", "Loop": true}
  ]
})";

// A capture-mode system on a bank of test tones, with the engine clock under the test's control.
class AudioStudioTest : public ::testing::Test {
 protected:
  // The clock goes in before the system is initialized, so that the output measures its time from
  // the scripted clock from the start. The sounds must be on disk before the bank is loaded, as
  // loading refuses a bank whose sound files are missing.
  void SetUp() override {
    SetInputSource(&clock);
    // The tones have the output's own rate, so no resampling shifts their end: 4800 frames in are
    // 4800 frames out.
    Testing::WriteBytes("Sounds/Beep.wav",
                        Testing::MakeWav(Testing::Tone(BeepFrames, Rate, 1000.0f), 1, Rate));
    Testing::WriteBytes("Sounds/Hum.wav", Testing::MakeWav(Testing::Tone(Rate / 10, Rate, 200.0f), 1, Rate));
    dir.WriteFile("Test.bank", TestBank);
    OutputSettings settings{OutputMode::Capture, Rate};
    ASSERT_EQ(System::create(&system), Ok);
    // The limit of 8 instances is part of the fixture's contract: the release test fills exactly
    // that many.
    ASSERT_EQ(system->initialize(8, InitNormal, InitNormal, &settings), Ok);
    ASSERT_EQ(system->loadBankFile("Test.bank", LoadBankNormal, &bank), Ok);
  }
  // Runs even when an assertion in SetUp failed, hence the null check. The system is released
  // while the clock is still installed, and the clock is uninstalled before this fixture, which
  // owns it, is destroyed.
  void TearDown() override {
    if (system) system->release();
    SetInputSource(nullptr);
  }

  // `steps` updates 10 ms apart; the stereo mix they made.
  std::vector<float> Run(int steps) {
    // Time moves before each update, because an update mixes what has elapsed since the one before
    // it; the other order would leave the last 10 ms unmixed.
    for (int i = 0; i < steps; ++i) {
      clock.AdvanceMs(10);
      system->update();
    }
    // Taking the samples also empties the capture, so each call returns just its own steps: Run(3)
    // gives 3 * 480 * 2 = 2880 floats. A test that calls update directly has to drain the capture
    // itself.
    std::vector<float> mix;
    system->takeCapturedSamples(&mix);
    return mix;
  }

  // Finds an event by comparing paths over the bank's list, and returns null for an unknown one.
  // It sees at most 8 events, and a path of 64 characters or more would be cut and never match.
  EventDescription* Description(const std::string& path) {
    EventDescription* list[8];
    int count = 0;
    bank->getEventList(list, 8, &count);
    for (int i = 0; i < count; ++i) {
      char text[64];
      list[i]->getPath(text, sizeof text, nullptr);
      if (path == text) return list[i];
    }
    return nullptr;
  }

  // Creates an instance and starts it, without an update in between. It uses EXPECT and null
  // returns because ASSERT needs a function returning void; a caller that goes on to use the
  // instance relies on the path being in TestBank.
  EventInstance* Start(const std::string& path) {
    EventInstance* instance = nullptr;
    EventDescription* description = Description(path);
    EXPECT_NE(description, nullptr) << path;
    if (!description) return nullptr;
    EXPECT_EQ(description->createInstance(&instance), Ok);
    if (instance) {
      EXPECT_EQ(instance->start(), Ok);
    }
    return instance;
  }

  Bus* GetBus(const char* path) {
    Bus* bus = nullptr;
    EXPECT_EQ(system->getBus(path, &bus), Ok) << path;
    return bus;
  }

  static PlaybackState State(EventInstance* instance) {
    PlaybackState state = PlaybackState::Playing;
    EXPECT_EQ(instance->getPlaybackState(&state), Ok);
    return state;
  }

  Testing::ScopedWorkDir dir;
  ScriptedInputSource clock;
  System* system = nullptr;
  Bank* bank = nullptr;
};

TEST_F(AudioStudioTest, OneShotSoundsThenStopsOnTime) {
  EventInstance* beep = Start("event:/Beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_EQ(State(beep), PlaybackState::Playing);
  // (4800 / 480) - 1 = 9 updates, one short of the end.
  const std::vector<float> during = Run(BeepFrames / StepFrames - 1);  // 90 ms
  EXPECT_GT(Peak(during), 0.2f);
  EXPECT_EQ(State(beep), PlaybackState::Playing);
  // These two steps hold 1920 floats. The beep reaches its 100 ms at index 960, so the first half
  // must sound and the second must be silent.
  const std::vector<float> end = Run(2);
  EXPECT_EQ(State(beep), PlaybackState::Stopped);
  EXPECT_GT(Peak(end, 0, StepFrames * 2), 0.2f);       // the last 10 ms of the beep
  EXPECT_LT(Peak(end, StepFrames * 2), SilenceLevel);  // and nothing after it
  EXPECT_LT(Peak(Run(5)), SilenceLevel);

  // Started again, it plays from the beginning.
  ASSERT_EQ(beep->start(), Ok);
  EXPECT_GT(Peak(Run(3)), 0.2f);
  EXPECT_EQ(State(beep), PlaybackState::Playing);
}

// Three days are 259200 s; in nanoseconds, times 48000, that is about 1.24e19, above the signed
// 64-bit limit of about 9.22e18. A conversion to frames that multiplies before dividing would
// overflow, and the beep would not end on time.
TEST_F(AudioStudioTest, SoundsStillEndOnTimeAfterDaysOfPlay) {
  // Three days of engine time in one jump (skipped, not mixed): the time since the output started
  // is then past what nanoseconds times the sample rate can hold in 64 bits.
  clock.AdvanceMs(3u * 24 * 3600 * 1000);
  system->update();
  std::vector<float> ignored;
  // Drains whatever the jump captured, so that the first Run below measures the beep alone.
  system->takeCapturedSamples(&ignored);
  EventInstance* beep = Start("event:/Beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_GT(Peak(Run(BeepFrames / StepFrames - 1)), 0.2f);
  Run(2);
  EXPECT_EQ(State(beep), PlaybackState::Stopped);
}

// Creating an instance takes a channel but plays nothing; only start does.
TEST_F(AudioStudioTest, AnInstanceNotStartedIsStoppedAndSilent) {
  EventInstance* instance = nullptr;
  ASSERT_EQ(Description("event:/Beep")->createInstance(&instance), Ok);
  EXPECT_EQ(State(instance), PlaybackState::Stopped);
  EXPECT_LT(Peak(Run(3)), SilenceLevel);
}

TEST_F(AudioStudioTest, APausedBusHoldsItsSoundsAndResumesWhereTheyWere) {
  EventInstance* beep = Start("event:/Beep");
  Bus* sfx = GetBus("bus:/SFX");
  Run(5);
  ASSERT_EQ(sfx->setPaused(true), Ok);
  bool paused = false;
  sfx->getPaused(&paused);
  EXPECT_TRUE(paused);
  // 200 ms is twice the beep's length. Had its time run on during the pause, it would have ended
  // here and the state below would be Stopped.
  EXPECT_LT(Peak(Run(20)), SilenceLevel);
  EXPECT_EQ(State(beep), PlaybackState::Playing);  // held, not stopped
  ASSERT_EQ(sfx->setPaused(false), Ok);
  // 50 ms had played; the other 50 follow now.
  EXPECT_GT(Peak(Run(4)), 0.2f);
  EXPECT_EQ(State(beep), PlaybackState::Playing);
  // 50 ms before the pause, 40 after it and 20 here make 110 ms of play, just past the end.
  Run(2);
  EXPECT_EQ(State(beep), PlaybackState::Stopped);
}

TEST_F(AudioStudioTest, AnInstanceStartedOnAPausedBusWaitsForIt) {
  GetBus("bus:/SFX")->setPaused(true);
  EventInstance* beep = Start("event:/Beep");
  // Longer than the whole beep, so a start that ignored the pause would have finished it by now.
  EXPECT_LT(Peak(Run(15)), SilenceLevel);
  EXPECT_EQ(State(beep), PlaybackState::Playing);
  GetBus("bus:/SFX")->setPaused(false);
  EXPECT_GT(Peak(Run(5)), 0.2f);
}

TEST_F(AudioStudioTest, AMutedBusIsSilentButKeepsTime) {
  EventInstance* beep = Start("event:/Beep");
  Bus* sfx = GetBus("bus:/SFX");
  ASSERT_EQ(sfx->setMute(true), Ok);
  bool mute = false;
  sfx->getMute(&mute);
  EXPECT_TRUE(mute);
  // Unlike a pause, a mute lets the position advance: 50 ms pass here unheard, and only the
  // remaining 50 can sound after the unmute.
  EXPECT_LT(Peak(Run(5)), SilenceLevel);
  sfx->setMute(false);
  EXPECT_GT(Peak(Run(3)), 0.2f);
  Run(3);
  EXPECT_EQ(State(beep), PlaybackState::Stopped);  // 110 ms after its start, muted or not
}

// The two looping events keep the mix audible through both rounds, however little of the beep is
// left by the second.
TEST_F(AudioStudioTest, TheMasterBusSilencesEveryBusBelowIt) {
  Start("event:/Beep");
  Start("event:/Hum");
  Start("event:/Deep");
  Bus* master = GetBus("bus:/");
  for (const bool pause : {true, false}) {
    SCOPED_TRACE(pause ? "paused" : "muted");
    if (pause)
      master->setPaused(true);
    else
      master->setMute(true);
    // This step holds the fade itself and is left out of the measurement.
    Run(1);  // OpenAL fades a change of gain in over a few milliseconds, so no click is heard
    EXPECT_LT(Peak(Run(3)), SilenceLevel);
    if (pause)
      master->setPaused(false);
    else
      master->setMute(false);
    // Also puts the master bus back to normal, so the muted round starts from a sounding mix.
    EXPECT_GT(Peak(Run(3)), 0.1f);
  }
  // A bus below a paused bus is held too, whatever its own state.
  GetBus("bus:/SFX")->setPaused(true);
  // Deep plays on a child of this bus and has no pause of its own; the silence below shows that
  // the parent's pause reaches it.
  GetBus("bus:/Music")->setPaused(true);
  EXPECT_LT(Peak(Run(3)), SilenceLevel);
  // Starts as true, so the false expected below can only come from the call. getPaused reports a
  // bus's own setting, not what it inherits from its parents.
  bool deepPaused = true;
  GetBus("bus:/Music/Deep")->getPaused(&deepPaused);
  EXPECT_FALSE(deepPaused);
}

TEST_F(AudioStudioTest, LoopingEventsPlayOnAndVolumeScales) {
  EventInstance* hum = Start("event:/Hum");  // volume 0.5 of a 0.5 tone, 100 ms long
  // 500 ms is five times the length of the hum, so sound in the last 10 ms proves that it looped.
  const std::vector<float> mix = Run(50);
  EXPECT_EQ(State(hum), PlaybackState::Playing);
  EXPECT_GT(Peak(mix, mix.size() - 2 * StepFrames), 0.1f);
  // The tone's 0.5 times the event's 0.5 gives a peak of 0.25. At full volume it would be near
  // 0.5, so 0.26 leaves just a little room for rounding.
  EXPECT_LT(Peak(mix), 0.26f);
}

// Stopping: at once, or fading out over StopFadeSeconds, for a sound decoded whole and for a
// stream; started again, the instance plays at full volume.
TEST_F(AudioStudioTest, StopCutsOrFadesOutAndStartPlaysAgain) {
  // The music is copied in because a bank's sounds must lie inside its folder; an absolute path
  // into the repository would be refused.
  std::filesystem::create_directories("Music");
  std::filesystem::copy_file(Testing::RepoRoot() + "/Assets/Audio/Audio/Music/MenuTheme.ogg",
                             "Music/Tune.ogg");
  dir.WriteFile("Tune.bank", R"({"Format": "Tovelune audio bank", "Version": 1, "Events": [
      {"Path": "event:/Tune", "File": "Music/Tune.ogg", "Bus": "bus:/Music", "Loop": true, "Stream": true}]})");
  Bank* tunes = nullptr;
  ASSERT_EQ(system->loadBankFile("Tune.bank", LoadBankNormal, &tunes), Ok);
  EventDescription* tune = nullptr;
  int count = 0;
  tunes->getEventList(&tune, 1, &count);
  ASSERT_EQ(count, 1);
  // Seconds times 100 gives the number of 10 ms updates the fade lasts.
  constexpr int FadeSteps = static_cast<int>(StopFadeSeconds * 100);
  for (const bool streamed : {false, true})
    for (const StopMode mode : {StopMode::Immediate, StopMode::AllowFadeOut}) {
      SCOPED_TRACE(std::string(streamed ? "stream" : "whole") +
                   (mode == StopMode::Immediate ? ", at once" : ", fading"));
      EventInstance* instance = nullptr;
      if (streamed) {
        ASSERT_EQ(tune->createInstance(&instance), Ok);
        ASSERT_EQ(instance->start(), Ok);
      } else {
        instance = Start("event:/Hum");
      }
      ASSERT_NE(instance, nullptr);
      Run(30);
      // The reference level for this round, taken from 300 to 400 ms after the start. The checks
      // below are fractions of it, so they suit both the hum and the louder or softer music.
      const float playing = Peak(Run(10));
      ASSERT_GT(playing, 0.05f);
      ASSERT_EQ(instance->stop(mode), Ok);
      if (mode == StopMode::Immediate) {
        // No update has run since the stop, so an immediate stop has to change the state within
        // the call.
        EXPECT_EQ(State(instance), PlaybackState::Stopped);
      } else {
        EXPECT_EQ(State(instance), PlaybackState::Stopping);
        // Ends one step before the fade does, so the instance must still be Stopping; the two
        // steps further down carry it past the end.
        const std::vector<float> fade = Run(FadeSteps - 1);
        // Compares the outer tenths of the fade: near full level at first, under a quarter at the
        // end. A sound cut at once fails the first check, and one held at full volume until the
        // end fails the second.
        const size_t tenth = fade.size() / 10;
        EXPECT_GT(Peak(fade, 0, tenth), 0.7f * playing);
        EXPECT_LT(Peak(fade, fade.size() - tenth), 0.25f * playing);
        EXPECT_EQ(State(instance), PlaybackState::Stopping);
        Run(2);
        EXPECT_EQ(State(instance), PlaybackState::Stopped);
      }
      EXPECT_LT(Peak(Run(5)), SilenceLevel);
      EXPECT_EQ(instance->stop(mode), Ok);  // a stopped instance: nothing to do
      ASSERT_EQ(instance->start(), Ok);
      EXPECT_EQ(State(instance), PlaybackState::Playing);
      // Fails if the gain left by the fade is kept for the new start. The factor is only half
      // because this is the opening of the sound, while the reference came from a later stretch.
      EXPECT_GT(Peak(Run(20)), 0.5f * playing);
      instance->stop(StopMode::Immediate);
      instance->release();
      // A released instance is freed by an update, so this one gives its channel back before the
      // next round.
      Run(1);
    }
}

TEST_F(AudioStudioTest, ReleaseFreesAnInstanceOnlyOnceItHasStopped) {
  Start("event:/Beep")->release();
  EXPECT_GT(Peak(Run(5)), 0.2f);  // a released instance plays to its end
  // Eight channels: the released beep holds one of them until it has played.
  std::vector<EventInstance*> held;
  // Seven new instances and the released beep make eight. None of the seven is started, which
  // shows that a channel is taken at creation rather than at start.
  for (int i = 0; i < 7; ++i) {
    EventInstance* instance = nullptr;
    ASSERT_EQ(Description("event:/Beep")->createInstance(&instance), Ok);
    held.push_back(instance);
  }
  EventInstance* extra = nullptr;
  EXPECT_EQ(Description("event:/Beep")->createInstance(&extra), ErrTooManyInstances);
  EXPECT_EQ(extra, nullptr);
  // With the 50 ms above this makes 110 ms: the beep has ended and been freed, which leaves room
  // for exactly one more instance.
  Run(6);
  ASSERT_EQ(Description("event:/Beep")->createInstance(&extra), Ok);
  EXPECT_EQ(Description("event:/Beep")->createInstance(&extra), ErrTooManyInstances);
  // One never started is freed by the next update.
  held.back()->release();
  // Release only marks the instance; until an update runs, it still counts toward the limit.
  EXPECT_EQ(Description("event:/Beep")->createInstance(&extra), ErrTooManyInstances);
  Run(1);
  EXPECT_EQ(Description("event:/Beep")->createInstance(&extra), Ok);
}

// Waits for the worker's decode and lets an update hand it over; the state it ends in.
LoadingState Settled(EventDescription* description, const std::function<void()>& update) {
  LoadingState state = LoadingState::Loading;
  for (int tries = 0; tries < 5000 && state == LoadingState::Loading; ++tries) {
    update();
    description->getSampleLoadingState(&state);
    if (state == LoadingState::Loading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return state;
}

TEST_F(AudioStudioTest, SampleDataLoadsOnAWorkerAndAnUnloadWaitsForTheSoundsPlaying) {
  EventDescription* beep = Description("event:/Beep");
  ASSERT_NE(beep, nullptr);
  // Starts from a value that no step using it expects, so a call that left it unset would show.
  auto state = [beep] {
    LoadingState now = LoadingState::Error;
    EXPECT_EQ(beep->getSampleLoadingState(&now), Ok);
    return now;
  };
  auto bytes = [beep] {
    // -1 can not be a size, so an answer of 0 must have been written by the call.
    std::int64_t held = -1;
    EXPECT_EQ(beep->getSampleBytes(&held), Ok);
    return held;
  };
  EXPECT_EQ(state(), LoadingState::Unloaded);
  EXPECT_EQ(bytes(), 0);
  ASSERT_EQ(beep->loadSampleData(), Ok);
  EXPECT_EQ(Settled(beep, [this] { Run(1); }), LoadingState::Loaded);
  // 4800 mono frames of 4-byte floats, 19200 bytes: the sound is held decoded, as float samples.
  EXPECT_EQ(bytes(), BeepFrames * static_cast<std::int64_t>(sizeof(float)));
  // The reference for the exact comparisons below. Every start falls on an update boundary and
  // each run covers 120 ms, so equal samples mean the same sound from its first frame to its end.
  const std::vector<float> first = [&] {
    Start("event:/Beep")->release();
    return Run(12);
  }();
  EXPECT_GT(Peak(first), 0.2f);

  // Unloaded while it plays: the sound plays on to its end, and goes once the instance is freed.
  Start("event:/Beep")->release();
  // The beep started above has not been updated yet and still uses the data, so the unload is only
  // noted. It takes effect during the next Run, once the instance has played out and been freed.
  ASSERT_EQ(beep->unloadSampleData(), Ok);
  EXPECT_EQ(state(), LoadingState::Loaded);
  const std::vector<float> whileUnloading = Run(12);
  EXPECT_EQ(whileUnloading, first);
  EXPECT_EQ(state(), LoadingState::Unloaded);
  EXPECT_EQ(bytes(), 0);

  // Played again while unloaded, it is decoded first and plays the same.
  Start("event:/Beep")->release();
  // Read without an update after the start: here the sound is decoded at once rather than by
  // waiting for the worker.
  EXPECT_EQ(state(), LoadingState::Loaded);
  EXPECT_EQ(Run(12), first);

  // Unloaded while its decode runs: the decode is dropped, nothing is held.
  ASSERT_EQ(beep->unloadSampleData(), Ok);
  Run(1);
  ASSERT_EQ(beep->loadSampleData(), Ok);
  // Comes right after the load, with no update between, so the decode can not have been handed
  // over yet. Its result must not turn up as Loaded later.
  ASSERT_EQ(beep->unloadSampleData(), Ok);
  EXPECT_EQ(Settled(beep, [this] { Run(1); }), LoadingState::Unloaded);
  EXPECT_EQ(bytes(), 0);

  // A sound that cannot be decoded says so.
  EventDescription* hum = Description("event:/Hum");
  // Damaged only after the bank was loaded, as loading would have refused the file. The error
  // therefore has to come from the decode.
  Testing::WriteBytes("Sounds/Hum.wav", {1, 2, 3});
  ASSERT_EQ(hum->loadSampleData(), Ok);
  EXPECT_EQ(Settled(hum, [this] { Run(1); }), LoadingState::Error);
  EXPECT_EQ(beep->getSampleLoadingState(nullptr), ErrInvalidParam);
}

TEST_F(AudioStudioTest, BankListsItsEventsAndBusesOnce) {
  int events = 0, buses = 0;
  bank->getEventCount(&events);
  bank->getBusCount(&buses);
  EXPECT_EQ(events, 3);
  EXPECT_EQ(buses, 3);  // the repeated "bus:/SFX" is listed once
  Bus* list[4] = {};
  int count = 0;
  // The list has room for 2 of the 3 buses; count gives how many were written, not how many there
  // are.
  bank->getBusList(list, 2, &count);
  EXPECT_EQ(count, 2);
  char path[16];
  list[1]->getPath(path, sizeof path, nullptr);
  EXPECT_STREQ(path, "bus:/SFX");
  // A bus that only an event names exists as well, with its parents.
  Bus* deep = nullptr;
  EXPECT_EQ(system->getBus("bus:/Music/Deep", &deep), Ok);
  // deep still points to the bus found above, so the null expected next shows that a failed lookup
  // clears the result.
  EXPECT_EQ(system->getBus("bus:/Nowhere", &deep), ErrNotFound);
  EXPECT_EQ(deep, nullptr);

  Bank* again = nullptr;
  // Another spelling of the same path has to lead to the bank already loaded, not to a second
  // copy.
  EXPECT_EQ(system->loadBankFile("./Test.bank", LoadBankNormal, &again), Ok);
  EXPECT_EQ(again, bank);
}

TEST_F(AudioStudioTest, PathsAreCutToTheBufferAndSaySo) {
  Bus* music = GetBus("bus:/Music");
  // Room for three characters and the terminator, so a cut path is still a valid string.
  char path[4];
  int needed = 0;
  EXPECT_EQ(music->getPath(path, sizeof path, &needed), ErrTruncated);
  EXPECT_STREQ(path, "bus");
  // "bus:/Music" has 10 characters; the size needed counts the terminator as well, and is reported
  // even when the text is cut.
  EXPECT_EQ(needed, 11);
  // A null buffer of size 0 asks only for the size, so it is Ok and not ErrTruncated.
  EXPECT_EQ(music->getPath(nullptr, 0, &needed), Ok);
  char full[11];
  EXPECT_EQ(music->getPath(full, sizeof full, nullptr), Ok);
  EXPECT_STREQ(full, "bus:/Music");
}

TEST(AudioStudio, ErrorTextsCoverEveryResultAndNothingElse) {
  // Relies on the results being consecutive, from Ok up to ErrInternal as the last. A result added
  // after ErrInternal would escape this loop and break the check of ErrInternal + 1.
  for (int result = Ok; result <= ErrInternal; ++result)
    EXPECT_STRNE(ErrorString(result), "Unknown error.") << result;
  EXPECT_STREQ(ErrorString(ErrFileNotFound), "The file was not found.");
  EXPECT_STREQ(ErrorString(ErrInternal + 1), "Unknown error.");
  EXPECT_STREQ(ErrorString(-1), "Unknown error.");
}

TEST(AudioStudio, RefusesAnotherVersionAndASecondInitialize) {
  System* system = nullptr;
  EXPECT_EQ(System::create(&system, ApiVersion + 1), ErrVersion);
  EXPECT_EQ(system, nullptr);
  ASSERT_EQ(System::create(&system), Ok);
  Bank* bank = nullptr;
  EXPECT_EQ(system->loadBankFile("Assets/Audio/Audio/Master.bank", LoadBankNormal, &bank), ErrUninitialized);
  OutputSettings silent{OutputMode::Silent, 48000};
  // A refused initialize leaves the system uninitialized: the next call, with a valid count,
  // succeeds instead of returning ErrInitialized.
  EXPECT_EQ(system->initialize(0, InitNormal, InitNormal, &silent), ErrInvalidParam);
  ASSERT_EQ(system->initialize(256, InitNormal, InitNormal, &silent), Ok);
  EXPECT_EQ(system->initialize(256, InitNormal, InitNormal, &silent), ErrInitialized);
  system->release();
}

TEST(AudioStudio, BadBanksAreRefusedWithTheReason) {
  Testing::ScopedWorkDir dir;
  Testing::WriteBytes("Sounds/Beep.wav", Testing::MakeWav(Testing::Tone(100, 8000), 1, 8000));
  dir.WriteFile("Sounds/Bad.wav", "RIFF....WAVEjunk");
  // Left open on purpose: each case that uses it adds one member and, except for the deeply nested
  // one, the closing brace.
  const std::string head = R"({"Format": "Tovelune audio bank", "Version": 1, )";
  const struct {
    const char* Name;
    std::string Text;  // null-like "" means: no file at all
    Result Expected;
    const char* Detail;
  } cases[] = {
      {"missing file", "", ErrFileNotFound, "Case.bank: no such file"},
      {"not JSON", "{oops", ErrBankFormat, "not valid JSON"},
      {"wrong format", R"({"Format": "SomethingElse", "Version": 1})", ErrBankFormat, "\"Format\" is not"},
      {"wrong version", R"({"Format": "Tovelune audio bank", "Version": 2})", ErrBankFormat,
       "\"Version\" is not 1"},
      {"unknown member", head + R"("Evnts": []})", ErrBankFormat, "unknown member \"Evnts\""},
      {"bus path", head + R"("Buses": ["Music"]})", ErrBankFormat, "bus 0 is not a bus path"},
      {"event without path", head + R"("Events": [{"File": "Sounds/Beep.wav"}]})", ErrBankFormat,
       "event 0 has no \"Path\""},
      {"event path", head + R"("Events": [{"Path": "Beep", "File": "Sounds/Beep.wav"}]})", ErrBankFormat,
       "does not start with \"event:/\""},
      {"loop not bool", head + R"("Events": [{"Path": "event:/A", "File": "Sounds/Beep.wav", "Loop": 1}]})",
       ErrBankFormat, "\"Loop\" is not true or false"},
      {"volume", head + R"("Events": [{"Path": "event:/A", "File": "Sounds/Beep.wav", "Volume": 2}]})",
       ErrBankFormat, "\"Volume\" is not a number from 0 to 1"},
      {"repeated event",
       head +
           R"("Events": [{"Path": "event:/A", "File": "Sounds/Beep.wav"}, {"Path": "event:/A", "File": "Sounds/Beep.wav"}]})",
       ErrBankFormat, "event 1 repeats \"event:/A\""},
      {"missing sound", head + R"("Events": [{"Path": "event:/A", "File": "Sounds/None.wav"}]})",
       ErrFileNotFound, "Sounds/None.wav does not exist"},
      {"bad sound", head + R"("Events": [{"Path": "event:/A", "File": "Sounds/Bad.wav"}]})", ErrSoundFormat,
       "Sounds/Bad.wav: "},
      // A folder used to throw out of the reader and abort the program.
      {"sound is a folder", head + R"("Events": [{"Path": "event:/A", "File": "Sounds/Folder.wav"}]})",
       ErrFileUnreadable, "sound file Sounds/Folder.wav: not a regular file"},
      // Sound files stay inside the bank's folder: an absolute one used to replace it.
      {"absolute sound", head + R"("Events": [{"Path": "event:/A", "File": "/etc/passwd"}]})", ErrBankFormat,
       "Case.bank: event 0 \"File\" \"/etc/passwd\" is an absolute path; a bank's sounds lie inside its "
       "folder"},
      {"sound above the bank", head + R"("Events": [{"Path": "event:/A", "File": "Sounds/../../Beep.wav"}]})",
       ErrBankFormat,
       "Case.bank: event 0 \"File\" \"Sounds/../../Beep.wav\" leads out of its folder through \"..\""},
      // Deep enough to overflow the stack of a recursive parser.
      {"nested deep", head + R"("Comment": )" + std::string(100000, '['), ErrBankFormat,
       "Case.bank: not valid JSON"},
  };
  // A directory with a sound's name: it exists, so only a check for a regular file tells it apart.
  std::filesystem::create_directories("Sounds/Folder.wav");
  OutputSettings silent{OutputMode::Silent, 48000};
  System* system = nullptr;
  ASSERT_EQ(System::create(&system), Ok);
  ASSERT_EQ(system->initialize(16, InitNormal, InitNormal, &silent), Ok);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // All cases share one system and one bank path. Removing the file keeps a former case's text
    // from standing in for the missing one, and a refused load must leave nothing behind that
    // would answer the next.
    std::filesystem::remove("Case.bank");
    if (!c.Text.empty()) dir.WriteFile("Case.bank", c.Text);
    // A non-null marker, never dereferenced: the null expected below proves that a failed load
    // clears the result.
    Bank* bank = reinterpret_cast<Bank*>(1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(system->loadBankFile("Case.bank", LoadBankNormal, &bank), c.Expected);
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(bank, nullptr);
    EXPECT_NE(stderrText.find(c.Detail), std::string::npos) << stderrText;
  }
  system->release();
}

TEST(AudioStudio, WithoutASoundDeviceItPlaysIntoSilenceOnTheEngineClock) {
  // Runs in its own process: OpenAL reads its driver list at the first call, which is this one.
  setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
  ScriptedInputSource clock;
  SetInputSource(&clock);
  Testing::ScopedWorkDir dir;
  Testing::WriteBytes("Sounds/Beep.wav", Testing::MakeWav(Testing::Tone(4410, 44100), 1, 44100));
  dir.WriteFile("One.bank", R"({"Format": "Tovelune audio bank", "Version": 1,
    "Events": [{"Path": "event:/Beep", "File": "Sounds/Beep.wav"}]})");
  // Asks for a real device; initialize must still return Ok, with the fallback visible only in the
  // message and in the output mode.
  OutputSettings device{OutputMode::Device, 48000};
  System* system = nullptr;
  ASSERT_EQ(System::create(&system), Ok);
  testing::internal::CaptureStderr();
  ASSERT_EQ(system->initialize(16, InitNormal, InitNormal, &device), Ok);
  const std::string stderrText = testing::internal::GetCapturedStderr();
  EXPECT_NE(stderrText.find("Audio: no sound device could be opened; playing into a silent output\n"),
            std::string::npos)
      << stderrText;
  CoreSystem* core = nullptr;
  system->getCoreSystem(&core);
  // Set to the mode that was asked for, so Silent can only come from the call.
  OutputMode mode = OutputMode::Device;
  core->getOutputMode(&mode);
  EXPECT_EQ(mode, OutputMode::Silent);

  Bank* bank = nullptr;
  ASSERT_EQ(system->loadBankFile("One.bank", LoadBankNormal, &bank), Ok);
  EventDescription* beep = nullptr;
  int count = 0;
  bank->getEventList(&beep, 1, &count);
  EventInstance* instance = nullptr;
  ASSERT_EQ(beep->createInstance(&instance), Ok);
  instance->start();
  PlaybackState state = PlaybackState::Stopped;
  // 4410 frames at 44100 Hz last 100 ms, so steps 1 to 9 must report Playing and steps 11 and 12
  // Stopped. This shows that a silent output still ends its sounds by the engine clock.
  for (int step = 1; step <= 12; ++step) {
    clock.AdvanceMs(10);
    system->update();
    instance->getPlaybackState(&state);
    // The resampler (44.1 to 48 kHz) may carry the last frames into the step after 100 ms.
    if (step != 10) {
      EXPECT_EQ(state, step < 10 ? PlaybackState::Playing : PlaybackState::Stopped)
          << "after " << step * 10 << " ms";
    }
  }
  std::vector<float> none;
  EXPECT_EQ(system->takeCapturedSamples(&none), ErrUninitialized);  // nothing is kept
  system->release();
  SetInputSource(nullptr);
}

}  // namespace
}  // namespace Nimb
