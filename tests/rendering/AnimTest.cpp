/*
 * Drives Anim step by step and checks which frame it counts to, which frame its sibling Sprite
 * shows and when IsRunning and IsDone change. Most tests set the playback fields by hand through
 * Animated::Start, then call Update directly or through StepsUntilChange. A range covers
 * StartFrame to StartFrame + FrameCount - 1; at its end it either wraps to StartFrame or stops.
 * The last tests cover JSON, cloning and CanAttach. Every test creates its EngineHarness first, so
 * that it outlives the objects made after it.
 */
#include "rendering/Anim.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "objects/GameObject.h"
#include "rendering/Sprite.h"
#include "engine/JsonWriter.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

// An object with both components, so that the Anim has a Sprite to pass its frame to. Both are
// handed over through AddComponent and not deleted here.
struct Animated {
  GameObject object;
  Anim* anim = new Anim();
  Sprite* sprite = new Sprite();
  Animated() {
    object.AddComponent(anim);
    object.AddComponent(sprite);
  }
  // Sets the state of a range that has just begun: FrameDelay, the time left for the current
  // frame, starts at the full FrameDuration. The sprite's frame is set here too, because Anim
  // passes it on only when it advances.
  void Start(std::int32_t first, std::int32_t count, float duration, bool looping) {
    anim->FrameIndex = anim->StartFrame = first;
    anim->FrameCount = count;
    anim->FrameDelay = duration;
    anim->FrameDuration = duration;
    anim->IsLooping = looping;
    anim->IsDone = false;
    anim->IsRunning = true;
    sprite->FrameIndex = static_cast<std::uint32_t>(first);
  }
};

// Steps until the frame changes (at most 1000 steps); the number of steps taken.
int StepsUntilChange(Anim& anim) {
  const std::int32_t before = anim.FrameIndex;
  for (int steps = 1; steps <= 1000; ++steps) {
    anim.Update(StepDt);
    // A non-looping range stops without moving FrameIndex, so IsRunning is checked too; otherwise
    // its last frame would run through all 1000 steps and return -1.
    if (anim.FrameIndex != before || !anim.IsRunning) return steps;
  }
  return -1;
}

TEST(Anim, ANonLoopingRangeEndsOnItsLastFrameAndIsDoneForOneStep) {
  Testing::EngineHarness harness;
  Animated a;
  a.Start(15, 6, 0.2f, false);
  std::vector<std::uint32_t> shown{a.sprite->FrameIndex};
  while (a.anim->IsRunning) {
    ASSERT_GT(StepsUntilChange(*a.anim), 0);
    // The range 15 with count 6 ends on 15 + 6 - 1 = 20. Five changes reach 20; the sixth return
    // is the stop, which shows no new frame and so is not recorded.
    if (a.anim->IsRunning) shown.push_back(a.sprite->FrameIndex);
    if (!a.anim->IsRunning) {
      EXPECT_TRUE(a.anim->IsDone);
    }
  }
  EXPECT_EQ(shown, (std::vector<std::uint32_t>{15, 16, 17, 18, 19, 20}));
  EXPECT_EQ(a.anim->FrameIndex, 20);
  EXPECT_EQ(a.sprite->FrameIndex, 20u);
  EXPECT_EQ(a.anim->FrameDelay, 0.0f);
  a.anim->Update(StepDt);
  EXPECT_FALSE(a.anim->IsDone);  // only for the step in which the range ended
  EXPECT_EQ(a.anim->FrameIndex, 20);
}

TEST(Anim, EachFrameShowsForItsDurationCountedInSixtiethsOfASecond) {
  Testing::EngineHarness harness;
  Animated a;
  a.Start(0, 100, 0.1f, false);
  // 0.1 s is six steps of 1/60 s, whatever dt is passed: ten frames take about sixty steps.
  int steps = 0;
  while (a.anim->FrameIndex < 10 && steps < 1000) {
    a.anim->Update(1.0f);
    ++steps;
  }
  // Subtracting 1/60 from 0.1 repeatedly in floats may land just above or below zero, hence a step
  // of leeway either way.
  EXPECT_GE(steps, 59);
  EXPECT_LE(steps, 61);
}

TEST(Anim, ALoopingRangeReturnsToItsStartFrameNotToZero) {
  Testing::EngineHarness harness;
  Animated a;
  a.Start(4, 3, 0.05f, true);
  std::vector<std::uint32_t> shown;
  std::vector<bool> done;
  for (int change = 0; change < 4; ++change) {
    StepsUntilChange(*a.anim);
    shown.push_back(a.sprite->FrameIndex);
    done.push_back(a.anim->IsDone);
  }
  // Frames 4 to 6: the third change wraps from 6 to 4 and sets IsDone, and the fourth clears it
  // again while the loop runs on.
  EXPECT_EQ(shown, (std::vector<std::uint32_t>{5, 6, 4, 5}));
  EXPECT_EQ(done, (std::vector<bool>{false, false, true, false}));
  EXPECT_TRUE(a.anim->IsRunning);
}

TEST(Anim, RangesAtTheTopOfTheIntegerRangeStillEnd) {
  Testing::EngineHarness harness;
  Animated a;
  a.Start(0, 1, 0.05f, true);
  // The last frame is INT32_MAX - 2 + 3 - 1 = INT32_MAX. Computing StartFrame + FrameCount in 32
  // bits, or adding one to FrameIndex before the end test, would overflow.
  a.anim->StartFrame = INT32_MAX - 2;
  a.anim->FrameCount = 3;
  a.anim->FrameIndex = INT32_MAX;
  StepsUntilChange(*a.anim);
  EXPECT_EQ(a.anim->FrameIndex, INT32_MAX - 2);
  EXPECT_TRUE(a.anim->IsDone);

  a.anim->IsLooping = false;
  a.anim->FrameIndex = INT32_MAX;
  StepsUntilChange(*a.anim);
  EXPECT_EQ(a.anim->FrameIndex, INT32_MAX);  // the range's last frame
  EXPECT_FALSE(a.anim->IsRunning);
}

TEST(Anim, ANegativeFrameIsCountedButNotShown) {
  Testing::EngineHarness harness;
  Animated a;
  // With a duration of 0 a single Update advances the frame, here from -3 to -2. The sprite is
  // then set to 7, a value that neither frame could give it.
  a.Start(-3, 10, 0.0f, false);
  a.sprite->FrameIndex = 7;
  a.anim->Update(StepDt);
  EXPECT_EQ(a.anim->FrameIndex, -2);
  EXPECT_EQ(a.sprite->FrameIndex, 7u);
  Anim alone;  // without a sprite it still counts
  alone.IsRunning = true;
  alone.FrameCount = 5;
  alone.Update(StepDt);
  EXPECT_EQ(alone.FrameIndex, 1);
}

TEST(Anim, ReadsWritesAndClones) {
  Testing::EngineHarness harness;
  rapidjson::Document json;
  json.Parse(R"({"FrameIndex": -1, "FrameCount": 6, "FrameDelay": 0.25, "FrameDuration": 0.125,
                 "IsRunning": true, "IsLooping": 1})");
  Anim anim;
  // Set beforehand so that the false expected below proves Read overwrote it, rather than left a
  // default.
  anim.IsLooping = true;
  anim.Read(json);
  EXPECT_EQ(anim.FrameIndex, -1);  // stored even when negative
  EXPECT_EQ(anim.FrameCount, 6);
  EXPECT_EQ(anim.FrameDelay, 0.25f);
  EXPECT_EQ(anim.FrameDuration, 0.125f);
  EXPECT_TRUE(anim.IsRunning);
  EXPECT_FALSE(anim.IsLooping);  // only the JSON value true reads as true
  EXPECT_EQ(anim.Name, "Animation");

  anim.StartFrame = 9;
  anim.IsDone = true;
  // The caller owns what Clone returns. The copy keeps IsDone but not StartFrame or Owner, so a
  // clone made in the middle of a range starting at 9 would loop back to 0.
  std::unique_ptr<Anim> copy(static_cast<Anim*>(anim.Clone()));
  EXPECT_EQ(copy->FrameIndex, 0);  // a negative frame is not copied
  EXPECT_EQ(copy->FrameCount, 6);
  EXPECT_EQ(copy->FrameDelay, 0.25f);
  EXPECT_TRUE(copy->IsRunning);
  EXPECT_TRUE(copy->IsDone);
  EXPECT_EQ(copy->StartFrame, 0);
  EXPECT_EQ(copy->Owner, nullptr);

  JsonWriter writer;
  writer.StartObject();
  // Write adds a member named "Animation" to the object already open in the writer, so it needs
  // StartObject before it and EndObject after it.
  copy->Write(writer);
  writer.EndObject();
  rapidjson::Document written;
  written.Parse(writer.Text().c_str());
  ASSERT_TRUE(written.HasMember("Animation")) << writer.Text();
  Anim reread;
  reread.Read(written["Animation"]);
  EXPECT_EQ(reread.FrameCount, 6);
  EXPECT_EQ(reread.FrameDuration, 0.125f);
  EXPECT_TRUE(reread.IsRunning);
  EXPECT_FALSE(reread.IsLooping);
}

// An animation an entity adds to an archetype's object is saved with it (it used to be left out
// whenever the archetype had none, and was lost at the next save).
TEST(Anim, IsSavedWithItsObjectUnlessItIsTheArchetypesOwn) {
  Testing::EngineHarness harness;
  GameObject withoutAnim;
  GameObject withAnim;
  auto* supplied = new Anim();
  withAnim.AddComponent(supplied);
  Anim own;
  EXPECT_FALSE(own.CanAttach(withoutAnim));
  // Holding some Anim is not enough: withAnim has one, yet own is refused. The answer is true for
  // supplied, the very component that withAnim holds.
  EXPECT_FALSE(own.CanAttach(withAnim));
  EXPECT_TRUE(supplied->CanAttach(withAnim));
}

}  // namespace
}  // namespace Nimb
