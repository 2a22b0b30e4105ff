/*
 * Runs the camera's follow rule over short scripted paths of the cat and compares the point it
 * aims at after the last step. Each case gets its own world, because the rule carries a height and
 * a scene from one call to the next and a case must not start with another's. The steps write
 * position, facing and standing straight into the player's components, so no physics or input runs
 * in between.
 */
#include "gameplay/CameraFollow.h"

#include <gtest/gtest.h>

#include <vector>

#include "gameplay/GameplayWorld.h"
#include "scenes/CameraSettings.h"

namespace Nimb {
namespace {

// One step of the cat as the follow rule sees it: where it is, whether it stands, which way it faces.
struct CatStep {
  Vec2 at;
  bool standing;
  // Becomes the sign of Scale.x, which turns the look-ahead round: 300 ahead of x 100 is 400
  // facing right and -200 facing left.
  bool facingLeft = false;
  const char* scene = "Level_T";
};

// The point the camera eases towards after each case's steps, under the case's settings (none: the
// plain follow of the cat itself).
TEST(CameraFollow, AimsAheadOfTheCatAndHoldsItsHeightThroughHops) {
  CameraSettings plain;
  CameraSettings ahead;
  ahead.LookAhead = 300.0f;
  CameraSettings held = ahead;
  held.HoldHeight = true;
  // The first number is the reach below the held height, the second the reach above it. Outside
  // the zone the height is dragged along by the excess: a rise to 600 aims at 600 - 480 = 120, a
  // drop to -400 at -400 + 150 = -250.
  held.DeadZone = {150.0f, 480.0f};
  CameraSettings capped = held;
  capped.HasCeiling = true;
  capped.Ceiling = 1000.0f;
  struct Case {
    const char* what;
    const CameraSettings* settings;
    std::vector<CatStep> steps;
    Vec2 aim;
  };
  const Case cases[] = {
      {"no settings: the cat itself", nullptr, {{{100, 0}, true}, {{130, 400}, false}}, {130, 400}},
      {"default settings: the cat itself", &plain, {{{100, 0}, true}, {{130, 400}, false}}, {130, 400}},
      {"ahead, facing right", &ahead, {{{100, 50}, true}}, {400, 50}},
      {"ahead, facing left", &ahead, {{{100, 50}, true, true}}, {-200, 50}},
      {"no vertical rule: follows a hop", &ahead, {{{0, 0}, true}, {{0, 400}, false}}, {300, 400}},
      {"a standing hop: holds the height",
       &held,
       {{{0, 0}, true}, {{0, 300}, false}, {{0, 400}, false}},
       {300, 0}},
      {"back down from the hop", &held, {{{0, 0}, true}, {{0, 400}, false}, {{0, 0}, true}}, {300, 0}},
      {"lands higher: follows", &held, {{{0, 0}, true}, {{0, 300}, false}, {{40, 230}, true}}, {340, 230}},
      {"rises out of the zone", &held, {{{0, 0}, true}, {{0, 600}, false}}, {300, 120}},
      {"drops out of the zone", &held, {{{0, 0}, true}, {{0, -100}, false}, {{0, -400}, false}}, {300, -250}},
      {"a fall within the zone", &held, {{{0, 0}, true}, {{0, -100}, false}}, {300, 0}},
      {"a new scene starts at the cat",
       &held,
       {{{0, 0}, true}, {{0, 300}, false, false, "Other"}},
       {300, 300}},
      {"the ceiling", &capped, {{{0, 2000}, true}}, {300, 1000}},
  };
  for (const Case& c : cases) {
    Testing::GameplayWorld world;
    GameObject& player = world.AddPlayer({0.0f, 0.0f});
    auto& controller = Testing::GameplayWorld::Controller(player);
    auto* physics = player.GetComponentAs<Physics>();
    auto* transform = player.GetComponentAs<Transform>();
    CameraFollow* follow = world.harness.Get<CameraFollow>();
    ASSERT_NE(follow, nullptr);
    Vec2 aim;
    for (const CatStep& step : c.steps) {
      transform->Translation = step.at;
      transform->Scale.x = step.facingLeft ? -1.0f : 1.0f;
      controller.OnPlatform = step.standing;
      physics->Velocity.y = step.standing ? 0.0f : 5.0f;
      // Called for every step, since the height held in the air comes from the earlier standing
      // step.
      aim = follow->Aim(player, c.settings, step.scene);
    }
    EXPECT_EQ(aim, c.aim) << c.what;
  }
}

}  // namespace
}  // namespace Nimb
