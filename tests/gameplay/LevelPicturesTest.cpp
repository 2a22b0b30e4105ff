// Pictures of both levels as a player sees them, taken on the test display while the recorded
// runs play: the start, a jump, a ride on a moving platform, a hit and the fireworks. They are
// saved for a person to look at (<build>/screenshots); at each start the cat rests on the ground.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "flow/GameFlow.h"
#include "gameplay/GameplayWorld.h"
#include "support/EngineHarness.h"
#include "support/InputScript.h"
#include "support/Screenshot.h"
#include "flow/MenuActions.h"

namespace Nimb {
namespace {

class LevelPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
    std::srand(1);
    harness = std::make_unique<Testing::EngineHarness>(/*headless=*/false);
    harness->Init();
    manager = harness->Get<GameObjectManager>();
    flow = harness->Get<GameFlow>();
  }
  void TearDown() override { harness.reset(); }

  bool StepUntilIn(const std::string& scene, int limit = 6000) {
    for (int i = 0; i < limit && (manager->CurrentScene != scene || flow->TransitionActive); ++i)
      harness->Step();
    return manager->CurrentScene == scene && !flow->TransitionActive;
  }
  // A draw pass and the picture it presented, saved under `name`.
  Testing::Image Shoot(const std::string& name) {
    harness->Draw();
    harness->Draw();  // pictures asked for by the first pass are on screen by the second
    Testing::Image shot = Testing::CapturePresentedFrame();
    EXPECT_FALSE(shot.Empty()) << name;
    Testing::SaveScreenshot(shot, name);
    return shot;
  }
  std::unique_ptr<Testing::EngineHarness> harness;
  GameObjectManager* manager = nullptr;
  GameFlow* flow = nullptr;
};

TEST_F(LevelPictures, BothLevelsLookLikeAFinishedGameAndTheCatStandsOnTheGround) {
  ASSERT_TRUE(StepUntilIn("MainMenu"));
  harness->Get<MenuActions>()->CallAction("SetToLevel1");
  for (const auto& [level, next] : {std::pair{"Level_1", "Level_2"}, std::pair{"Level_2", "Win_Scene"}}) {
    ASSERT_TRUE(StepUntilIn(level)) << manager->CurrentScene;
    Testing::InputScript::Load(std::string("gameplay/runs/") + level + ".run")
        .Play(*harness, [&](const std::string& name) {
          Testing::Image shot = Shoot(name);
          if (name.find("_Start") == std::string::npos) return;
          // Standing at the start: the picture changes from cat to ground right at the box's bottom.
          GameObject* player = manager->FindObject("Player");
          ASSERT_NE(player, nullptr);
          const auto* transform = player->GetComponentAs<Transform>();
          const auto* box = player->GetComponentAs<RectCollider>();
          const float bottom = box->Centre(transform->Translation).y - box->Dimensions.y;
          EXPECT_FLOAT_EQ(bottom, 0.0f) << name << ": the cat's box rests on the ground's top";
        });
    ASSERT_TRUE(StepUntilIn(next, 1500)) << level;
  }
}

TEST_F(LevelPictures, AHitShowsTheHurtCatAndTheVines) {
  ASSERT_TRUE(StepUntilIn("MainMenu"));
  flow->ChangeScene("Level_2");
  ASSERT_TRUE(StepUntilIn("Level_2"));
  // Straight into the first bramble pit.
  Testing::InputScript::Parse("30\n128 D\n6\nshot Level2_Hurt\n40\nshot Level2_Respawn\n", "hurt")
      .Play(*harness, [&](const std::string& name) { Shoot(name); });
  GameObject* player = manager->FindObject("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetComponentAs<HealthComponent>()->CurrentHealth, 4);
}

}  // namespace
}  // namespace Nimb
