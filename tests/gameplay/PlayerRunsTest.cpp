// The cat played through the whole engine (reader, factory, collision pass) with scripted keys on
// small levels of our own: a ride on a moving platform ends on the ground, the forgiving jump
// settings change exactly the jumps they are meant for, and a hurt cat comes back on safe ground.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Keyboard.h"
#include "flow/GameFlow.h"
#include "gameplay/GameplayWorld.h"
#include "gameplay/HealthComponent.h"
#include "support/EngineHarness.h"
#include "support/InputScript.h"

namespace Nimb {
namespace {

constexpr float CatHalfHeight = 40.0f;
constexpr float GroundTop = 25.0f;  // every "Platform": half-height 25 around its centre y 0

// The cat (12 units per step across; a jump starts at 18 and loses 0.6 a step), 400-wide platforms,
// a 200-wide moving platform and a hazard; each scene places them.
void WriteArchetypes(const Testing::ScopedWorkDir& dir) {
  Testing::WriteSmallCatArchetype(dir);
  dir.WriteFile("Data/Archetypes/Platform.json", R"({"GameObject": {"Archetype": "Platform",
    "Name": "Platform", "Transform": {"Scale": [400, 50]}, "RectCollider": {"Dimensions": [200, 25]},
    "Sprite": {"SpriteSource": "Ledge"}, "Platform": {}}})");
  dir.WriteFile("Data/Archetypes/MovingPlatform.json", R"({"GameObject": {"Archetype": "MovingPlatform",
    "Name": "MovingPlatform", "Transform": {"Scale": [200, 50]}, "Physics": {},
    "RectCollider": {"Dimensions": [100, 25]}, "Sprite": {"SpriteSource": "Ledge"},
    "MovingPlatform": {"MoveSpeed": 3, "DirectRestart": false}}})");
  dir.WriteFile("Data/Archetypes/LoseBlock.json", R"({"GameObject": {"Archetype": "LoseBlock",
    "Name": "LoseBlock", "Transform": {"Scale": [400, 40]}, "RectCollider": {"Dimensions": [200, 20]},
    "Sprite": {"SpriteSource": "Poison"}, "LoseBlock": {}}})");
  dir.WriteFile("Data/MainMenu.json", R"({"Scene": {"SceneName": "MainMenu", "Entities": []}})");
}

class PlayerRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteArchetypes(dir);
    harness.Init();
    manager = harness.Get<GameObjectManager>();
    flow = harness.Get<GameFlow>();
  }
  // Writes a scene of the given entities (after the cat at `start`), enters it and lets the cat
  // fall onto what is under it.
  // `settings` is the scene's own "PlayerController" member for the cat.
  void Enter(const std::string& entities, const char* start = "[-100, 100]",
             const std::string& settings = "{}") {
    dir.WriteFile("Data/Own_Run.json", std::string(R"({"Scene": {"SceneName": "Own_Run", "Entities": [
      {"Archetype": "Player", "Transform": {"Translation": )") +
                                           start + "}, \"PlayerController\": " + settings + "},\n" +
                                           entities + "]}}");
    flow->ChangeScene("Own_Run");
    for (int i = 0; i < 2000 && (manager->CurrentScene != "Own_Run" || flow->TransitionActive); ++i)
      harness.Step();
    ASSERT_EQ(manager->CurrentScene, "Own_Run");
    Play("60");
  }
  void Play(const char* script) { Testing::InputScript::Parse(script, "inline").Play(harness); }
  // Steps with the keys of `keys` held until `done` or the limit; whether it was reached.
  template <class Done>
  bool StepUntil(Done done, int limit = 1000) {
    for (int i = 0; i < limit && !done(); ++i) harness.Step();
    return done();
  }
  GameObject& Player() { return *manager->FindObject("Player"); }
  Vec2 At() { return Player().GetComponentAs<Transform>()->Translation; }
  float Bottom() { return At().y - CatHalfHeight; }
  PlayerController& Cat() { return Testing::GameplayWorld::Controller(Player()); }
  ScriptedInputSource& Input() { return harness.Input; }

  Testing::ScopedWorkDir dir;
  Testing::EngineHarness harness;
  GameObjectManager* manager = nullptr;
  GameFlow* flow = nullptr;
};

// A cat standing at a ground's edge, its box reaching out over the ditch, while a ferry comes in
// under that overhang and turns back, again and again: the cat touches both, but stands on the
// ground and goes nowhere (the ferry used to take it along while they touched).
TEST_F(PlayerRunsTest, ACatStandingAtAnEdgeIsNotCarriedByAFerryArrivingUnderItsOverhang) {
  Enter(R"({"Archetype": "Platform", "Name": "Near", "Transform": {"Translation": [0, 0]}},
           {"Archetype": "MovingPlatform", "Name": "Ferry", "Transform": {"Translation": [600, 0]},
            "MovingPlatform": {"Points": [[600, 0], [320, 0]]}})",
        "[215, 100]");
  ASSERT_TRUE(Cat().OnPlatform);
  ASSERT_FLOAT_EQ(Bottom(), GroundTop);
  const float x = 215.0f;  // where it came down, and where it stays
  const auto* ferry = manager->FindObject("Ferry")->GetComponentAs<Transform>();
  ASSERT_EQ(At().x, x) << "carried while it settled";
  int touching = 0;
  for (int i = 0; i < 400; ++i) {
    harness.Step();
    // The ferry's box (half-width 100) reaches under the cat's (half-width 25).
    if (ferry->Translation.x - 100.0f < At().x + 25.0f) ++touching;
    ASSERT_EQ(At().x, x) << "step " << i;
  }
  EXPECT_GT(touching, 10) << "the ferry should have come in under the cat";
  EXPECT_FLOAT_EQ(Bottom(), GroundTop);
}

// A ferry between two grounds: the cat rides it, jumps off onto the far ground, lands, and then,
// with no key held, stays where it landed (it used to walk on at the ferry's speed into the pit).
TEST_F(PlayerRunsTest, AfterARideAndAJumpOffTheCatStandsStillWithNoKeyHeld) {
  Enter(R"({"Archetype": "MovingPlatform", "Name": "Ferry", "Transform": {"Translation": [300, 0]},
            "MovingPlatform": {"Points": [[300, 0], [900, 0]]}},
           {"Archetype": "Platform", "Name": "Near", "Transform": {"Translation": [0, 0]}},
           {"Archetype": "Platform", "Name": "Far", "Transform": {"Translation": [1250, 0]}})",
        "[300, 100]");
  const auto* ferry = manager->FindObject("Ferry")->GetComponentAs<Transform>();
  ASSERT_TRUE(Cat().OnPlatform);
  ASSERT_FLOAT_EQ(Bottom(), GroundTop) << "on the ferry";
  // The ride: with no key held the cat goes along with the ferry.
  const float offset = At().x - ferry->Translation.x;
  ASSERT_TRUE(StepUntil([&] { return ferry->Translation.x >= 840.0f; }));
  EXPECT_NEAR(At().x - ferry->Translation.x, offset, 6.0f) << "carried by the ferry";
  EXPECT_GT(At().x, 800.0f);

  Play("2 Space\n90");  // off the ferry: the jump keeps the ride's speed and lands on the far ground
  ASSERT_TRUE(Cat().OnPlatform);
  ASSERT_GT(At().x - 25.0f, 1050.0f) << "on the far ground, not the ferry";
  EXPECT_FLOAT_EQ(Bottom(), GroundTop);
  const float landed = At().x;
  Play("200");
  EXPECT_EQ(At().x, landed) << "the cat moved on its own after the ride";
  EXPECT_FLOAT_EQ(Bottom(), GroundTop);
  EXPECT_EQ(Player().GetComponentAs<Physics>()->Velocity.x, 0.0f);
  EXPECT_NE(Cat().CurrState, PlayerController::Running);

  // Walking still works afterwards, and stops when the key is let go.
  Play("10 D\n20");
  EXPECT_NEAR(At().x, landed + 100.0f, 12.0f);
  const float walked = At().x;
  Play("50");
  EXPECT_EQ(At().x, walked);
}

// Running off the edge of a ground towards another one 300 units away and pressing the jump key
// two steps after the edge has been left: only coyote steps make that jump.
TEST_F(PlayerRunsTest, AJumpTwoStepsAfterTheEdgeWorksWithCoyoteStepsAndFailsWithout) {
  for (const int coyote : {0, 4}) {
    Enter(R"({"Archetype": "Platform", "Name": "Near", "Transform": {"Translation": [0, 0]}},
             {"Archetype": "Platform", "Name": "Far", "Transform": {"Translation": [700, 0], "Scale": [800, 50]},
              "RectCollider": {"Dimensions": [400, 25]}})");
    Cat().CoyoteSteps = coyote;
    Input().HoldKey(Keys::D);
    // The last step on the ground is the one whose contact still stood the cat on it; the step
    // after moves it off, and the controller notices the fall one step later.
    ASSERT_TRUE(StepUntil([&] { return !Cat().OnPlatform; }));
    ASSERT_GT(At().x - 25.0f, 200.0f) << "past the edge";
    Input().HoldKey(Keys::Space);  // two steps after leaving the edge
    harness.Step(2);
    Input().ReleaseKey(Keys::Space);
    Play("80 D");
    if (coyote) {
      EXPECT_TRUE(Cat().OnPlatform) << "coyote " << coyote << ": the late jump reaches the far ground";
      EXPECT_FLOAT_EQ(Bottom(), GroundTop);
      EXPECT_GT(At().x, 500.0f);
    } else {
      EXPECT_LT(Bottom(), -500.0f) << "without coyote steps the late press does nothing";
    }
    Input().ReleaseAll();
  }
}

// A tap just before landing: the buffer keeps it until the cat is down and jumps then; without a
// buffer the tap is lost.
TEST_F(PlayerRunsTest, ATapJustBeforeLandingJumpsOnLandingOnlyWithAJumpBuffer) {
  for (const int buffer : {0, 8}) {
    const std::string settings = "{\"JumpBufferSteps\": " + std::to_string(buffer) + "}";
    Enter(R"({"Archetype": "Platform", "Name": "Ground", "Transform": {"Translation": [0, 0]}})",
          "[-100, 65]", settings);
    ASSERT_EQ(Cat().JumpBufferSteps, buffer);
    EXPECT_FLOAT_EQ(Bottom(), GroundTop) << "no press yet: the cat stands where it fell";
    Play("2 Space");  // jumps; on the way down...
    const auto* motion = Player().GetComponentAs<Physics>();
    ASSERT_TRUE(StepUntil([&] { return motion->Velocity.y < 0.0f && Bottom() < GroundTop + 120.0f; }));
    Play("1 Space");  // ...a tap a few steps before touching down
    ASSERT_FALSE(Cat().OnPlatform) << "let go before landing";
    ASSERT_TRUE(StepUntil([&] { return Cat().OnPlatform; }, 20));
    float highest = Bottom();
    for (int i = 0; i < 60; ++i) {
      harness.Step();
      highest = std::max(highest, Bottom());
    }
    if (buffer)
      EXPECT_GT(highest, GroundTop + 200.0f) << "the buffered tap jumped on landing";
    else
      EXPECT_EQ(highest, GroundTop) << "the early tap was lost";
  }
}

TEST_F(PlayerRunsTest, LettingGoEarlyCutsTheJumpOnlyWithAJumpCut) {
  const auto peak = [&](int held) {
    Play("30");
    const float from = Bottom();
    float highest = from;
    Input().HoldKey(Keys::Space);
    for (int i = 0; i < held + 120; ++i) {
      if (i == held) Input().ReleaseAll();
      harness.Step();
      highest = std::max(highest, Bottom());
    }
    return highest - from;
  };
  Enter(R"({"Archetype": "Platform", "Name": "Ground", "Transform": {"Translation": [0, 0]}})");
  const float tappedPlain = peak(3), heldPlain = peak(60);
  EXPECT_NEAR(tappedPlain, heldPlain, 1e-3f) << "without a cut a tap and a held key jump alike";
  EXPECT_GT(heldPlain, 250.0f);
  Cat().JumpCutScale = 0.4f;
  const float tappedCut = peak(3), heldCut = peak(60);
  EXPECT_LT(tappedCut, 0.5f * heldCut) << "released after three steps: a low hop";
  EXPECT_NEAR(heldCut, heldPlain, 1e-3f) << "held to the top, the jump is as high as ever";
}

// Holding the jump key down for two seconds: without JumpOnPress the cat jumps again on every
// landing; with it, it jumps once and then stands until the key is pressed anew.
TEST_F(PlayerRunsTest, AHeldJumpKeyJumpsAgainOnLandingUnlessJumpsNeedAPress) {
  for (const bool onPress : {false, true}) {
    Enter(R"({"Archetype": "Platform", "Name": "Ground", "Transform": {"Translation": [0, 0]}})");
    Cat().JumpOnPress = onPress;
    Input().HoldKey(Keys::Space);
    int takeOffs = 0;
    bool wasDown = true;
    for (int i = 0; i < 200; ++i) {
      harness.Step();
      const bool down = Bottom() == GroundTop;
      if (wasDown && !down) ++takeOffs;
      wasDown = down;
    }
    Input().ReleaseAll();
    if (onPress)
      EXPECT_EQ(takeOffs, 1);
    else
      EXPECT_GE(takeOffs, 2);
    Play("80\n2 Space\n10");
    EXPECT_GT(Bottom(), GroundTop + 50.0f) << "a new press jumps";
  }
}

TEST_F(PlayerRunsTest, TheArrowKeysMoveAndJumpLikeTheLetters) {
  Enter(R"({"Archetype": "Platform", "Name": "Ground", "Transform": {"Translation": [0, 0]}})");
  const float start = At().x;
  Play("10 Right");
  EXPECT_NEAR(At().x, start + 100.0f, 12.0f);
  Play("10 Left");
  EXPECT_NEAR(At().x, start, 12.0f);
  Play("20\n2 Up\n15");
  EXPECT_GT(Bottom(), GroundTop + 100.0f);
}

// A hurt cat comes back where it last stood wholly on solid ground, not 100 units away from it
// (which, at a pillar's edge, was over the pit it had tried to cross).
TEST_F(PlayerRunsTest, AHurtCatRespawnsOnTheLastSolidGroundItStoodOn) {
  Enter(
      R"({"Archetype": "Platform", "Name": "Pillar", "Transform": {"Translation": [0, 0], "Scale": [100, 50]},
            "RectCollider": {"Dimensions": [50, 25]}},
           {"Archetype": "LoseBlock", "Name": "Poison", "Transform": {"Translation": [250, -300]}},
           {"Archetype": "Platform", "Name": "Far", "Transform": {"Translation": [800, 0]}})",
      "[0, 100]");
  ASSERT_FLOAT_EQ(Bottom(), GroundTop);
  Play("3 D\n2 D Space\n6 D");  // to the pillar's right edge and a jump too short for the far ground
  ASSERT_TRUE(StepUntil([&] { return Cat().IsHurt; }, 400)) << "fell into the poison";
  const auto* health = Player().GetComponentAs<HealthComponent>();
  EXPECT_EQ(health->CurrentHealth, 2);
  ASSERT_TRUE(StepUntil([&] { return Cat().CurrState == PlayerController::Respawning; }, 400));
  EXPECT_TRUE(Cat().HasSafeGround);
  // It took off at x 30, its box reaching 5 past the pillar's edge; it last stood wholly on the
  // pillar one step before.
  EXPECT_NEAR(At().x, 20.0f, 1.0f) << "where it last stood wholly on the pillar";
  EXPECT_FLOAT_EQ(Bottom(), GroundTop);
  Play("200");
  EXPECT_TRUE(Cat().OnPlatform) << "it stands on the pillar";
  EXPECT_FLOAT_EQ(Bottom(), GroundTop);
  EXPECT_EQ(health->CurrentHealth, 2) << "and is not hurt again";
}

}  // namespace
}  // namespace Nimb
