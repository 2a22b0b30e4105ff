/*
 * Tests the two platform behaviours by updating single objects by hand. A moving platform steers
 * through its Physics from point to point, either back and forth or in a closed loop, and Mover
 * records the legs it begins. A break platform goes from intact to breaking to broken and back on
 * update counts; a state asked for in NextState takes effect in the following update, which is why
 * the tests look at the request and at its effect separately.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/JsonWriter.h"
#include "gameplay/BreakPlatform.h"
#include "gameplay/MovingPlatform.h"
#include "gameplay/Physics.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Anim.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

using Leg = std::pair<std::int32_t, std::int32_t>;

// A moving platform placed on its first point, with the components a level gives it.
struct Mover {
  GameObject object;
  MovingPlatform* platform = new MovingPlatform();
  Physics* physics = new Physics();
  Transform* transform = new Transform();
  explicit Mover(std::vector<Vec2> points, bool directRestart, float speed = 10.0f) {
    platform->Points = std::move(points);
    platform->DirectRestart = directRestart;
    platform->MoveSpeed = speed;
    // Reads the platform's own list, because `points` has already been moved from. An empty list
    // leaves the platform at the default position.
    transform->Translation = platform->Points.empty() ? Vec2{} : platform->Points[0];
    object.AddComponent(platform);
    object.AddComponent(physics);
    object.AddComponent(transform);
  }
  // The legs begun within `steps` updates, in order.
  std::vector<Leg> Legs(int steps) {
    std::vector<Leg> legs;
    for (int i = 0; i < steps; ++i) {
      object.Update(StepDt);
      // State 1 lasts a single update per leg, so a leg is recorded once, with the indices it runs
      // between.
      if (platform->CurrState == 1) legs.emplace_back(platform->FromIndex, platform->ToIndex);
    }
    return legs;
  }
};

TEST(MovingPlatform, RunsItsLegsBackAndForthOrInALoop) {
  struct Case {
    std::vector<Vec2> points;
    bool directRestart;
    std::vector<Leg> legs;
  };
  // With these points, back and forth turns round at the last one (1 to 2, then 2 to 1), while the
  // loop goes straight from 2 to 0.
  const std::vector<Vec2> three = {{0, 0}, {100, 0}, {100, 100}};
  const Case cases[] = {
      {three, false, {{0, 1}, {1, 2}, {2, 1}, {1, 0}, {0, 1}}},
      {three, true, {{0, 1}, {1, 2}, {2, 0}, {0, 1}}},
      {{{0, 0}, {100, 0}}, false, {{0, 1}, {1, 0}, {0, 1}}},
  };
  for (const Case& c : cases) {
    Mover mover(c.points, c.directRestart);
    std::vector<Leg> legs = mover.Legs(2000);
    // 2000 updates begin far more legs than are listed, so just the first ones are compared.
    // Taking the minimum keeps a list that is too short from being padded with (0, 0) legs.
    legs.resize(std::min(legs.size(), c.legs.size()));
    EXPECT_EQ(legs, c.legs) << (c.directRestart ? "loop" : "back and forth") << " over " << c.points.size();
  }
}

TEST(MovingPlatform, KeepsToARectangularLoopLapAfterLap) {
  Mover mover({{0, 0}, {300, 0}, {300, 200}, {0, 200}}, true, 7.0f);
  // At 7 * 5/3 = 11.7 units a step, 20000 steps come to about 230 times the 1000-unit loop, so an
  // overshoot that added up from lap to lap would show.
  for (int i = 0; i < 20000; ++i) {
    mover.object.Update(StepDt);
    const Vec2 at = mover.transform->Translation;
    // On the rectangle's edges, within the overshoot of one leg change (two steps of 11.7).
    const float slack = 24.0f;
    // These tests measure the distance to the endless lines through the edges, so a platform that
    // ran off along one of them would still pass; `inside` rules that out.
    const bool onEdge = std::abs(at.y) < slack || std::abs(at.y - 200) < slack || std::abs(at.x) < slack ||
                        std::abs(at.x - 300) < slack;
    const bool inside = at.x > -slack && at.x < 300 + slack && at.y > -slack && at.y < 200 + slack;
    ASSERT_TRUE(onEdge && inside) << "step " << i << " at " << at.x << ", " << at.y;
  }
}

TEST(MovingPlatform, ALegShorterThanOneStepStillEnds) {
  // The platform can jump right over its target in one step, so the end of a leg cannot depend on
  // coming to rest near the point.
  Mover fast({{0, 0}, {20, 0}}, false, 100.0f);  // 167 units per step
  const std::vector<Leg> legs = fast.Legs(12);
  ASSERT_GE(legs.size(), 3u);
  EXPECT_EQ(legs[2], Leg(0, 1));
  // Two steps past the far point would be 20 + 2 * 167 = 354, so 400 allows the overshoot but not
  // a platform that keeps going.
  EXPECT_LT(std::abs(fast.transform->Translation.x), 400.0f) << "it turns back";
}

TEST(MovingPlatform, ALegSetsItsSpeedAlongTheLegAndAZeroLegStopsIt) {
  // The leg gives just the direction: (0, -4) is four long, its unit vector is (0, -1), and at
  // speed 3 the velocity is (0, -3).
  Mover down({{0, 0}, {0, -4}}, false, 3.0f);
  down.Legs(2);
  EXPECT_EQ(down.physics->Velocity, Vec2(0.0f, -3.0f));

  // A leg between equal points has no direction; dividing by its length of zero would give NaN,
  // which fails the comparison with zero.
  Mover still({{5, 5}, {5, 5}}, false, 3.0f);
  EXPECT_EQ(still.Legs(2), (std::vector<Leg>{{0, 1}}));
  EXPECT_EQ(still.physics->Velocity, Vec2(0.0f, 0.0f));
  // Back in state 0, the zero leg ends at the first check: a leg change every other update.
  EXPECT_EQ(still.Legs(6), (std::vector<Leg>{{1, 0}, {0, 1}, {1, 0}}));
}

TEST(MovingPlatform, WithFewerThanTwoPointsOrAShortenedPathItNeverBreaks) {
  Mover single({{5, 5}}, false);
  EXPECT_TRUE(single.Legs(100).empty());
  EXPECT_EQ(single.physics->Velocity, Vec2(0.0f, 0.0f));

  Mover shortened({{0, 0}, {100, 0}, {100, 100}}, false);
  shortened.Legs(60);
  shortened.platform->Points.resize(2);  // the editor removes the point a leg heads for
  // Set by hand so that the index surely points past the two remaining points; the updates that
  // follow must bring both indices back into range.
  shortened.platform->ToIndex = 2;
  shortened.Legs(200);
  EXPECT_LT(shortened.platform->ToIndex, 2);
  EXPECT_LT(shortened.platform->FromIndex, 2);
}

TEST(MovingPlatform, ReadsPointsBeforeSpeedAndWritesSpeedPointsRestart) {
  MovingPlatform platform;
  // A point that is not in the JSON: it must be gone after reading, since the list is replaced and
  // not extended. The malformed third entry is reported by its index and skipped.
  platform.Points = {{9, 9}};
  rapidjson::Document json;
  json.Parse(R"({"Points": [[0, 0], [10, 20], "bad"], "MoveSpeed": 4, "DirectRestart": false})");
  testing::internal::CaptureStderr();
  platform.Read(json);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("element 2"), std::string::npos);
  EXPECT_EQ(platform.Points, (std::vector<Vec2>{{0, 0}, {10, 20}}));
  EXPECT_EQ(platform.MoveSpeed, 4.0f);
  EXPECT_FALSE(platform.DirectRestart);
  JsonWriter writer;
  writer.StartObject();
  platform.Write(writer);
  writer.EndObject();
  rapidjson::Document written;
  written.Parse(writer.Text().c_str());
  const auto& member = written["MovingPlatform"];
  const char* order[] = {"MoveSpeed", "Points", "DirectRestart"};
  int i = 0;
  for (auto it = member.MemberBegin(); it != member.MemberEnd(); ++it, ++i)
    EXPECT_STREQ(it->name.GetString(), order[i]);
  EXPECT_EQ(i, 3);
  EXPECT_EQ(member["Points"][1][1].GetFloat(), 20.0f);
}

// Updates until the platform asks for `state`; the number of updates that took.
int UpdatesUntilRequest(GameObject& object, BreakPlatform& platform, std::int32_t state) {
  for (int n = 1; n <= 1000; ++n) {
    object.Update(StepDt);
    if (platform.NextState == state) return n;
  }
  // No expected count is negative, so running out of updates fails the comparison in the caller.
  return -1;
}

TEST(BreakPlatform, BreaksAndComesBackAfterThreeHundredUpdatesEach) {
  Testing::EngineHarness harness;
  harness.Init();
  GameObject object;
  auto* platform = new BreakPlatform();
  auto* anim = new Anim();
  object.AddComponent(platform);
  object.AddComponent(anim);
  object.Update(StepDt);
  EXPECT_TRUE(platform->PlatActive);
  EXPECT_TRUE(anim->IsLooping);
  platform->NextState = BreakPlatform::Breaking;  // the cat lands
  // The update that enters the breaking state counts as its first.
  EXPECT_EQ(UpdatesUntilRequest(object, *platform, BreakPlatform::Broken), 300);
  EXPECT_TRUE(platform->PlatActive);
  // This update enters the broken state and counts as the first of its 300, which leaves 299 for
  // the helper to count below.
  object.Update(StepDt);
  EXPECT_FALSE(platform->PlatActive);
  EXPECT_EQ(anim->StartFrame, 7);
  EXPECT_EQ(UpdatesUntilRequest(object, *platform, BreakPlatform::Intact), 299);
  object.Update(StepDt);
  EXPECT_TRUE(platform->PlatActive);
  EXPECT_EQ(anim->StartFrame, 0);
}

}  // namespace
}  // namespace Nimb
