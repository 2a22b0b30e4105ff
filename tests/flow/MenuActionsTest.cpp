/*
 * Drives the menu by passing action names to CallAction and checks what follows in the game flow,
 * the sound buses, the settings file and the Options page. The fixture tests start from an
 * initialised engine with the main menu as the current scene. The MenuActionsSettings tests build
 * their own harness instead, because they must change the shared player settings before Init to
 * see the engine start from them. GetPlayerSettings hands out state that outlives a harness, so
 * order matters: settings first, then Init, then the presses.
 */
#include "flow/MenuActions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "audio/SoundSystem.h"
#include "engine/Window.h"
#include "flow/GameFlow.h"
#include "platform/AudioStudio.h"
#include "platform/PlayerSettings.h"
#include "scenes/GameObjectManager.h"
#include "objects/GameNames.h"
#include "objects/GameObject.h"
#include "rendering/Sprite.h"
#include "support/EngineHarness.h"
#include "ui/Button.h"

namespace Nimb {
namespace {

class MenuActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.Init();
    harness.Step();
    manager = harness.Get<GameObjectManager>();
    flow = harness.Get<GameFlow>();
    // A known scene with no transition running, so one seen later comes from the action under
    // test.
    manager->CurrentScene = "MainMenu";
    flow->TransitionActive = false;
    actions = harness.Get<MenuActions>();
  }
  // Indexing the map creates the entry that getMute then writes into. Keyed by bus path, two
  // results can be compared whole.
  std::map<std::string, bool> MuteStates() {
    std::map<std::string, bool> states;
    for (auto& [path, bus] : harness.Get<SoundSystem>()->Buses) bus->getMute(&states[path]);
    return states;
  }

  // Declared before the harness, so it is built first and destroyed after it.
  Testing::ScopedWorkDir dir;
  Testing::EngineHarness harness;
  // Borrowed from the harness and set in SetUp; the fixture never deletes them.
  GameObjectManager* manager = nullptr;
  GameFlow* flow = nullptr;
  MenuActions* actions = nullptr;
};

TEST_F(MenuActionsTest, NamesAreExactAndCaseSensitive) {
  flow->SetPaused(true);
  // Near misses: wrong case, a trailing space, an empty name and a mere prefix. Each must be
  // refused and leave the game paused.
  for (const char* name : {"resumegame", "ResumeGame ", "", "Resume", "RESUMEGAME"}) {
    EXPECT_FALSE(actions->CallAction(name)) << name;
    EXPECT_TRUE(flow->Paused) << name;
  }
  EXPECT_TRUE(actions->CallAction("ResumeGame"));
  EXPECT_FALSE(flow->Paused);
}

TEST_F(MenuActionsTest, SceneActionsAskForTheirScenes) {
  const std::pair<const char*, const char*> cases[] = {
      {"SetToLevel1", "Level_1"}, {"OpenCredits", "Credits"}, {"GoToMainMenu", "MainMenu"}};
  for (const auto& [action, scene] : cases) {
    // Cleared each round, or the flag left by the previous action would satisfy the check below.
    flow->TransitionActive = false;
    EXPECT_TRUE(actions->CallAction(action));
    EXPECT_TRUE(flow->TransitionActive) << action;
    EXPECT_EQ(flow->NextScene, scene) << action;
  }
}

TEST_F(MenuActionsTest, ToggleMuteFlipsEveryBusOnItsOwnAndTwiceRestoresThem) {
  auto& buses = harness.Get<SoundSystem>()->Buses;
  // With a single bus, the mixed start below would be impossible.
  ASSERT_GE(buses.size(), 2u);
  buses.begin()->second->setMute(true);  // one muted, the others not
  const auto before = MuteStates();
  actions->CallAction("ToggleMute");
  // From muted, unmuted the first press must give unmuted, muted. Setting all buses to one common
  // value would fail here for at least one of them.
  for (const auto& [path, muted] : MuteStates()) EXPECT_NE(muted, before.at(path)) << path;
  actions->CallAction("ToggleMute");
  EXPECT_EQ(MuteStates(), before);
}

TEST_F(MenuActionsTest, ToggleWindowFlipsTheFullScreenFlag) {
  EXPECT_TRUE(flow->Fullscreen);
  actions->CallAction("ToggleWindow");
  EXPECT_FALSE(flow->Fullscreen);
  actions->CallAction("ToggleWindow");
  EXPECT_TRUE(flow->Fullscreen);
}

// Each change of the options is written to the player's settings at once.
TEST_F(MenuActionsTest, MuteAndWindowModeAreWrittenToTheSettingsFileAsTheyChange) {
  const std::string path = dir.Path() + "/settings.json";
  LoadPlayerSettings(path);
  PlayerSettings read;
  std::string message;
  // The test never writes the file itself, so the Load after this press depends on the action
  // having saved it.
  actions->CallAction("ToggleMute");
  ASSERT_EQ(SettingsFile::Load(path, read, message), SettingsFile::Outcome::Read) << message;
  EXPECT_TRUE(read.Mute);
  EXPECT_TRUE(read.Fullscreen);
  actions->CallAction("ToggleWindow");
  ASSERT_EQ(SettingsFile::Load(path, read, message), SettingsFile::Outcome::Read) << message;
  EXPECT_TRUE(read.Mute);
  EXPECT_FALSE(read.Fullscreen);
  actions->CallAction("ToggleMute");
  ASSERT_EQ(SettingsFile::Load(path, read, message), SettingsFile::Outcome::Read) << message;
  EXPECT_FALSE(read.Mute);
}

// The next start: the buses come up muted and at the player's volumes.
TEST(MenuActionsSettings, TheSoundStartsAsThePlayerLeftIt) {
  Testing::EngineHarness harness;
  GetPlayerSettings().Mute = true;
  GetPlayerSettings().MusicVolume = 0.25f;
  GetPlayerSettings().EffectsVolume = 0.5f;
  harness.Init();
  for (auto& [path, bus] : harness.Get<SoundSystem>()->Buses) {
    bool muted = false;
    // Neither starting value is an expected one, so a getter that wrote nothing would fail the
    // checks.
    float volume = 0.0f;
    bus->getMute(&muted);
    bus->getVolume(&volume);
    EXPECT_TRUE(muted) << path;
    // The root bus stays at 1 while the others carry the player's volumes. These fractions are
    // exact in a float, so plain equality works.
    EXPECT_EQ(volume, path == "bus:/Music" ? 0.25f : path == "bus:/" ? 1.0f : 0.5f) << path;
  }
}

// The Options page's labels and the Mute button's speaker show the sound and the window mode as
// the settings start them, and follow every press.
TEST(MenuActionsSettings, TheOptionsLabelsShowTheStateFromTheStartAndAfterEachPress) {
  struct Case {
    bool mute, fullscreen;
  };
  // Between them the two starts cover both values of each flag.
  for (const Case start : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(testing::Message() << "start muted " << start.mute << ", full screen " << start.fullscreen);
    Testing::ScopedWorkDir dir;
    dir.CopyFromRepo("Data/Archetypes");
    dir.CopyFromRepo("Data/Options.json");
    const PlayerSettings kept = GetPlayerSettings();
    {
      Testing::EngineHarness harness;
      GetPlayerSettings().Mute = start.mute;
      GetPlayerSettings().Fullscreen = start.fullscreen;
      harness.Init();
      harness.Step();
      // A missing object yields a text no check expects, so the test fails with a readable
      // message.
      auto label = [&](const char* name) {
        for (GameObject* object : harness.Get<GameObjectManager>()->GetSceneObjects(Names::OptionsOverlay))
          if (object->Name == name) return object->GetComponentAs<Sprite>()->ShownText();
        return std::string("(no label)");
      };
      // The Mute button's picture now and the one it shows under the pointer.
      auto muteFaces = [&] {
        for (GameObject* object : harness.Get<GameObjectManager>()->GetSceneObjects(Names::OptionsOverlay))
          if (object->Name == Names::MuteButton)
            if (auto* button = dynamic_cast<Button*>(GetBehavior(*object)))
              return object->GetComponentAs<Sprite>()->SpriteSource + " " + button->HoverSprite;
        return std::string("(no Mute button)");
      };
      auto expect = [&](bool muted, bool fullscreen) {
        EXPECT_EQ(label(Names::MuteStateLabel), muted ? "Sound Muted" : "Sound is On");
        EXPECT_EQ(muteFaces(),
                  muted ? "MuteToggleMutedIdle MuteToggleMutedHover" : "MuteToggleIdle MuteToggleHover");
        EXPECT_EQ(label(Names::WindowStateLabel), fullscreen ? "Full Screen" : "Window Mode");
      };
      expect(start.mute, start.fullscreen);
      auto* actions = harness.Get<MenuActions>();
      actions->CallAction("ToggleMute");
      // Checked before any Step: the page must change within the press itself. The Step further
      // down shows that a frame doesn't undo it.
      expect(!start.mute, start.fullscreen);
      actions->CallAction("ToggleWindow");
      expect(!start.mute, !start.fullscreen);
      harness.Step();
      expect(!start.mute, !start.fullscreen);
      // From unmuted and full screen, the earlier presses led to muted and windowed; these two
      // lead back to the start.
      actions->CallAction("ToggleMute");
      actions->CallAction("ToggleWindow");
      expect(start.mute, start.fullscreen);
    }
    // Restored only after the inner block has destroyed the harness, so the next case and later
    // tests get the earlier settings.
    GetPlayerSettings() = kept;
  }
}

}  // namespace
}  // namespace Nimb
