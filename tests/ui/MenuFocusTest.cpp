// The menus by keyboard, through the scripted input: the arrows and Tab move the focus among the
// buttons of the page on top, a focused button shows its hover picture, Enter presses it.

#include "ui/MenuFocus.h"

#include <gtest/gtest.h>

#include <string>

#include "flow/GameFlow.h"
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

}  // namespace
}  // namespace Nimb
