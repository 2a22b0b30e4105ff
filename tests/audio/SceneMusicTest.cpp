// The music follows the scenes: each scene file names its theme in "AudioStart", and once the scene
// has faded in that theme is the one playing, heard in the mix, with the previous one faded out.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "audio/SoundSystem.h"
#include "flow/GameFlow.h"
#include "platform/AudioStudio.h"
#include "platform/AudioTestSupport.h"
#include "platform/JsonFile.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

using Testing::Peak;
using Testing::SilenceLevel;

constexpr int FadeSteps = static_cast<int>(Studio::StopFadeSeconds * 100) + 2;

// The theme a scene file names ("AudioStart"'s path), or "" when it names none.
std::string ThemeInFile(const std::string& scene) {
  rapidjson::Document document;
  std::string whyNot;
  if (!LoadJsonFile(Testing::RepoRoot() + "/Data/" + scene + ".json", document, whyNot)) {
    ADD_FAILURE() << whyNot;
    return "";
  }
  const auto& body = document["Scene"];
  if (!body.HasMember("AudioStart")) return "";
  return body["AudioStart"][0].GetString();
}

class SceneMusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.Init();
    sound = harness.Get<SoundSystem>();
    flow = harness.Get<GameFlow>();
    objects = harness.Get<GameObjectManager>();
  }

  // Changes to the scene and steps until it has faded in.
  void GoTo(const std::string& scene) {
    flow->ChangeScene(scene);
    for (int i = 0; i < 3000 && (flow->TransitionActive || objects->CurrentScene != scene); ++i)
      harness.Step();
    ASSERT_EQ(objects->CurrentScene, scene);
    ASSERT_FALSE(flow->TransitionActive) << scene;
  }

  // The looping instances alive (playing or fading out).
  int LoopingInstances() {
    int count = 0;
    for (auto& [id, instance] : sound->Instances) {
      Studio::EventDescription* description = nullptr;
      instance->getDescription(&description);
      bool looping = false;
      description->isLooping(&looping);
      count += looping;
    }
    return count;
  }

  std::vector<float> Mix(int steps) {
    harness.Step(steps);
    std::vector<float> mix;
    sound->GetStudioSystem()->takeCapturedSamples(&mix);
    return mix;
  }

  Testing::CaptureOutput capture;  // before the harness: its Init starts the studio system
  Testing::EngineHarness harness;
  SoundSystem* sound = nullptr;
  GameFlow* flow = nullptr;
  GameObjectManager* objects = nullptr;
};

TEST_F(SceneMusicTest, EachSceneFadesInToTheThemeItsFileNames) {
  // Each level has a theme of its own, not the menu's.
  const std::string menuTheme = ThemeInFile("MainMenu");
  EXPECT_EQ(menuTheme, "event:/MusicController");
  EXPECT_NE(ThemeInFile("Level_1"), menuTheme);
  EXPECT_NE(ThemeInFile("Level_2"), menuTheme);
  EXPECT_NE(ThemeInFile("Level_1"), ThemeInFile("Level_2"));
  // The menu theme plays from start-up, through the splash screens.
  EXPECT_EQ(sound->PlayingMusic(), "event:/MusicController");
  // A run through the game: every scene with a theme, a return to one, and the credits, which
  // name none and keep what played before them.
  std::string expected = "event:/MusicController";
  for (const char* scene : {"MainMenu", "Level_1", "Level_2", "Win_Scene", "Credits", "MainMenu", "Level_1",
                            "Lose_Scene", "Level_1", "Level_2"}) {
    SCOPED_TRACE(scene);
    GoTo(scene);
    if (const std::string named = ThemeInFile(scene); !named.empty()) {
      EXPECT_TRUE(sound->Events.count(named)) << named << " is in no bank";
      expected = named;
    }
    EXPECT_EQ(sound->PlayingMusic(), expected);
    // Heard: the theme plays in the mix, and the one before it has faded out and gone.
    const std::vector<float> mix = Mix(FadeSteps);
    EXPECT_GT(Peak(mix, mix.size() / 2), 0.05f);
    EXPECT_EQ(LoopingInstances(), 1);
  }
}

TEST_F(SceneMusicTest, ASwitchFadesTheOldThemeOutAndTheSameThemeDoesNotRestart) {
  const std::int32_t menu = sound->PlayEvent("event:/MusicController");
  EXPECT_EQ(menu, 1);  // the instance started at start-up plays on
  EXPECT_EQ(sound->Instances.size(), 1u);

  const std::int32_t level = sound->PlayEvent("event:/Level1Music");
  ASSERT_NE(level, 0);
  EXPECT_EQ(sound->PlayingMusic(), "event:/Level1Music");
  Studio::PlaybackState state = Studio::PlaybackState::Playing;
  sound->Instances.at(menu)->getPlaybackState(&state);
  EXPECT_EQ(state, Studio::PlaybackState::Stopping);
  harness.Step(FadeSteps);
  EXPECT_EQ(sound->Instances.count(menu), 0u);  // faded out and released
  EXPECT_EQ(sound->PlayEvent("event:/Level1Music"), level);

  // Quick changes: the theme still fading out stops at once, so two themes at most are heard.
  const std::int32_t second = sound->PlayEvent("event:/Level2Music");
  const std::int32_t third = sound->PlayEvent("event:/MusicController");
  harness.Step();
  EXPECT_EQ(sound->Instances.count(level), 0u);
  EXPECT_EQ(LoopingInstances(), 2);
  sound->Instances.at(second)->getPlaybackState(&state);
  EXPECT_EQ(state, Studio::PlaybackState::Stopping);
  EXPECT_EQ(sound->PlayingMusic(), "event:/MusicController");
  EXPECT_EQ(sound->PlayEvent("event:/Level2Music"), third + 1);  // a theme fading out starts anew
  harness.Step(FadeSteps);
  EXPECT_EQ(LoopingInstances(), 1);
  const std::int32_t last = third + 1;

  // Silence when the theme goes without a successor: no sound is left behind.
  sound->Instances.at(last)->stop(Studio::StopMode::AllowFadeOut);
  EXPECT_EQ(sound->PlayingMusic(), "");
  Mix(FadeSteps);
  EXPECT_LT(Peak(Mix(10)), SilenceLevel);
}

}  // namespace
}  // namespace Nimb
