// The Options page's volume steps: a press changes the player's setting, the sound system's buses,
// the settings file and what the page shows, at once; the keyboard reaches them and the mix follows.
#include "flow/VolumeSteps.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/SoundSystem.h"
#include "flow/GameFlow.h"
#include "flow/MenuActions.h"
#include "objects/GameNames.h"
#include "objects/GameObject.h"
#include "platform/AudioStudio.h"
#include "platform/AudioTestSupport.h"
#include "platform/PlayerSettings.h"
#include "rendering/Sprite.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"
#include "support/InputScript.h"
#include "support/ScreenPlaces.h"
#include "support/Screenshot.h"
#include "ui/Button.h"
#include "ui/MenuFocus.h"

namespace Nimb {
namespace {

// A settings file laid out unlike the game's own writer, so a rewrite shows.
std::string SettingsText(float music, float effects) {
  return "{\"Format\":\"Tovelune settings\",\"Version\":1,\"MusicVolume\":" + std::to_string(music) +
         ",\"EffectsVolume\":" + std::to_string(effects) +
         ",\"Mute\":false,\"Fullscreen\":true,\"Window\":[0,0,0,0]}";
}

float BusVolume(SoundSystem& sound, const char* path) {
  float volume = -1.0f;
  if (auto found = sound.Buses.find(path); found != sound.Buses.end()) found->second->getVolume(&volume);
  return volume;
}

// What the Options page shows for an object: its frame for a meter, its text for a number.
std::string Shown(GameObjectManager& objects, const char* name) {
  for (GameObject* object : objects.GetSceneObjects(Names::OptionsOverlay))
    if (object->Name == name) {
      auto* sprite = object->GetComponentAs<Sprite>();
      return sprite->Text.empty() ? "frame " + std::to_string(sprite->FrameIndex) : sprite->ShownText();
    }
  return "(missing)";
}

TEST(VolumeSteps, EachPressMovesOneStepInTheSettingTheBusesTheFileAndThePage) {
  struct Case {
    const char* action;
    float music, effects;            // at the start (the settings file)
    float musicAfter, effectsAfter;  // after one press
  };
  const Case cases[] = {
      {"MusicDown", 1.0f, 1.0f, 0.9f, 1.0f},
      {"MusicUp", 0.75f, 0.5f, 0.9f, 0.5f},  // 0.75 is shown as step 8
      {"EffectsDown", 0.5f, 0.3f, 0.5f, 0.2f},
      {"EffectsUp", 0.2f, 0.0f, 0.2f, 0.1f},
      {"MusicUp", 1.0f, 1.0f, 1.0f, 1.0f},  // at the ends nothing moves
      {"EffectsDown", 0.4f, 0.0f, 0.4f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.action << " from " << c.music << ", " << c.effects);
    Testing::ScopedWorkDir dir;
    dir.CopyFromRepo("Data/Archetypes");
    dir.CopyFromRepo("Data/Options.json");
    const std::string file = dir.Path() + "/settings.json";
    const std::string before = SettingsText(c.music, c.effects);
    dir.WriteFile("settings.json", before);
    {
      Testing::CaptureOutput capture;
      Testing::EngineHarness harness;
      LoadPlayerSettings(file);
      harness.Init();
      harness.Step();
      auto& sound = *harness.Get<SoundSystem>();
      auto& objects = *harness.Get<GameObjectManager>();
      EXPECT_EQ(Shown(objects, Names::MusicVolumeMeter),
                "frame " + std::to_string(VolumeSteps::StepOf(c.music)));
      EXPECT_EQ(Shown(objects, Names::EffectsVolumeValue),
                VolumeSteps::Shown(VolumeSteps::StepOf(c.effects)));

      ASSERT_TRUE(harness.Get<MenuActions>()->CallAction(c.action));
      EXPECT_FLOAT_EQ(GetPlayerSettings().MusicVolume, c.musicAfter);
      EXPECT_FLOAT_EQ(GetPlayerSettings().EffectsVolume, c.effectsAfter);
      EXPECT_FLOAT_EQ(BusVolume(sound, Names::MusicBus), c.musicAfter);
      EXPECT_FLOAT_EQ(BusVolume(sound, Names::MenuBus), c.effectsAfter);
      EXPECT_FLOAT_EQ(BusVolume(sound, Names::SfxBus), c.effectsAfter);
      EXPECT_FLOAT_EQ(BusVolume(sound, Names::MasterBus), 1.0f);
      const int musicStep = VolumeSteps::StepOf(c.musicAfter);
      const int effectsStep = VolumeSteps::StepOf(c.effectsAfter);
      EXPECT_EQ(Shown(objects, Names::MusicVolumeMeter), "frame " + std::to_string(musicStep));
      EXPECT_EQ(Shown(objects, Names::MusicVolumeValue), VolumeSteps::Shown(musicStep));
      EXPECT_EQ(Shown(objects, Names::EffectsVolumeMeter), "frame " + std::to_string(effectsStep));
      EXPECT_EQ(Shown(objects, Names::EffectsVolumeValue), VolumeSteps::Shown(effectsStep));

      const bool moved = c.musicAfter != c.music || c.effectsAfter != c.effects;
      const std::string after = Testing::ReadFileText(file);
      if (!moved) {
        EXPECT_EQ(after, before) << "the file is written only on a change";
      } else {
        PlayerSettings written;
        std::string whyNot;
        ASSERT_TRUE(SettingsFile::Parse(after, written, whyNot)) << whyNot;
        EXPECT_FLOAT_EQ(written.MusicVolume, c.musicAfter);
        EXPECT_FLOAT_EQ(written.EffectsVolume, c.effectsAfter);
      }
    }
    LoadPlayerSettings("");
  }
}

TEST(VolumeSteps, StepsAndNumbersCoverTheRangeAndItsEnds) {
  const std::pair<float, int> steps[] = {{0.0f, 0},  {0.04f, 0}, {0.05f, 1}, {0.5f, 5}, {0.94f, 9},
                                         {1.0f, 10}, {-1.0f, 0}, {2.0f, 10}, {NAN, 0}};
  for (const auto& [volume, step] : steps) EXPECT_EQ(VolumeSteps::StepOf(volume), step) << volume;
  EXPECT_EQ(VolumeSteps::Shown(0), " 0");
  EXPECT_EQ(VolumeSteps::Shown(7), " 7");
  EXPECT_EQ(VolumeSteps::Shown(10), "10");
}

// The whole way by keyboard: from the main menu to the Options page, both volumes down to silence
// and the music one step up again; the mix read back from the loopback device follows each.
class VolumeStepsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // In a folder of its own; the game runs in the repository with its own data.
    std::filesystem::create_directories(folder);
    file = folder + "/settings.json";
    std::ofstream(file) << SettingsText(1.0f, 1.0f);
    LoadPlayerSettings(file);
    harness.Init();
    objects = harness.Get<GameObjectManager>();
    flow = harness.Get<GameFlow>();
    sound = harness.Get<SoundSystem>();
    for (int i = 0; i < 6000 && !(objects->CurrentScene == Names::MainMenu && !flow->TransitionActive); ++i)
      harness.Step();
    ASSERT_EQ(objects->CurrentScene, Names::MainMenu);
    harness.Step();
  }
  void TearDown() override {
    LoadPlayerSettings("");
    std::filesystem::remove_all(folder);
  }

  void Press(const std::string& key, int times = 1) {
    std::string text;
    for (int i = 0; i < times; ++i) text += "1 " + key + "\n1\n";
    Testing::InputScript::Parse(text, key).Play(harness);
  }
  float Loudest(int steps) {
    std::vector<float> mix;
    sound->GetStudioSystem()->takeCapturedSamples(&mix);
    harness.Step(steps);
    sound->GetStudioSystem()->takeCapturedSamples(&mix);
    return Testing::Peak(mix);
  }
  std::string FocusedAction() {
    const Button* focused = harness.Get<MenuFocus>()->Focused();
    for (GameObject* object : objects->GetSceneObjects(Names::OptionsOverlay))
      if (GetBehavior(*object) == focused && focused) return object->Name;
    return "(none on the page)";
  }

  const std::string folder = std::filesystem::temp_directory_path().string() + "/tovelune-volume-steps-" +
                             std::to_string(::getpid());
  std::string file;
  Testing::CaptureOutput capture;  // before the harness: its Init starts the studio system
  Testing::EngineHarness harness;
  GameObjectManager* objects = nullptr;
  GameFlow* flow = nullptr;
  SoundSystem* sound = nullptr;
};

TEST_F(VolumeStepsRun, TheKeysStepBothVolumesToSilenceAndTheMusicBack) {
  const float full = Loudest(100);
  ASSERT_GT(full, 0.05f);
  Press("Down", 2);  // Play, then Options
  Press("Enter");
  ASSERT_TRUE(flow->OptionsOpen);
  // The steps come first on the page, in reading order: music "-" and "+", effects "-" and "+".
  Press("Down");
  EXPECT_EQ(FocusedAction(), "MusicDownButton");
  Press("Enter", 10);
  EXPECT_EQ(GetPlayerSettings().MusicVolume, 0.0f);
  Press("Down", 2);
  EXPECT_EQ(FocusedAction(), "EffectsDownButton");
  Press("Enter", 12);  // two more than it takes: it stays at 0
  EXPECT_EQ(GetPlayerSettings().EffectsVolume, 0.0f);
  EXPECT_EQ(Shown(*objects, Names::MusicVolumeValue), " 0");
  EXPECT_EQ(Shown(*objects, Names::EffectsVolumeMeter), "frame 0");
  // Nothing is heard: neither the music nor the buttons' own sounds.
  Press("Up");
  EXPECT_EQ(FocusedAction(), "MusicUpButton");
  EXPECT_LT(Loudest(50), Testing::SilenceLevel);

  Press("Enter");
  EXPECT_FLOAT_EQ(GetPlayerSettings().MusicVolume, 0.1f);
  const float tenth = Loudest(100);
  EXPECT_GT(tenth, 0.02f * full);
  EXPECT_LT(tenth, 0.3f * full);

  PlayerSettings written;
  std::string whyNot;
  ASSERT_TRUE(SettingsFile::Parse(Testing::ReadFileText(file), written, whyNot)) << whyNot;
  EXPECT_FLOAT_EQ(written.MusicVolume, 0.1f);
  EXPECT_FLOAT_EQ(written.EffectsVolume, 0.0f);
}

// Drawn: the meter shows the step. Its tenth bar (the meter's right end, 167 pixels right of and
// 10 below its middle in the picture make_menu_art draws) is lit gold at 10 and dark below it.
TEST(VolumeStepsPicture, TheMeterShowsTheStep) {
  const Testing::Point meter =
      Testing::PlaceOnPage(Testing::RepoRoot() + "/Data", "Options", [](const rapidjson::Value& entity) {
        return std::string(entity["Name"].GetString()) == Names::MusicVolumeMeter;
      });
  ASSERT_GE(meter.x, 0);
  const int x = meter.x + 167, y = meter.y + 10;
  Testing::EngineHarness harness(/*headless=*/false);
  harness.Init();
  auto* objects = harness.Get<GameObjectManager>();
  auto* flow = harness.Get<GameFlow>();
  for (int i = 0; i < 6000 && !(objects->CurrentScene == Names::MainMenu && !flow->TransitionActive); ++i)
    harness.Step();
  ASSERT_EQ(objects->CurrentScene, Names::MainMenu);
  flow->OptionsOpen = true;
  harness.StepAndDraw(2);
  const Testing::Colour lit = Testing::CapturePresentedFrame().At(x, y);
  harness.Get<MenuActions>()->CallAction("MusicDown");
  harness.StepAndDraw(2);
  const Testing::Image shown = Testing::CapturePresentedFrame();
  Testing::SaveScreenshot(shown, "VolumeSteps.MusicAtNine");
  const Testing::Colour dark = shown.At(x, y);
  EXPECT_GT(lit.R, 200) << lit.R << "," << lit.G << "," << lit.B;
  EXPECT_GT(lit.G, 150);
  EXPECT_LT(dark.R, 150) << dark.R << "," << dark.G << "," << dark.B;
  // The bar before it stays lit.
  EXPECT_GT(shown.At(x - 37, y).R, 200);
  LoadPlayerSettings("");
}

}  // namespace
}  // namespace Nimb
