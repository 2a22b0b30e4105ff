/*
 * Checks that a Physics update adds a fixed share of the acceleration to the velocity, moves the
 * Transform on the same object by that new velocity, and keeps the place it left in
 * PrevTranslation. The step time passed in does not change the result. Tests that need movement
 * build a Moving, which attaches both components to one object; the test of reading, writing and
 * cloning works on a bare component.
 */
#include "gameplay/Physics.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <bit>
#include <memory>

#include "engine/Engine.h"
#include "engine/JsonWriter.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"

namespace Nimb {
namespace {

struct Moving {
  GameObject object;
  Physics* physics = new Physics();
  Transform* transform = new Transform();
  Moving() {
    object.AddComponent(physics);
    object.AddComponent(transform);
  }
};

TEST(Physics, FallsFromRestAsTheWorkedExampleSaysWhateverTheStepTime) {
  for (const float dt : {StepDt, 0.5f, 0.0f}) {
    Moving m;
    m.transform->Translation = {10.0f, 200.0f};
    m.physics->Acceleration = {0.0f, -180.0f};
    // Velocity comes first: -180 / 6 = -30. The move then uses the new velocity: 200 - 30 * 5/3 =
    // 150. The second update gives -60 and 150 - 100 = 50.
    m.physics->Update(dt);
    EXPECT_NEAR(m.physics->Velocity.y, -30.0f, 1e-4f) << "dt " << dt;
    EXPECT_NEAR(m.transform->Translation.y, 150.0f, 1e-3f) << "dt " << dt;
    EXPECT_EQ(m.physics->PrevTranslation, Vec2(10.0f, 200.0f));
    m.physics->Update(dt);
    EXPECT_NEAR(m.physics->Velocity.y, -60.0f, 1e-4f) << "dt " << dt;
    EXPECT_NEAR(m.transform->Translation.y, 50.0f, 1e-3f) << "dt " << dt;
    EXPECT_EQ(m.transform->Translation.x, 10.0f);
    EXPECT_TRUE(m.transform->IsDirty);
  }
}

TEST(Physics, UsesTheTunedStepFactorsBitForBit) {
  Moving m;
  m.physics->Velocity = {3.0f, 0.0f};
  m.physics->RotationalVel = 60.0f;
  m.physics->Update(StepDt);
  EXPECT_EQ(m.transform->Translation.x, 3.0f * std::bit_cast<float>(0x3fd55556u));
  EXPECT_EQ(m.transform->Rotation, 60.0f * std::bit_cast<float>(0x3c888889u));
  // Cleared so that the next velocity is the acceleration's share alone, without the 3 from
  // before.
  m.physics->Velocity = {0.0f, 0.0f};
  m.physics->Acceleration = {6.0f, 0.0f};
  m.physics->Update(StepDt);
  EXPECT_EQ(m.physics->Velocity.x, 6.0f * std::bit_cast<float>(0x3e2aaaabu));
}

TEST(Physics, WithoutATransformNothingChanges) {
  GameObject object;
  auto* physics = new Physics();
  object.AddComponent(physics);
  physics->PrevTranslation = {1.0f, 2.0f};
  // Nonzero, so the velocity staying at zero below shows that the update stops before integrating,
  // not just before moving.
  physics->Acceleration = {0.0f, -180.0f};
  physics->Update(StepDt);
  EXPECT_EQ(physics->PrevTranslation, Vec2(1.0f, 2.0f));
  EXPECT_EQ(physics->Velocity, Vec2(0.0f, 0.0f));
}

TEST(Physics, ReadsPresentKeysWritesAllFourAndArchetypeObjectsNeverSaveIt) {
  Physics physics;
  physics.Velocity = {7.0f, 8.0f};
  rapidjson::Document json;
  // "Velocity" is left out on purpose, and the third element of "PrevTranslation" (99) must be
  // ignored.
  json.Parse(R"({"Acceleration": [1, -2], "RotationalVel": 3, "PrevTranslation": [4.5, 5, 99]})");
  physics.Read(json);
  EXPECT_EQ(physics.Acceleration, Vec2(1.0f, -2.0f));
  EXPECT_EQ(physics.PrevTranslation, Vec2(4.5f, 5.0f));
  EXPECT_EQ(physics.Velocity, Vec2(7.0f, 8.0f));  // absent: kept
  EXPECT_EQ(physics.RotationalVel, 3.0f);

  JsonWriter writer;
  writer.StartObject();
  physics.Write(writer);
  writer.EndObject();
  rapidjson::Document written;
  written.Parse(writer.Text().c_str());
  const auto& member = written["Physics"];
  const char* order[] = {"PrevTranslation", "Acceleration", "Velocity", "RotationalVel"};
  int i = 0;
  for (auto it = member.MemberBegin(); it != member.MemberEnd(); ++it, ++i)
    EXPECT_STREQ(it->name.GetString(), order[i]);
  // The loop alone would accept a missing last key; the count catches it.
  EXPECT_EQ(i, 4);

  std::unique_ptr<IComponent> copy(physics.Clone());
  auto* clone = static_cast<Physics*>(copy.get());
  EXPECT_EQ(clone->Acceleration, physics.Acceleration);
  EXPECT_EQ(clone->Velocity, physics.Velocity);
  EXPECT_EQ(clone->Owner, nullptr);

  GameObject withPhysics, without;
  withPhysics.AddComponent(new Physics());
  EXPECT_TRUE(physics.CanAttach(withPhysics));
  EXPECT_FALSE(physics.CanAttach(without));
}

}  // namespace
}  // namespace Nimb
