/*
 * Tests the cat's controller without a collision pass: the tests press scripted keys, set states
 * through NextState and stand the cat on the ground themselves, then check velocity, state, sounds
 * and the scene asked for. A state put in NextState is entered by the next update, so most tests
 * set it, step once and then look at CurrState. The later tests cover the settings as JSON and
 * clones, and a cat that lacks some of its sibling components.
 */
#include "gameplay/PlayerController.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <set>

#include "engine/JsonWriter.h"
#include "engine/Keyboard.h"
#include "flow/GameFlow.h"
#include "gameplay/GameplayWorld.h"
#include "gameplay/Platform.h"

namespace Nimb {
namespace {

using Testing::GameplayWorld;

// The cat alone in a scene; each Step is one object update and the keyboard's roll-over, the way
// an engine step orders them.
class PlayerControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.RecordSounds();
    player = &world.AddPlayer({0.0f, 0.0f});
    controller = &GameplayWorld::Controller(*player);
    physics = player->GetComponentAs<Physics>();
    Step();  // enters state 0
  }
  // The keyboard rolls over after the object's update, so the controller sees a press or release
  // in the very step it happens, and in the next one sees the key as merely held or up.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      player->Update(StepDt);
      world.harness.Get<Keyboard>()->Update(StepDt);
    }
  }
  // Stands the cat on the ground as the platform contact does.
  void Ground() {
    controller->StopFalling();
    controller->OnPlatform = true;
  }
  // Steps on the ground: the platform contact after every step, as the collision pass makes it.
  void StepOnGround(int n = 1) {
    for (int i = 0; i < n; ++i) {
      Ground();
      Step();
    }
    // The last contact leaves the cat grounded on return, so a test can press a key and call Step
    // directly.
    Ground();
  }
  ScriptedInputSource& Input() { return world.harness.Input; }

  GameplayWorld world;
  GameObject* player = nullptr;
  PlayerController* controller = nullptr;
  Physics* physics = nullptr;
};

TEST_F(PlayerControllerTest, HorizontalKeysSetTheSpeedAndBothTogetherCancel) {
  struct Case {
    std::set<int> held;
    float vx;
  };
  // The two directions add up: 250 - 250 = 0 when both keys are held.
  const Case cases[] = {{{Keys::D}, 250.0f}, {{Keys::A}, -250.0f}, {{Keys::A, Keys::D}, 0.0f}};
  for (const Case& c : cases) {
    for (int key : c.held) Input().HoldKey(key);
    Ground();
    Step();
    EXPECT_EQ(physics->Velocity.x, c.vx);
    Input().ReleaseAll();
    // The release is noticed in this step; it also leaves the keyboard clear for the next case.
    Step();
    EXPECT_EQ(physics->Velocity.x, 0.0f) << "releasing stops the cat";
  }
}

TEST_F(PlayerControllerTest, ReleasingDWhileAIsHeldStopsForOneStepThenGoesLeft) {
  Input().HoldKey(Keys::A);
  Input().HoldKey(Keys::D);
  // Makes both keys old presses, so the release of D is the sole change in the next step. That
  // release zeroes the speed even though A is down, and A takes effect one step later.
  Step(2);
  Input().ReleaseKey(Keys::D);
  Step();
  EXPECT_EQ(physics->Velocity.x, 0.0f);
  Step();
  EXPECT_EQ(physics->Velocity.x, -250.0f);
  EXPECT_LT(player->GetComponentAs<Transform>()->Scale.x, 0.0f) << "faces left";
}

TEST_F(PlayerControllerTest, JumpsOnlyFromTheGroundAndPlaysTheJumpOnceInTheAir) {
  Input().HoldKey(Keys::W);
  // SetUp does not ground the cat, so it is still falling here.
  Step();
  EXPECT_LT(physics->Velocity.y, 0.0f) << "in the air W does nothing; gravity pulls";
  Input().ReleaseAll();
  // Long enough for the landing to play out; the assertion below stops the test if the cat has not
  // come to rest.
  StepOnGround(60);  // lands and settles
  ASSERT_EQ(controller->CurrState, PlayerController::Idle);
  // Drops the sounds made while landing, because the list is compared as a whole at the end.
  world.sounds.clear();

  Input().HoldKey(Keys::W);
  // Plain Step from here on: StepOnGround would set OnPlatform again and let the cat jump in the
  // air. Gravity takes 180 / 6 = 30 a step, hence 120 - 30 = 90, and later 90 - 30 = 60.
  Step();  // the jump: 120, less one step of gravity
  EXPECT_NEAR(physics->Velocity.y, 90.0f, 1e-3f);
  Step();  // still counted as on the ground, so the held key jumps again
  EXPECT_NEAR(physics->Velocity.y, 90.0f, 1e-3f);
  EXPECT_FALSE(controller->OnPlatform);
  Step();
  EXPECT_EQ(controller->CurrState, PlayerController::InTheAir);
  EXPECT_NEAR(physics->Velocity.y, 60.0f, 1e-3f) << "no jumping in the air";
  // Two launches, but one sound.
  EXPECT_EQ(world.sounds, std::vector<std::string>{"event:/Jump"});
}

TEST_F(PlayerControllerTest, LandingPlaysTheLandSoundAndRunsOrSettles) {
  for (const bool running : {false, true}) {
    controller->NextState = PlayerController::InTheAir;
    physics->Velocity = {running ? 250.0f : 0.0f, -30.0f};
    controller->OnPlatform = false;
    // Enters the air state first, since the landing is recognised from there; what was heard on
    // the way is cleared before the contact.
    Step();
    ASSERT_EQ(controller->CurrState, PlayerController::InTheAir);
    world.sounds.clear();
    if (running) Input().HoldKey(Keys::D);
    Ground();
    Step();
    EXPECT_EQ(controller->NextState, running ? PlayerController::Running : PlayerController::Landing);
    EXPECT_EQ(world.sounds, std::vector<std::string>{"event:/Land"});
    Input().ReleaseAll();
    // Lets the requested state begin and the key release pass before the next round forces the cat
    // into the air again.
    Step();
  }
}

TEST_F(PlayerControllerTest, HurtHopsIgnoresInputThenRespawnsBesideTheLastGround) {
  GameplayWorld::At(*player) = {500.0f, 0.0f};
  Ground();
  Step();  // remembers x 500 as the last ground
  GameplayWorld::At(*player) = {540.0f, 0.0f};
  // The previous position decides which way the cat was going: 530 to 540 is to the right, so it
  // respawns to the left of the last ground, at 500 - 100 = 400.
  physics->PrevTranslation = {530.0f, 0.0f};  // walking right
  controller->IsHurt = true;
  controller->NextState = PlayerController::Hurt;
  controller->OnPlatform = false;
  // D stays down for the rest of the test, so every check for zero speed shows that the key is
  // ignored and not just absent.
  Input().HoldKey(Keys::D);
  Step();
  EXPECT_EQ(controller->CurrState, PlayerController::Hurt);
  EXPECT_EQ(physics->Velocity.x, 0.0f) << "input ignored while hurt";
  int steps = 0;
  while (controller->CurrState != PlayerController::Respawning && steps++ < 200) Step();
  // The loop also ends after 200 steps; this tells a cat that reached the state from one that ran
  // out of steps.
  ASSERT_EQ(controller->CurrState, PlayerController::Respawning);
  EXPECT_FALSE(controller->IsHurt);
  EXPECT_FLOAT_EQ(controller->LastGroundedPosition.x, 400.0f);
  while (controller->CurrState == PlayerController::Respawning && steps++ < 400) {
    Step();
    // The step that ends the respawn may already have changed the state, and the held D may count
    // again from then on, so the speed is checked just while respawning.
    if (controller->CurrState == PlayerController::Respawning) {
      EXPECT_EQ(physics->Velocity.x, 0.0f) << "held still while respawning";
    }
  }
  EXPECT_EQ(controller->CurrState, PlayerController::Landing);
}

TEST_F(PlayerControllerTest, DyingPlaysOutThenAsksForTheLoseScene) {
  controller->NextState = PlayerController::Dying;
  Step();
  EXPECT_EQ(controller->CurrState, PlayerController::Dying);
  int steps = 0;
  while (!world.flow->TransitionActive && steps++ < 200) {
    Step();
    EXPECT_EQ(physics->Velocity.x, 0.0f) << "held still while dying";
  }
  // Needed besides the count below: a fade that never started would leave `steps` at 201, which
  // also exceeds 40.
  EXPECT_TRUE(world.flow->TransitionActive);
  EXPECT_EQ(world.flow->NextScene, "Lose_Scene");
  EXPECT_GT(steps, 40) << "after the four frames of the dying animation";
}

TEST_F(PlayerControllerTest, TheSpeedIsLimitedAndALimitOfZeroHoldsTheCatStill) {
  struct Case {
    float maxVelocity;
    Vec2 velocity;
    Vec2 limited;
  };
  // In the first case the length is sqrt(600² + 900²) = 1081.67, so both parts are scaled by 1000
  // / 1081.67 = 0.9245. With limit and speed both zero the same division would be 0 / 0. A
  // negative limit must stop the cat, not turn it round.
  const Case cases[] = {
      {1000.0f, {600.0f, 900.0f}, {554.7002f, 832.0503f}},
      {1000.0f, {600.0f, 800.0f}, {600.0f, 800.0f}},  // exactly the limit: scaled by 1
      {0.0f, {0.0f, 0.0f}, {0.0f, 0.0f}},
      {-5.0f, {30.0f, 0.0f}, {0.0f, 0.0f}},
  };
  // Without this, gravity would change the vertical speed before it is compared.
  controller->GravityActive = false;
  for (const Case& c : cases) {
    controller->MaxVelocity = c.maxVelocity;
    physics->Velocity = c.velocity;
    testing::internal::CaptureStderr();
    // Updates the controller alone, so Physics neither moves the cat nor adds acceleration. The
    // second call shows that a limited speed stays as it is and that the complaint about a zero
    // limit is not repeated.
    player->GetComponent(BehaviorKind)->Update(StepDt);
    player->GetComponent(BehaviorKind)->Update(StepDt);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NEAR(physics->Velocity.x, c.limited.x, 1e-2f) << c.maxVelocity;
    EXPECT_NEAR(physics->Velocity.y, c.limited.y, 1e-2f) << c.maxVelocity;
    EXPECT_FALSE(std::isnan(physics->Velocity.x) || std::isnan(physics->Velocity.y));
    if (c.maxVelocity == 0.0f) {
      EXPECT_NE(errors.find("MaxVelocity"), std::string::npos) << errors;
      EXPECT_EQ(errors.find("MaxVelocity"), errors.rfind("MaxVelocity")) << "said once: " << errors;
    }
  }
}

TEST_F(PlayerControllerTest, F8FliesWithoutGravityAndF8AgainLands) {
  // Cleared so that the -180 expected at the end must have been put back by the controller.
  physics->Acceleration = {0.0f, 0.0f};
  Input().HoldKey(Keys::F8);
  Step();
  // F8 is let go after one step so that the later press counts as a new one and switches back.
  Input().ReleaseAll();
  EXPECT_TRUE(controller->FreeMove);
  Step(3);
  EXPECT_EQ(physics->Velocity.y, 0.0f) << "no key: hovering";
  Input().HoldKey(Keys::S);
  Step();
  EXPECT_EQ(physics->Velocity.y, -120.0f);
  Input().ReleaseAll();
  Input().HoldKey(Keys::F8);
  Step();
  Input().ReleaseAll();
  EXPECT_FALSE(controller->FreeMove);
  EXPECT_EQ(physics->Acceleration, Vec2(0.0f, -180.0f));
}

TEST_F(PlayerControllerTest, ReadsIsGroundedAndWritesOnPlatform) {
  rapidjson::Document json;
  // The ground flag is read from "IsGrounded" but written as "OnPlatform", so the key names in the
  // JSON differ between the two directions.
  json.Parse(R"({"MoveSpeed": 300, "IsGrounded": true, "GravityActive": false, "CurrState": 2})");
  PlayerController read;
  read.Read(json);
  EXPECT_EQ(read.MoveSpeed, 300.0f);
  EXPECT_TRUE(read.OnPlatform);
  EXPECT_TRUE(read.GravityActive) << "\"GravityActive\" is written, not read";
  EXPECT_EQ(read.CurrState, 2);
  JsonWriter writer;
  writer.StartObject();
  read.Write(writer);
  writer.EndObject();
  rapidjson::Document written;
  written.Parse(writer.Text().c_str());
  const auto& member = written["PlayerController"];
  const char* order[] = {"MoveSpeed",  "JumpForce",   "GravityForce", "GravityActive",
                         "OnPlatform", "MaxVelocity", "CurrState",    "NextState"};
  int i = 0;
  for (auto it = member.MemberBegin(); it != member.MemberEnd(); ++it, ++i)
    EXPECT_STREQ(it->name.GetString(), order[i]);
  EXPECT_EQ(i, 8);
  std::unique_ptr<IComponent> clone(read.Clone());
  // The original holds state 2, but a clone starts at -1, before any state has been entered, while
  // settings and the ground flag are copied.
  EXPECT_EQ(static_cast<PlayerController*>(clone.get())->CurrState, -1);
  EXPECT_TRUE(static_cast<PlayerController*>(clone.get())->OnPlatform);
}

// The forgiving settings are read, written after the plain keys only when set, and cloned.
TEST_F(PlayerControllerTest, TheForgivingSettingsAreReadWrittenWhenSetAndCloned) {
  rapidjson::Document json;
  json.Parse(R"({"CoyoteSteps": 6, "JumpBufferSteps": 7, "JumpCutScale": 0.45, "JumpOnPress": true})");
  PlayerController read;
  read.Read(json);
  std::unique_ptr<IComponent> copy(read.Clone());
  auto* clone = static_cast<PlayerController*>(copy.get());
  // The same checks run on the original and its clone, so a setting that is read but forgotten in
  // Clone fails on the second round.
  for (PlayerController* cat : {&read, clone}) {
    EXPECT_EQ(cat->CoyoteSteps, 6);
    EXPECT_EQ(cat->JumpBufferSteps, 7);
    EXPECT_FLOAT_EQ(cat->JumpCutScale, 0.45f);
    EXPECT_TRUE(cat->JumpOnPress);
  }
  // Returns the keys in the order written, so comparing the lists checks presence, order and the
  // absence of extra keys at once.
  const auto keysOf = [](PlayerController& cat) {
    JsonWriter writer;
    writer.StartObject();
    cat.Write(writer);
    writer.EndObject();
    rapidjson::Document written;
    written.Parse(writer.Text().c_str());
    std::vector<std::string> keys;
    for (auto it = written["PlayerController"].MemberBegin(); it != written["PlayerController"].MemberEnd();
         ++it)
      keys.push_back(it->name.GetString());
    return keys;
  };
  const std::vector<std::string> plain = {"MoveSpeed",  "JumpForce",   "GravityForce", "GravityActive",
                                          "OnPlatform", "MaxVelocity", "CurrState",    "NextState"};
  std::vector<std::string> all = plain;
  all.insert(all.end(), {"CoyoteSteps", "JumpBufferSteps", "JumpCutScale", "JumpOnPress"});
  EXPECT_EQ(keysOf(read), all);
  // A controller that has read nothing must write just the plain keys, leaving out the four
  // settings at their defaults.
  PlayerController unset;
  EXPECT_EQ(keysOf(unset), plain);
}

// Built without the fixture, whose player comes with the siblings that this cat must do without.
// The capture spans ten updates in two stretches, before and after the cat is hurt, so a complaint
// repeated in any later update or state would be found.
TEST(PlayerControllerAlone, ACatMissingItsSiblingsSkipsWhatItCannotDoAndSaysSoOnce) {
  GameplayWorld world;
  auto* cat = new GameObject();
  cat->SetName("Player");
  cat->SetArchetype("Player");
  cat->AddComponent(new Transform());
  cat->AddComponent(new PlayerController());
  world.manager->AddToScene(cat, GameplayWorld::Scene);
  testing::internal::CaptureStderr();
  for (int i = 0; i < 5; ++i) cat->Update(StepDt);
  auto* controller = static_cast<PlayerController*>(GetBehavior(*cat));
  controller->NextState = PlayerController::Hurt;
  for (int i = 0; i < 5; ++i) cat->Update(StepDt);
  const std::string errors = testing::internal::GetCapturedStderr();
  for (const char* missing : {"\"Physics\"", "\"SoundEffect\""}) {
    EXPECT_NE(errors.find(missing), std::string::npos) << missing << " in: " << errors;
    // First and last occurrence at the same place means the message appeared exactly once.
    EXPECT_EQ(errors.find(missing), errors.rfind(missing)) << missing << " once in: " << errors;
  }
  // Without Anim the hurt animation counts as finished: the cat goes on to respawn.
  EXPECT_NE(controller->CurrState, PlayerController::Hurt);
}

}  // namespace
}  // namespace Nimb
