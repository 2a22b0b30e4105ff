// A level of our own, written here from the file formats alone (not the shipped data), played
// through the whole engine (reader, factory, object manager, game flow, collision pass) with
// scripted keys: standing, walking, collecting, jumping onto a higher platform, winning, and
// dying into the lose screen and back with "Restart".

#include <gtest/gtest.h>

#include <string>

#include "flow/GameFlow.h"
#include "gameplay/Collectible.h"
#include "gameplay/GameplayWorld.h"
#include "gameplay/HealthComponent.h"
#include "objects/Timer.h"
#include "support/EngineHarness.h"
#include "support/InputScript.h"

namespace Nimb {
namespace {

constexpr float GroundTop = 25.0f;  // the ground platform: centre y 0, half-height 25
constexpr float LedgeTop = 225.0f;  // the higher platform: centre y 200
constexpr float CatHalfHeight = 40.0f;

void WriteOwnLevel(const Testing::ScopedWorkDir& dir) {
  Testing::WriteSmallCatArchetype(dir);
  dir.WriteFile("Data/Archetypes/Platform.json",
                R"({"GameObject": {"Archetype": "Platform", "Name": "Platform",
    "Transform": {"Scale": [400, 50]}, "RectCollider": {"Dimensions": [200, 25]},
    "Sprite": {"SpriteSource": "Ledge"}, "Platform": {}}})");
  dir.WriteFile("Data/Archetypes/Collectible.json", R"({"GameObject": {"Archetype": "Collectible",
    "Name": "Collectible", "Transform": {"Scale": [40, 40]}, "RectCollider": {"Dimensions": [20, 20]},
    "Sprite": {"SpriteSource": "Toy"}, "Collectible": {}}})");
  dir.WriteFile("Data/Archetypes/WinBlock.json",
                R"({"GameObject": {"Archetype": "WinBlock", "Name": "WinBlock",
    "Transform": {"Scale": [100, 100]}, "RectCollider": {"Dimensions": [50, 50]},
    "Sprite": {"SpriteSource": "Goal"}, "WinBlock": {"NextScene": "Win_Scene"}}})");
  dir.WriteFile("Data/Archetypes/LoseBlock.json",
                R"({"GameObject": {"Archetype": "LoseBlock", "Name": "LoseBlock",
    "Transform": {"Scale": [80, 40]}, "RectCollider": {"Dimensions": [40, 20]},
    "Sprite": {"SpriteSource": "Poison"}, "LoseBlock": {}}})");
  const char* level = R"({"Scene": {"SceneName": "%s", "MaxCollectibles": 1, "Entities": [
    {"Archetype": "Player", "Transform": {"Translation": [-150, 100]}%s},
    {"Archetype": "Platform", "Name": "Ground", "Transform": {"Translation": [0, 0]}},
    {"Archetype": "Platform", "Name": "Ledge", "Transform": {"Translation": [450, 200]}},
    {"Archetype": "Collectible", "Transform": {"Translation": [60, 55]}},
    {"Archetype": "WinBlock", "Transform": {"Translation": [600, 275]}},
    {"Archetype": "LoseBlock", "Transform": {"Translation": [-230, 45]}},
    {"Name": "WinEffect", "Transform": {"Translation": [0, -5000]}, "Sprite": {"SpriteSource": "BlackScreen"},
     "Animation": {}}
  ]}})";
  char text[2048];
  std::snprintf(text, sizeof text, level, "Own_Level", "");
  dir.WriteFile("Data/Own_Level.json", text);
  std::snprintf(text, sizeof text, level, "Own_Hazard", R"(, "Health": {"CurrentHealth": 1})");
  dir.WriteFile("Data/Own_Hazard.json", text);
  for (const char* scene : {"Win_Scene", "Lose_Scene", "MainMenu"})
    dir.WriteFile(std::string("Data/") + scene + ".json",
                  std::string(R"({"Scene": {"SceneName": ")") + scene + R"(", "Entities": []}})");
}

class OwnLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteOwnLevel(dir);
    harness.Init();
    manager = harness.Get<GameObjectManager>();
    flow = harness.Get<GameFlow>();
  }
  // Asks for the scene and steps until it is current and its fade is over.
  void Enter(const std::string& scene) {
    flow->ChangeScene(scene);
    StepUntil([&] { return manager->CurrentScene == scene && !flow->TransitionActive; });
  }
  template <class Done>
  void StepUntil(Done done, int limit = 2000) {
    for (int i = 0; i < limit && !done(); ++i) harness.Step();
    ASSERT_TRUE(done()) << "still in " << manager->CurrentScene;
  }
  void Play(const char* script) { Testing::InputScript::Parse(script, "inline").Play(harness); }
  GameObject& Player() { return *manager->FindObject("Player"); }
  Vec2 At() { return Player().GetComponentAs<Transform>()->Translation; }
  PlayerController& Cat() { return Testing::GameplayWorld::Controller(Player()); }

  Testing::ScopedWorkDir dir;
  Testing::EngineHarness harness;
  GameObjectManager* manager = nullptr;
  GameFlow* flow = nullptr;
};

TEST_F(OwnLevelTest, TheCatStandsWalksCollectsJumpsOntoTheLedgeAndWins) {
  Enter("Own_Level");
  Play("90");  // falls onto the ground and settles
  EXPECT_FLOAT_EQ(At().y - CatHalfHeight, GroundTop) << "standing exactly on the ground";
  EXPECT_EQ(At().x, -150.0f);
  EXPECT_TRUE(Cat().OnPlatform);
  EXPECT_EQ(Cat().CurrState, PlayerController::Idle);

  Play("15 D");  // walks right
  EXPECT_GT(At().x, -150.0f + 120.0f);
  EXPECT_EQ(Cat().CurrState, PlayerController::Running);
  EXPECT_FLOAT_EQ(At().y - CatHalfHeight, GroundTop);
  Play("15 D");
  EXPECT_EQ(harness.Get<HudState>()->CollectedCount, 1);
  EXPECT_EQ(manager->FindObject("Collectible")->GetComponentAs<Sprite>()->Alpha, 0.0f);

  Play("2 D Space\n25 D\n60");  // jumps, lets go of D above the ledge and lands on it
  EXPECT_NE(Cat().CurrState, PlayerController::InTheAir);
  EXPECT_TRUE(Cat().OnPlatform);
  EXPECT_FLOAT_EQ(At().y - CatHalfHeight, LedgeTop) << "landed exactly on the ledge";

  Play("30 D");  // into the win block
  GameObject* goal = manager->FindObject("WinBlock");
  ASSERT_NE(goal, nullptr);
  ASSERT_NE(goal->GetComponentAs<Timer>(), nullptr) << "the win sequence started";
  EXPECT_EQ(Player().GetComponentAs<Sprite>()->Alpha, 0.0f);
  EXPECT_EQ(manager->FindObject("WinEffect")->GetComponentAs<Sprite>()->SpriteSource, "WinEffect");
  StepUntil([&] { return manager->CurrentScene == "Win_Scene"; }, 600);
}

TEST_F(OwnLevelTest, TheLastHealthPointLostLeadsToTheLoseSceneAndRestartComesBack) {
  Enter("Own_Hazard");
  Play("90\n12 A");  // settles, then walks left into the poison
  EXPECT_EQ(Player().GetComponentAs<HealthComponent>()->CurrentHealth <= 0, true);
  StepUntil([&] { return manager->CurrentScene == "Lose_Scene" && !flow->TransitionActive; }, 600);
  flow->Restart();  // the lose screen's "Restart" button
  StepUntil([&] { return manager->CurrentScene == "Own_Hazard" && !flow->TransitionActive; });
  EXPECT_EQ(Player().GetComponentAs<HealthComponent>()->CurrentHealth, 1);
}

// Riding platforms that go down and up again, straight and slanting: after every step the cat's
// box stands exactly on the platform's top, neither above it nor sunk into it, and it goes along.
TEST_F(OwnLevelTest, ARiderStaysExactlyOnTopOfAPlatformGoingDownAndUp) {
  dir.WriteFile("Data/Archetypes/MovingPlatform.json",
                R"({"GameObject": {"Archetype": "MovingPlatform", "Name": "MovingPlatform",
    "Transform": {"Scale": [200, 40]}, "Physics": {}, "RectCollider": {"Dimensions": [100, 20]},
    "Sprite": {"SpriteSource": "Ledge"}, "MovingPlatform": {"MoveSpeed": 3, "DirectRestart": false}}})");
  constexpr float LiftHalfHeight = 20.0f;
  const struct {
    const char* what;
    const char* points;
  } cases[] = {{"straight down and up", "[[0, 0], [0, -300]]"}, {"slanting", "[[0, 0], [240, -180]]"}};
  for (const auto& c : cases) {
    dir.WriteFile("Data/Own_Lift.json", std::string(R"({"Scene": {"SceneName": "Own_Lift", "Entities": [
      {"Archetype": "Player", "Transform": {"Translation": [0, 100]}},
      {"Archetype": "MovingPlatform", "Name": "Lift", "Transform": {"Translation": [0, 0]},
       "MovingPlatform": {"Points": )") + c.points +
                                            R"(}}]}})");
    Enter("Own_Lift");
    const auto* lift = manager->FindObject("Lift")->GetComponentAs<Transform>();
    const auto* liftMotion = manager->FindObject("Lift")->GetComponentAs<Physics>();
    Play("40");  // lands on the lift
    const float along = At().x - lift->Translation.x;
    int downSteps = 0, upSteps = 0;
    for (int step = 0; step < 300; ++step) {
      harness.Step();
      const char* going = liftMotion->Velocity.y < 0.0f ? " (going down)" : " (going up)";
      ASSERT_TRUE(Cat().OnPlatform) << c.what << ": lost the lift at step " << step << going;
      ASSERT_NE(Cat().CurrState, PlayerController::InTheAir) << c.what << ", step " << step << going;
      ASSERT_NEAR(At().y - CatHalfHeight, lift->Translation.y + LiftHalfHeight, 1e-3f)
          << c.what << ", step " << step << going;
      ASSERT_NEAR(At().x - lift->Translation.x, along, 10.0f) << c.what << ": carried along, step " << step;
      (liftMotion->Velocity.y < 0.0f ? downSteps : upSteps) += 1;
    }
    EXPECT_GT(downSteps, 100) << c.what;
    EXPECT_GT(upSteps, 100) << c.what;
  }
}

}  // namespace
}  // namespace Nimb
