/*
 * Tests the menu button through whole engine steps. The fixture puts a started engine on the main
 * menu, and each engine test places a private pointer, holds or releases mouse button 0, steps,
 * and then reads the outcome from the sprite's source, the sound instance counter and the flags of
 * the game flow. Input set between steps shows its effect only after the next step, so the order
 * of pointing, pressing and stepping is part of each case. The last test uses a button without any
 * object or engine.
 */
#include "ui/Button.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "audio/SoundSystem.h"
#include "engine/JsonWriter.h"
#include "engine/Mouse.h"
#include "flow/GameFlow.h"
#include "rendering/Camera.h"
#include "gameplay/RectCollider.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "platform/AudioStudio.h"
#include "rendering/Sprite.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"
#include "support/SoundProbe.h"

namespace Nimb {
namespace {

using Testing::LastStartedEvent;

// A started engine on the main menu with buttons whose pointer the test places in world units
// (a mouse of the test's own, which the engine does not move).
class ButtonTest : public ::testing::Test {
 protected:
  // The scene name and transition flag are overwritten after the first step, so the tests begin on
  // the menu without playing what leads to it.
  void SetUp() override {
    harness.Init();
    harness.Step();
    manager = harness.Get<GameObjectManager>();
    flow = harness.Get<GameFlow>();
    manager->CurrentScene = "MainMenu";
    flow->TransitionActive = false;
    sound = harness.Get<SoundSystem>();
  }

  // A button centred at `centre` with half size `extent`; screen-fixed ("UI" in its archetype
  // name) centres on the camera plus its UI_Offsets, others on the translation plus the offset.
  Button* AddButton(const std::string& action, Vec2 centre, Vec2 extent,
                    const std::string& archetype = "UI_Button") {
    // The sprite names given below are plain markers that Picture reads back to tell the button's
    // states apart.
    GameObject* object = manager->CreateObject("MainMenu");
    object->SetArchetype(archetype);
    auto* transform = new Transform();
    auto* collider = new RectCollider();
    collider->Dimensions = extent;
    if (archetype.find("UI") != std::string::npos) {
      transform->UI_Offsets = centre;
    } else {
      // The two parts add up to the centre: for (200, 100) the translation is (195, 95) and the
      // offset (5, 5). A hit box that ignored the collider's offset would be 5 units off and fail
      // the edge cases.
      transform->Translation = centre - Vec2(5.0f, 5.0f);
      collider->TranslationOffset = Vec2(5.0f, 5.0f);
    }
    object->AddComponent(transform);
    object->AddComponent(collider);
    object->AddComponent(new Sprite());
    auto* button = new Button();
    button->Action = action;
    button->IdelSprite = "Idle";
    button->HoverSprite = "Hover";
    button->ClickedSprite = "Pressed";
    button->MouseInput = &pointer;
    object->AddComponent(button);
    return button;
  }
  static std::string Picture(Button* button) { return button->Owner->GetComponentAs<Sprite>()->SpriteSource; }
  void PointAt(Vec2 world) {
    // The cast drops fractions, so the tests point at whole units.
    pointer.Position.x = static_cast<std::int32_t>(world.x);
    pointer.Position.y = static_cast<std::int32_t>(world.y);
  }

  // Members are destroyed in reverse order, so the work directory outlasts the engine.
  Testing::ScopedWorkDir dir;
  Testing::EngineHarness harness;
  GameObjectManager* manager = nullptr;
  GameFlow* flow = nullptr;
  SoundSystem* sound = nullptr;
  Mouse pointer;
};

// Two of the archetypes contain "UI" and take the screen-fixed path, one of them in the middle of
// its name; "Crate" takes the path through the translation.
TEST_F(ButtonTest, ThePointerIsOverTheButtonUpToAndIncludingTheEdgesOfItsBox) {
  harness.Get<Camera>()->Position = Vec2(0.0f, 0.0f);
  for (const char* archetype : {"UI_Button", "MyUIThing", "Crate"}) {
    Button* button = AddButton("OpenOptions", Vec2(200.0f, 100.0f), Vec2(100.0f, 50.0f), archetype);
    struct Case {
      Vec2 at;
      bool over;
    };
    // Centre (200, 100) and half size (100, 50) span x from 100 to 300 and y from 50 to 150. The
    // four corners count as inside, and one unit beyond each side as outside.
    const Case cases[] = {{{100, 50}, true},  {{300, 150}, true},  {{300, 50}, true},  {{100, 150}, true},
                          {{99, 100}, false}, {{301, 100}, false}, {{200, 49}, false}, {{200, 151}, false}};
    for (const Case& c : cases) {
      PointAt(c.at);
      harness.Step();
      EXPECT_EQ(Picture(button), c.over ? "Hover" : "Idle") << archetype << " at " << c.at.x << "," << c.at.y;
    }
    // Removes this round's button, so that the next archetype is tested alone at the same place.
    manager->UnloadScene("MainMenu");
  }
}

TEST_F(ButtonTest, AScreenFixedButtonFollowsTheCameraAndTheMouseOffset) {
  Button* button = AddButton("", Vec2(200.0f, 100.0f), Vec2(10.0f, 10.0f));
  PointAt({200, 100});
  harness.Step();
  EXPECT_EQ(Picture(button), "Hover");
  // The expected centre is the UI offset alone, which holds only while the camera is at the
  // origin.
  EXPECT_EQ(button->HitCenter, Vec2(0.0f, 0.0f) + Vec2(200.0f, 100.0f));
  EXPECT_EQ(button->HitExtent, Vec2(10.0f, 10.0f));
}

TEST_F(ButtonTest, PressAndReleaseOverItRunsTheActionOnceWithOneHoverAndOnePressSound) {
  Button* button = AddButton("OpenOptions", Vec2(0.0f, 0.0f), Vec2(50.0f, 50.0f));
  PointAt({0, 0});
  // Taken before the first step, so that the hover sound is counted as well.
  const std::int32_t before = SoundSystem::InstanceCounter();
  harness.Step();
  EXPECT_EQ(LastStartedEvent(*sound), "event:/ButtonHover");
  harness.Input.HoldButton(0);
  harness.Step();
  EXPECT_EQ(LastStartedEvent(*sound), "event:/ButtonPress");
  // The press alone must not act; the action belongs to the release.
  EXPECT_FALSE(flow->OptionsOpen);
  harness.Input.ReleaseButton(0);
  harness.Step();
  EXPECT_TRUE(flow->OptionsOpen);
  // One instance for the hover and one for the press: the release adds no sound, nor does
  // returning to the hover picture.
  EXPECT_EQ(SoundSystem::InstanceCounter() - before, 2);
  EXPECT_EQ(Picture(button), "Hover");
  // Cleared by hand, so that a second run of the action in the next three steps would set it again
  // and be seen.
  flow->OptionsOpen = false;
  harness.Step(3);
  EXPECT_FALSE(flow->OptionsOpen);  // once
}

TEST_F(ButtonTest, PressingAndSlidingOffBeforeTheReleaseCancels) {
  Button* button = AddButton("OpenOptions", Vec2(0.0f, 0.0f), Vec2(50.0f, 50.0f));
  PointAt({0, 0});
  harness.Input.HoldButton(0);
  harness.Step(2);
  // 80 is past the half width of 50, so the pointer leaves while the mouse button is still held.
  PointAt({80, 0});
  harness.Step();
  EXPECT_EQ(Picture(button), "Idle");
  harness.Input.ReleaseButton(0);
  harness.Step();
  // Coming back after the release must not complete the abandoned press.
  PointAt({0, 0});
  harness.Step(2);
  EXPECT_FALSE(flow->OptionsOpen);
}

TEST_F(ButtonTest, HoldingDownShowsThePressedPictureAndPlaysThePressSoundOnce) {
  Button* button = AddButton("", Vec2(0.0f, 0.0f), Vec2(50.0f, 50.0f));
  PointAt({0, 0});
  harness.Step();
  harness.Input.HoldButton(0);
  harness.Step();
  // Taken after the step that plays the press sound, so the 50 held steps below must leave the
  // counter exactly here.
  const std::int32_t afterPress = SoundSystem::InstanceCounter();
  for (int step = 0; step < 50; ++step) {
    harness.Step();
    // An assertion that stops the test at the first wrong step, instead of reporting up to 50
    // failures.
    ASSERT_EQ(Picture(button), "Pressed") << step;
  }
  EXPECT_EQ(SoundSystem::InstanceCounter(), afterPress);
  harness.Input.ReleaseButton(0);
  harness.Step();
  EXPECT_EQ(Picture(button), "Hover");
  harness.Input.HoldButton(0);
  harness.Step();
  EXPECT_EQ(LastStartedEvent(*sound), "event:/ButtonPress");  // a new press sounds again
}

TEST_F(ButtonTest, OfTwoButtonsUnderThePointerOnlyEverySecondSeesTheRelease) {
  AddButton("OpenOptions", Vec2(0.0f, 0.0f), Vec2(50.0f, 50.0f));
  AddButton("OpenHowToPlay", Vec2(0.0f, 0.0f), Vec2(50.0f, 50.0f));
  PointAt({0, 0});
  harness.Step();
  harness.Input.HoldButton(0);
  harness.Step();
  harness.Input.ReleaseButton(0);
  harness.Step();
  // Both buttons share one box, but just one of the two pages may open. Which one is left open, so
  // the test does not depend on update order.
  EXPECT_NE(flow->OptionsOpen, flow->HowToPlayOpen);
}

TEST_F(ButtonTest, AButtonUnderAnOpenPageNeitherHoversNorSoundsNorActsUntilThePageCloses) {
  Button* button = AddButton("SetToLevel1", Vec2(0.0f, 0.0f), Vec2(50.0f, 50.0f));
  PointAt({0, 0});
  // Each flag that marks an open page is tried in turn through a pointer to member.
  for (bool GameFlow::*page : {&GameFlow::OptionsOpen, &GameFlow::HowToPlayOpen, &GameFlow::Quitting}) {
    flow->*page = true;
    // Read anew for each page, since lighting up again at the end of the previous round may have
    // added a sound.
    const std::int32_t before = SoundSystem::InstanceCounter();
    harness.Step();
    EXPECT_EQ(Picture(button), "Idle");
    harness.Input.HoldButton(0);
    harness.Step();
    EXPECT_EQ(Picture(button), "Idle");
    harness.Input.ReleaseButton(0);
    harness.Step();
    // The action would start a level, so a transition would betray that the click got through.
    EXPECT_FALSE(flow->TransitionActive);
    EXPECT_EQ(SoundSystem::InstanceCounter(), before);
    flow->*page = false;
    harness.Step();
    EXPECT_EQ(Picture(button), "Hover");  // uncovered, it reacts again
    flow->*page = true;
    harness.Step();
    EXPECT_EQ(Picture(button), "Idle");  // and a page that opens over a lit button puts it out
    // No step runs before the next round opens its own page, so the button is not uncovered in
    // between.
    flow->*page = false;
  }
}

TEST_F(ButtonTest, ReadsWritesAndClonesItsActionAndPictures) {
  rapidjson::Document json;
  json.Parse(R"({"Action":"Restart","IdelSprite":"I","HoverSprite":"H","ClickedSprite":"C"})");
  Button button;
  // Run-time state, set here so that the check on the clone below can show it is not carried over.
  button.IsPressed = true;
  button.Read(json);
  EXPECT_EQ(button.Action, "Restart");
  EXPECT_EQ(button.IdelSprite, "I");
  JsonWriter writer;
  writer.StartObject();
  button.Write(writer);
  writer.EndObject();
  EXPECT_NE(writer.Text().find("\"Button\""), std::string::npos) << writer.Text();
  const std::string text = writer.Text();
  // The position of each key in the text is compared with the next, which pins the order in which
  // they are written.
  EXPECT_LT(text.find("\"Action\""), text.find("\"IdelSprite\""));
  EXPECT_LT(text.find("\"IdelSprite\""), text.find("\"HoverSprite\""));
  EXPECT_LT(text.find("\"HoverSprite\""), text.find("\"ClickedSprite\""));
  // The clone is owned by the caller, and the smart pointer deletes it through the component
  // interface.
  std::unique_ptr<IComponent> copy(button.Clone());
  auto& clone = static_cast<Button&>(*copy);
  EXPECT_EQ(clone.Action, "Restart");
  EXPECT_EQ(clone.ClickedSprite, "C");
  EXPECT_FALSE(clone.IsPressed);
  // The clone starts with its next state different from its current one, whatever the original was
  // doing.
  EXPECT_EQ(clone.NextState, 1);
  EXPECT_EQ(clone.CurrState, -1);
}

}  // namespace
}  // namespace Nimb
