/*
 * Checks the parts that decide how a level ends and what the HUD says about it: the win and lose
 * blocks, the timer, the health and the collectible overlays. Most tests drive the components by
 * hand with a fixed step and count updates, since several results appear one or two updates after
 * their cause. Others write a component to JSON and look at which members come out, or read them
 * back. One test runs the whole engine on the shipped data to see that the overlays, the scene
 * change and the count work together.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/JsonWriter.h"
#include "engine/Keyboard.h"
#include "flow/GameFlow.h"
#include "gameplay/CollectibleIconOverlay.h"
#include "gameplay/CollectibleOverlay.h"
#include "gameplay/GameplayWorld.h"
#include "gameplay/LoseBlock.h"
#include "gameplay/WinBlock.h"
#include "objects/Timer.h"
#include "rendering/Sprite.h"
#include "objects/GameNames.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"
#include "scenes/HudState.h"

namespace Nimb {
namespace {

using Testing::GameplayWorld;

// A component writes itself as a named member, so it needs an object around it to become a
// document that can be parsed.
std::string Written(IComponent& component) {
  JsonWriter writer;
  writer.StartObject();
  component.Write(writer);
  writer.EndObject();
  return writer.Text();
}

// The members of the written object, in order.
std::vector<std::string> WrittenKeys(IComponent& component) {
  // A component that saves nothing gives an empty object and so an empty list, which is how the
  // tests below check for it.
  rapidjson::Document written;
  written.Parse(Written(component).c_str());
  std::vector<std::string> keys;
  for (auto it = written.MemberBegin(); it != written.MemberEnd(); ++it)
    keys.emplace_back(it->name.GetString());
  return keys;
}

// An empty NextScene falls back to "MainMenu" and reports that on stderr, while a named scene
// changes silently.
TEST(WinBlock, TheWinSequenceEndsInTheNextSceneSevenUnitsAfterTheTouch) {
  struct Case {
    const char* nextScene;
    const char* expected;
  };
  for (const Case& c : {Case{"Level_2", "Level_2"}, Case{"", "MainMenu"}}) {
    GameplayWorld world;
    GameObject& player = world.AddPlayer({0.0f, 45.0f});
    auto* goal = new WinBlock();
    goal->NextScene = c.nextScene;
    GameObject& block = world.AddBlock("WinBlock", goal, {0.0f, 0.0f}, {100.0f, 20.0f});
    world.Touch(player, block);
    // Begins after the touch, because this world has no fireworks and the touch may report that;
    // the text would spoil the check for silence.
    testing::internal::CaptureStderr();
    int updates = 0;
    // The limit ends the loop if the transition does not start, and the count of 1000 then fails
    // the check below.
    while (!world.flow->TransitionActive && updates < 1000) {
      block.Update(StepDt);
      ++updates;
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    // The timer updates after the behaviour: it runs out in update 420, the behaviour sees it in
    // 421 and asks for state 1, and 422 enters state 1 and changes the scene.
    EXPECT_EQ(updates, 422) << c.nextScene;
    EXPECT_EQ(world.flow->NextScene, c.expected);
    EXPECT_EQ(errors.empty(), *c.nextScene != '\0') << errors;
  }
}

// Reading restores the saved state 0, whereas a clone keeps the next scene but starts over at
// state -1, so that a copied goal enters its first state afresh.
TEST(WinBlock, SavesItsNextSceneAndStatesAndReadsThemBack) {
  WinBlock goal;
  goal.NextScene = "Win_Scene";
  goal.CurrState = 0;
  rapidjson::Document written;
  written.Parse(Written(goal).c_str());
  ASSERT_TRUE(written.HasMember("WinBlock"));
  WinBlock reread;
  reread.Read(written["WinBlock"]);
  EXPECT_EQ(reread.NextScene, "Win_Scene");
  EXPECT_EQ(reread.CurrState, 0);
  EXPECT_EQ(reread.NextState, 0);
  std::unique_ptr<IComponent> clone(goal.Clone());
  EXPECT_EQ(static_cast<WinBlock*>(clone.get())->NextScene, "Win_Scene");
  EXPECT_EQ(static_cast<WinBlock*>(clone.get())->CurrState, -1);
}

// The sprite decides which effect the block aims, and both are placed 150 below its centre: 100 -
// 150 = -50. Spikes send theirs out on entering the first state, and the second update must not
// send another; other hazards just keep the splash ready for a contact.
TEST(LoseBlock, VinesGrowAtTheFirstStateOnlyOnSpikesAndNothingIsSaved) {
  for (const bool spikes : {true, false}) {
    GameplayWorld world;
    world.RecordEffects();
    auto* hazard = new LoseBlock();
    GameObject& block = world.AddBlock("LoseBlock", hazard, {300.0f, 100.0f}, {50.0f, 50.0f});
    // Set before the first update, since the effect is chosen there.
    block.GetComponentAs<Sprite>()->SpriteSource = spikes ? "LV2Spikes" : "Poison";
    block.Update(StepDt);
    block.Update(StepDt);
    ASSERT_EQ(world.effects.size(), spikes ? 1u : 0u);
    EXPECT_EQ(hazard->Effect.Position, Vec2(300.0f, -50.0f));
    EXPECT_EQ(hazard->Effect.Archetype, spikes ? "Vine_effect" : "Poison_Splash");
    EXPECT_TRUE(WrittenKeys(*hazard).empty());
  }
}

// Level 0 is an empty count, 1 goes up to half, 2 lies above half and 3 is full. With a maximum of
// 7, a count of 3 gives 1 and 4 gives 2. Counts below 0 or above the maximum give -1, and 0 of 0
// counts as full.
TEST(CollectibleIconOverlay, TheIconFollowsTheCountAgainstItsMaximum) {
  struct Case {
    std::int32_t maximum, count, level;
  };
  const Case cases[] = {{10, 0, 0},   {10, 1, 1},   {10, 5, 1}, {10, 6, 2}, {10, 9, 2},
                        {10, 10, 3},  {7, 3, 1},    {7, 4, 2},  {7, 6, 2},  {7, 7, 3},
                        {10, 11, -1}, {10, -1, -1}, {0, 0, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(CollectibleIconOverlay::IconLevel(c.count, c.maximum), c.level)
        << c.count << " of " << c.maximum;
}

TEST(CollectibleOverlays, CollectingRaisesTheHudCountTextAndIcon) {
  GameplayWorld world;
  // Has to come before the icon is set up: its maximum is already checked as 4 before the first
  // step.
  world.hud->MaxCollectibles = 4;
  auto* icon = new CollectibleIconOverlay();
  GameObject& iconObject = world.AddObject("Icon", "UI_Object", {0.0f, 0.0f}, {0.0f, 0.0f});
  iconObject.AddComponent(icon);
  iconObject.AddComponent(new Anim());
  GameObject& countObject = world.AddObject("Count", "UI_Object", {0.0f, 0.0f}, {0.0f, 0.0f});
  countObject.AddComponent(new CollectibleOverlay());
  const auto step = [&] {
    iconObject.Update(StepDt);
    countObject.Update(StepDt);
  };
  EXPECT_EQ(icon->IconMaximum, 4);
  // Stepped twice, as the icon's state machine can need one more update than the text to show a
  // new count.
  step();
  step();
  EXPECT_EQ(countObject.GetComponentAs<Sprite>()->Text, "0");
  EXPECT_EQ(iconObject.GetComponentAs<Sprite>()->FrameIndex, 0u);
  world.collision->Collect();
  world.collision->Collect();
  step();
  step();
  EXPECT_EQ(countObject.GetComponentAs<Sprite>()->Text, "2");
  // 2 of 4 is exactly half and still level 1; the frame index equals the level.
  EXPECT_EQ(iconObject.GetComponentAs<Sprite>()->FrameIndex, 1u);
  world.collision->Collect();
  world.collision->Collect();
  step();
  step();
  EXPECT_EQ(countObject.GetComponentAs<Sprite>()->Text, "4");
  EXPECT_EQ(iconObject.GetComponentAs<Sprite>()->FrameIndex, 3u);
  rapidjson::Document written;
  written.Parse(Written(*icon).c_str());
  ASSERT_TRUE(written.HasMember("CollectibleIconOverlay"));
  // The member's name is saved so that the component can be recognised, but the maximum is not, as
  // it comes from the HUD state.
  EXPECT_EQ(written["CollectibleIconOverlay"].MemberCount(), 0u);
}

// The shipped HUD over a level of three toys and then over a shipped level: the count against the
// current level's total, and the basket full when all of that level's toys are in.
TEST(CollectibleOverlays, TheShippedHudCountsTowardsTheTotalOfTheCurrentLevel) {
  Testing::ScopedWorkDir dir;
  dir.CopyFromRepo("Data");
  // Written over the copied file, so the order matters. The small level has a total of 3, unlike
  // the 8 of the shipped Level_2, which shows that the total follows the level.
  dir.WriteFile("Data/Level_1.json",
                R"({"Scene":{"SceneName":"Level_1","MaxCollectibles":3,"Entities":[{"Name":"Player"}]}})");
  Testing::EngineHarness harness;
  harness.Init();
  auto* manager = harness.Get<GameObjectManager>();
  auto* flow = harness.Get<GameFlow>();
  // Waits for the end of the transition as well as for the scene name. The step limit keeps a
  // scene that does not arrive from hanging the test, and a failed ASSERT leaves just this lambda,
  // not the test.
  const auto stepUntilIn = [&](const std::string& scene) {
    for (int i = 0; i < 6000 && (manager->CurrentScene != scene || flow->TransitionActive); ++i)
      harness.Step();
    ASSERT_EQ(manager->CurrentScene, scene);
    ASSERT_FALSE(flow->TransitionActive);
  };
  const auto arrive = [&](const std::string& level) {
    flow->ChangeScene(level);
    stepUntilIn(level);
    harness.Step(2);  // the HUD's texts, then the basket's state machine
  };
  const auto hud = [&](const std::string& name) -> GameObject& {
    for (GameObject* object : manager->GetSceneObjects(Names::UiOverlay))
      if (object->Name == name) return *object;
    ADD_FAILURE() << "no " << name << " on the HUD";
    // A reference has to be returned even after the failure is recorded; the empty object has no
    // sprite, and the text below then shows "?" for it.
    static GameObject none;
    return none;
  };
  const auto shown = [&] {
    std::string line;
    for (const char* name : {"ToyCount", "ToyOf", Names::CollectibleTotal}) {
      const auto* sprite = hud(name).GetComponentAs<Sprite>();
      line += (line.empty() ? "" : " ") + (sprite ? sprite->ShownText() : std::string("?"));
    }
    return line;
  };
  const auto basket = [&] { return hud("ToyIcon").GetComponentAs<Sprite>()->FrameIndex; };

  stepUntilIn("MainMenu");  // the splash screens change scenes of their own accord until then
  arrive("Level_1");
  EXPECT_EQ(shown(), "0 of 3");
  EXPECT_EQ(basket(), 0u);
  for (int i = 0; i < 3; ++i) harness.Get<CollisionSystem>()->Collect();
  harness.Step(2);
  EXPECT_EQ(shown(), "3 of 3");
  EXPECT_EQ(basket(), 3u) << "full with all three";

  // The count starts again at 0 and the basket empties, although it was full in the level before.
  arrive("Level_2");
  EXPECT_EQ(shown(), "0 of 8");
  EXPECT_EQ(basket(), 0u);
  for (int i = 0; i < 3; ++i) harness.Get<CollisionSystem>()->Collect();
  harness.Step(2);
  EXPECT_EQ(shown(), "3 of 8");
  EXPECT_EQ(basket(), 1u) << "up to half of eight";
}

// Fixes the exact update counts, because the win sequence's 422 is built on them. In exact
// arithmetic 420 steps for 7 units would mean 60 for 1; the rounding of repeated float subtraction
// is what costs the short timer a 61st.
TEST(Timer, FinishesOnThe420thUpdateOfSevenAndThe61stOfOne) {
  for (const auto& [duration, updates] : {std::pair{7.0f, 420}, std::pair{1.0f, 61}}) {
    Timer timer(duration);
    int n = 0;
    while (!timer.IsFinished && n < 1000) {
      timer.Update(StepDt);
      ++n;
    }
    EXPECT_EQ(n, updates) << duration;
    const float left = timer.TimeLeft;
    timer.Update(StepDt);
    EXPECT_LT(timer.TimeLeft, left) << "keeps counting below 0";
  }
  Timer read(Timer::FactoryDuration);
  rapidjson::Document json;
  json.Parse(R"({"duration": 2})");
  // Reading replaces the constructor's duration and also sets the time left, so the countdown
  // starts from the value that was read.
  read.Read(json);
  EXPECT_EQ(read.TimeLeft, 2.0f);
  EXPECT_EQ(read.Duration, 2.0f);
  EXPECT_TRUE(WrittenKeys(read).empty());
}

TEST(HealthComponent, F9TogglesInvulnerabilityAndTheHudShowsTheHealth) {
  GameplayWorld world;
  GameObject& player = world.AddPlayer({0.0f, 0.0f});
  auto* health = player.GetComponentAs<HealthComponent>();
  auto* keyboard = world.harness.Get<Keyboard>();
  // One frame: the component looks at the key first and the keyboard moves on afterwards. The
  // frame with the key up between two presses makes the second one count as new.
  const auto press = [&](bool down) {
    if (down) world.harness.Input.HoldKey(Keys::F9);
    health->Update(StepDt);
    keyboard->Update(StepDt);
    world.harness.Input.ReleaseAll();
  };
  press(true);
  EXPECT_TRUE(health->Invulnerable);
  // Without effect while invulnerable; the same call after the second press takes a point.
  health->TakeDamage();
  EXPECT_EQ(health->CurrentHealth, 3);
  press(false);
  press(true);
  EXPECT_FALSE(health->Invulnerable);
  health->TakeDamage();
  EXPECT_EQ(health->CurrentHealth, 2);
  press(false);
  EXPECT_EQ(world.hud->ShownHealth, 2);

  rapidjson::Document written;
  written.Parse(Written(*health).c_str());
  EXPECT_EQ(written["Health"]["MaxHealth"].GetInt(), 3);
  EXPECT_EQ(written["Health"]["CurrentHealth"].GetInt(), 2);
}

// Two direct calls in a row cost two points, 3 to 1, so the protection of a hurt cat seen with
// hazards is not part of TakeDamage(). An empty sound list must not stop the damage, and its
// message appears once and not with each hit.
TEST(HealthComponent, HitsWithoutADeathSoundAreSilentAndSaySoOnce) {
  GameplayWorld world;
  world.RecordSounds();
  GameObject& player = world.AddPlayer({0.0f, 0.0f});
  player.GetComponentAs<SoundEffectRegistry>()->DeathSounds.clear();
  auto* health = player.GetComponentAs<HealthComponent>();
  testing::internal::CaptureStderr();
  health->TakeDamage();
  health->TakeDamage();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(health->CurrentHealth, 1);
  EXPECT_TRUE(world.sounds.empty());
  EXPECT_NE(errors.find("Death"), std::string::npos);
  EXPECT_EQ(errors.find("Death"), errors.rfind("Death")) << errors;
}

}  // namespace
}  // namespace Nimb
