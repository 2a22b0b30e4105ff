// The menus by keyboard and gamepad, through the scripted input: the arrows, Tab and the pad move
// the focus among the buttons of the page on top, a focused button shows its hover picture, Enter
// and the pad's south button press it.

#include "ui/MenuFocus.h"

#include <gtest/gtest.h>

#include <string>

#include "flow/GameFlow.h"
#include "objects/Transform.h"
#include "objects/GameNames.h"
#include "objects/GameObject.h"
#include "rendering/Sprite.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"
#include "support/InputScript.h"
#include "ui/Button.h"

namespace Nimb {
namespace {

constexpr int MenuSteps = 6000;  // enough for the start picture and the three splash screens

class MenuFocusRun : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.Init();
    manager = harness.Get<GameObjectManager>();
    flow = harness.Get<GameFlow>();
    for (int i = 0; i < MenuSteps && !(manager->CurrentScene == "MainMenu" && !flow->TransitionActive); ++i)
      harness.Step();
    ASSERT_EQ(manager->CurrentScene, "MainMenu");
    ASSERT_FALSE(flow->TransitionActive);
    harness.Step();  // the menu's buttons are shown once they have been updated
  }
  // Each key of the text pressed for one step and let go for one.
  void Press(const std::string& keys) {
    std::string text;
    for (std::size_t at = 0; at < keys.size();) {
      const std::size_t end = std::min(keys.find(' ', at), keys.size());
      text += "1 " + keys.substr(at, end - at) + "\n1\n";
      at = end + 1;
    }
    Testing::InputScript::Parse(text, "keys").Play(harness);
  }
  // The button of the list whose action is `action`.
  Button* Find(const std::string& list, const std::string& action) {
    if (const ObjectList* objects = manager->FindList(list))
      for (GameObject* object : *objects)
        if (Behavior* behavior = GetBehavior(*object);
            behavior && behavior->GetBehaviorType() == Button::BehaviorKind)
          if (auto* button = static_cast<Button*>(behavior); button->Action == action) return button;
    ADD_FAILURE() << "no button " << action << " in " << list;
    return nullptr;
  }
  static std::string Picture(Button* button) { return button->Owner->GetComponentAs<Sprite>()->SpriteSource; }
  bool Focused(Button* button) { return harness.Get<MenuFocus>()->Focused() == button; }

  Testing::EngineHarness harness;
  GameObjectManager* manager = nullptr;
  GameFlow* flow = nullptr;
};

TEST_F(MenuFocusRun, TheKeysReachOptionsFromTheMainMenuAndComeBack) {
  Button* play = Find("MainMenu", "SetToLevel1");
  Button* options = Find("MainMenu", "OpenOptions");
  Button* quit = Find("MainMenu", "TryToQuit");
  ASSERT_TRUE(play && options && quit);
  // Nothing is focused before a key: every button shows its idle picture.
  EXPECT_EQ(Picture(play), play->IdelSprite);
  EXPECT_EQ(Picture(options), options->IdelSprite);

  Press("Down");  // the first button from the top
  EXPECT_TRUE(Focused(play));
  EXPECT_EQ(Picture(play), play->HoverSprite);
  Press("Up");  // wraps around to the last
  EXPECT_TRUE(Focused(quit));
  EXPECT_EQ(Picture(play), play->IdelSprite);
  EXPECT_EQ(Picture(quit), quit->HoverSprite);
  Press("Tab Right");  // wraps forwards: play, then options
  EXPECT_TRUE(Focused(options));
  EXPECT_EQ(Picture(options), options->HoverSprite);
  EXPECT_EQ(Picture(quit), quit->IdelSprite);

  Press("Enter");
  ASSERT_TRUE(flow->OptionsOpen);
  EXPECT_EQ(manager->CurrentScene, "MainMenu");
  // On the page on top only: the menu's buttons behind it are out of reach.
  Button* window = Find(Names::OptionsOverlay, "ToggleWindow");
  Button* close = Find(Names::OptionsOverlay, "CloseOptions");
  Button* musicDown = Find(Names::OptionsOverlay, "MusicDown");
  ASSERT_TRUE(window && close && musicDown);
  Press("Down");  // the first on the page: the music volume's "-"
  EXPECT_TRUE(Focused(musicDown));
  EXPECT_EQ(Picture(musicDown), musicDown->HoverSprite);
  Press("Down Down Down Down");  // past the four volume steps
  EXPECT_TRUE(Focused(window));
  EXPECT_EQ(Picture(window), window->HoverSprite);
  EXPECT_EQ(Picture(musicDown), musicDown->IdelSprite);
  Press("Down Down Down");  // seven buttons on the page: round to the first again
  EXPECT_TRUE(Focused(musicDown));
  Press("Left Enter");
  EXPECT_FALSE(flow->OptionsOpen);
  EXPECT_EQ(manager->CurrentScene, "MainMenu");
  // Back on the menu nothing is focused until a key is pressed.
  harness.Step(2);
  EXPECT_EQ(Picture(options), options->IdelSprite);
  Press("Down");
  EXPECT_TRUE(Focused(play));
}

TEST_F(MenuFocusRun, EnterWithoutAFocusAndHeldKeysDoNothing) {
  Press("Enter");
  EXPECT_FALSE(flow->OptionsOpen);
  EXPECT_EQ(harness.Get<MenuFocus>()->Focused(), nullptr);
  // A held key moves the focus once, not once a step.
  Testing::InputScript::Parse("20 Down\n", "held").Play(harness);
  EXPECT_TRUE(Focused(Find("MainMenu", "SetToLevel1")));
}

// A player with a pad alone: into the first level from the menu, across, up, paused and back.
TEST_F(MenuFocusRun, ThePadStartsTheGameMovesAndJumpsTheCatPausesAndGoesBack) {
  Button* play = Find("MainMenu", "SetToLevel1");
  Button* options = Find("MainMenu", "OpenOptions");
  ASSERT_TRUE(play && options);
  Press("StickDown");  // the first button from the top
  EXPECT_TRUE(Focused(play));
  EXPECT_EQ(Picture(play), play->HoverSprite);
  Press("PadDown PadUp PadLeft PadRight PadDown");  // to options, back, round past the ends, to options
  EXPECT_TRUE(Focused(options));
  Press("PadEast");  // escape does nothing on the main menu, and nor does east
  EXPECT_EQ(manager->CurrentScene, "MainMenu");
  EXPECT_FALSE(flow->OptionsOpen);
  Press("PadUp PadSouth");
  for (int i = 0; i < MenuSteps && (manager->CurrentScene != "Level_1" || flow->TransitionActive); ++i)
    harness.Step();
  ASSERT_EQ(manager->CurrentScene, "Level_1");
  auto at = [this] { return manager->FindObject("Player")->GetComponentAs<Transform>()->Translation; };
  harness.Step(100);  // the cat lands where it starts
  const Vec2 ground = at();
  float highest = ground.y;
  harness.Input.HoldPadButton(PadButtons::South);
  for (int i = 0; i < 40; ++i) {
    if (i == 20) harness.Input.ReleasePadButton(PadButtons::South);
    harness.Step();
    highest = std::max(highest, at().y);
  }
  EXPECT_GT(highest, ground.y + 50.0f) << "south jumps";
  harness.Step(40);
  const Vec2 start = at();
  Testing::InputScript::Parse("40 StickRight StickUp\n20\n", "up and across").Play(harness);
  const Vec2 across = at();
  EXPECT_GT(across.x, start.x + 100.0f);
  EXPECT_FLOAT_EQ(across.y, start.y) << "the stick up and across runs on the ground: up is not a jump";
  Testing::InputScript::Parse("40 PadRight\n20\n", "across by D-pad").Play(harness);
  EXPECT_GT(at().x, across.x + 100.0f);

  Press("PadEast");  // in play east does nothing
  EXPECT_FALSE(flow->Paused);
  Testing::InputScript::Parse("20 PadStart\n1\n", "start held").Play(harness);
  EXPECT_TRUE(flow->Paused) << "start pauses once however long it is held";
  Press("PadEast");  // on the pause menu east goes back, as escape does
  EXPECT_FALSE(flow->Paused);
}

}  // namespace
}  // namespace Nimb
