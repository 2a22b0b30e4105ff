// The sound system's start in the background: what it mixes, sounds asked for before it is done,
// a start without a sound device, and the first frame drawn while it runs.
#include "audio/SoundStart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "audio/SoundSystem.h"
#include "objects/GameNames.h"
#include "platform/AudioTestSupport.h"
#include "platform/PlatformSettings.h"
#include "rendering/DrawingFixture.h"
#include "rendering/Graphics.h"
#include "support/EngineHarness.h"
#include "support/ProgramRun.h"
#include "support/X11Window.h"

namespace Nimb {
namespace {

using Testing::Peak;

// How the start is made and how its end is taken up.
enum class StartWay {
  OnTheSpot,        // on the caller's thread, within Init
  JoinedByACall,    // on a worker; the first call that needs the studio waits for it
  TakenByAnUpdate,  // on a worker; the first update that finds it done takes it
};

struct StartCase {
  StartWay way;
  const char* name;
};
constexpr StartCase StartCases[] = {{StartWay::OnTheSpot, "on the spot"},
                                    {StartWay::JoinedByACall, "joined by a call"},
                                    {StartWay::TakenByAnUpdate, "taken by an update"}};

class ScopedBackgroundSound {
 public:
  explicit ScopedBackgroundSound(bool on) { GetPlatformSettings().SoundStartsInBackground = on; }
  ~ScopedBackgroundSound() { GetPlatformSettings().SoundStartsInBackground = false; }
};

// Updates only the sound system, with the engine clock held, until its start has been taken up.
void UpdateUntilStarted(SoundSystem& sound) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (sound.Starting() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sound.Update(0.0f);
  }
}

// The game's banks mixed into a capture buffer: two sounds asked for right after Init, then half
// a second of steps. However the start is made, the mix is the same to the sample, the music
// and both sounds in it; asked for while the worker ran, a sound is held back, not dropped.
TEST(SoundStart, ABackgroundStartMixesWhatAStartOnTheSpotMixesSoundsAskedForMeanwhileIncluded) {
  std::vector<float> onTheSpot;
  for (const StartCase& c : StartCases) {
    SCOPED_TRACE(c.name);
    Testing::CaptureOutput capture;
    ScopedBackgroundSound background(c.way != StartWay::OnTheSpot);
    Testing::EngineHarness harness;
    harness.Init();
    auto* sound = harness.Get<SoundSystem>();
    ASSERT_NE(sound, nullptr);
    const bool early = sound->Starting();
    EXPECT_EQ(early, c.way != StartWay::OnTheSpot) << "the worker cannot have opened the output already";
    const std::int32_t yowl = sound->PlayEvent("event:/Yowl");
    const std::int32_t open = sound->PlayEvent(Names::MenuOpenEvent);
    if (early) {
      EXPECT_EQ(yowl, 0);
      EXPECT_EQ(open, 0);
      EXPECT_TRUE(sound->Instances.empty());
    } else {
      EXPECT_EQ(yowl, 2);
      EXPECT_EQ(open, 3);
    }
    if (c.way == StartWay::JoinedByACall) {
      EXPECT_NE(sound->GetStudioSystem(), nullptr);
    }
    if (c.way == StartWay::TakenByAnUpdate) UpdateUntilStarted(*sound);
    ASSERT_FALSE(sound->Starting());
    // The music first, then the sounds in the order asked.
    ASSERT_EQ(sound->Instances.size(), 3u);
    for (std::int32_t id = 1; id <= 3; ++id) EXPECT_EQ(sound->Instances.count(id), 1u) << id;
    EXPECT_EQ(sound->PlayingMusic(), Names::MusicControllerEvent);

    harness.Step(50);
    std::vector<float> mix;
    sound->GetStudioSystem()->takeCapturedSamples(&mix);
    ASSERT_EQ(mix.size(), 48000u);  // half a second of stereo
    EXPECT_GT(Peak(mix), 0.05f);
    if (c.way == StartWay::OnTheSpot) {
      onTheSpot = mix;
    } else {
      EXPECT_TRUE(mix == onTheSpot) << "the mix differs from the start on the spot's";
    }
  }
}

// The start itself: the banks read and listed, or, with one of them missing, the failure in the
// form the sound system reports, and nothing of the studio system left behind.
TEST(SoundStart, GivesTheBanksOrWhyNot) {
  Testing::CaptureOutput capture;
  Testing::EngineHarness harness;  // the engine clock the rendered output reads
  const std::vector<std::string> shipped(std::begin(SoundSystem::BankPaths),
                                         std::end(SoundSystem::BankPaths));
  struct Case {
    std::vector<std::string> banks;
    bool background;
    const char* failure;
  };
  const Case cases[] = {
      {shipped, true, ""},
      {shipped, false, ""},
      {{shipped[0], "Assets/Audio/Audio/Nothing.bank", shipped[1]}, true, "FMOD: Unable to load bank: %s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.banks[1] + (c.background ? " in the background" : " on the spot"));
    bool prepared = false;
    SoundStart start;
    start.Begin(
        SoundSystem::MaxChannels, Studio::DefaultOutputSettings(), c.banks,
        [&prepared](StartedStudio& started) { prepared = started.System != nullptr; }, c.background);
    EXPECT_TRUE(start.Pending());
    StartedStudio started = start.Take();
    EXPECT_FALSE(start.Pending());
    EXPECT_EQ(started.FailureFormat, c.failure);
    if (*c.failure) {
      EXPECT_EQ(started.FailureText, Studio::ErrorString(Studio::ErrFileNotFound));
      EXPECT_EQ(started.System, nullptr);
      EXPECT_FALSE(prepared) << "prepared a start that failed";
      continue;
    }
    ASSERT_NE(started.System, nullptr);
    EXPECT_TRUE(prepared);
    EXPECT_EQ(started.Catalogue.Banks.size(), c.banks.size());
    for (const char* path : {"event:/MusicController", "event:/Yowl", "event:/MenuOpen"})
      EXPECT_EQ(started.Catalogue.Events.count(path), 1u) << path;
    for (const char* path : {"bus:/", "bus:/Menu", "bus:/Music", "bus:/SFX"})
      EXPECT_EQ(started.Catalogue.Buses.count(path), 1u) << path;
    started.System->release();
  }
  // Nobody takes it: the start is waited for and released with its owner.
  SoundStart abandoned;
  abandoned.Begin(SoundSystem::MaxChannels, Studio::DefaultOutputSettings(), shipped, nullptr, true);
}

// The first frame drawn while the sound system starts in the background is the frame drawn with
// a sound system started on the spot, to the byte: a start scene showing a picture of four
// colours on the clear colour.
TEST(SoundStart, TheFirstFrameIsTheSameWhileTheSoundStartsInTheBackground) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  Testing::ScopedWorkDir dir;
  dir.CopyFromRepo("Data/ErrorMessages.txt");
  Testing::WriteSheet(dir.Path() + "/Data/Four.png", 2, 2, 8,
                      {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}});
  dir.WriteFile(
      "Data/Resources/SharedResources.json",
      R"({"SharedResources": {"Four": {"SourceName": "Four", "Texture": "./Data/Four.png", "Rows": 1, "Cols": 1}}})");
  dir.WriteFile("Data/StartToBlack.json", R"({"Scene": {"SceneName": "StartToBlack", "Entities": [
    {"Name": "Box", "Transform": {"Translation": [20, -10], "Scale": [600, 400], "Rotation": 0.3},
     "Sprite": {"SpriteSource": "Four"}}]}})");
  std::vector<std::uint8_t> frames[2];
  for (int background = 0; background < 2; ++background) {
    Testing::CaptureOutput capture;
    ScopedBackgroundSound sound(background == 1);
    Testing::EngineHarness harness(false);
    harness.Init();
    harness.StepAndDraw(1);
    int width = 0, height = 0;
    frames[background] = harness.Get<Graphics>()->ReadPresentedFrame(width, height);
    ASSERT_EQ(width, 1920);
    ASSERT_EQ(height, 1080);
  }
  EXPECT_TRUE(frames[0] == frames[1]) << "the first frames differ";
}

// Without any sound device (OpenAL Soft given only a back-end it does not have), the game says
// so once, plays into the silent output, shows its window and ends as usual when it is closed.
TEST(SoundStart, WithoutASoundDeviceTheGameRunsSilently) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program needs a display for its window";
  Testing::ScopedWorkDir dir;
  dir.CopyFromRepo("Data");
  Testing::ProgramRun child(dir.Path(), {"ALSOFT_DRIVERS=no-such-backend"});
  Testing::X11Display display;
  ASSERT_TRUE(display.IsOpen());
  const unsigned long window = display.WaitForWindow(child.Pid(), "Tovelune", 30000);
  ASSERT_NE(window, 0u) << "no window of the program was found\n" << child.Err();
  child.Wait(1000);
  ASSERT_TRUE(child.Running()) << child.Err();
  display.RequestClose(window);
  ASSERT_TRUE(child.Wait(15000)) << "the program did not quit when its window was closed";
  EXPECT_EQ(child.ExitCode(), 0) << child.Err();
  const std::string silent = "no sound device could be opened; playing into a silent output";
  const std::string& err = child.Err();
  const std::size_t at = err.find(silent);
  EXPECT_NE(at, std::string::npos) << err;
  EXPECT_EQ(err.find(silent, at + 1), std::string::npos) << "said more than once:\n" << err;
  EXPECT_EQ(child.Out(), std::string(Testing::MessageFileLines) + Testing::ShutdownLines);
}

}  // namespace
}  // namespace Nimb
