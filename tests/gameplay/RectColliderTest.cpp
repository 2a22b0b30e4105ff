/*
 * Checks that a RectCollider keeps its fields through JSON and a clone, and that CanAttach goes by
 * identity. The first test takes one collider through Read, Write, a second Read and Clone, so the
 * later comparisons rest on the values the first Read set. The second needs no JSON, only game
 * objects with and without colliders.
 */
#include "gameplay/RectCollider.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>

#include "engine/JsonWriter.h"
#include "objects/GameObject.h"

namespace Nimb {
namespace {

TEST(RectCollider, ReadsWritesAndClonesItsFourFields) {
  RectCollider collider;
  EXPECT_TRUE(collider.IsTrigger);
  EXPECT_EQ(collider.GetType(), ColliderKind);
  rapidjson::Document json;
  json.Parse(R"({"Dimensions": [40, 60], "TranslationOffset": [0, -5], "IsTrigger": false})");
  collider.Read(json);
  EXPECT_EQ(collider.Dimensions, Vec2(40.0f, 60.0f));
  EXPECT_EQ(collider.TranslationOffset, Vec2(0.0f, -5.0f));
  EXPECT_FALSE(collider.IsTrigger);
  EXPECT_EQ(collider.GetCollisionType(), 0);  // absent: kept

  // Write adds its own "RectCollider" key and so needs an open object around it, while Read takes
  // the bare value under that key.
  JsonWriter writer;
  writer.StartObject();
  collider.Write(writer);
  writer.EndObject();
  rapidjson::Document written;
  written.Parse(writer.Text().c_str());
  ASSERT_TRUE(written.HasMember("RectCollider")) << writer.Text();
  const auto& member = written["RectCollider"];
  // Names are compared by position, so a reordered write fails too.
  const char* order[] = {"CollisionType", "Dimensions", "TranslationOffset", "IsTrigger"};
  int i = 0;
  for (auto it = member.MemberBegin(); it != member.MemberEnd(); ++it, ++i)
    EXPECT_STREQ(it->name.GetString(), order[i]);
  EXPECT_EQ(i, 4);

  RectCollider reread;
  reread.Read(member);
  EXPECT_EQ(reread.Dimensions, collider.Dimensions);
  EXPECT_EQ(reread.TranslationOffset, collider.TranslationOffset);
  EXPECT_EQ(reread.IsTrigger, collider.IsTrigger);

  std::unique_ptr<IComponent> copy(collider.Clone());
  auto* clone = static_cast<RectCollider*>(copy.get());
  EXPECT_EQ(clone->Dimensions, collider.Dimensions);
  EXPECT_EQ(clone->TranslationOffset, collider.TranslationOffset);
  EXPECT_EQ(clone->IsTrigger, collider.IsTrigger);
  EXPECT_EQ(clone->Name, "RectCollider");
}

TEST(RectCollider, IsSavedUnlessTheArchetypeHoldsThisVeryCollider) {
  RectCollider collider;
  GameObject prototype, other;
  // Holds the same default values as the collider under test, so the false below shows that equal
  // fields are not enough.
  other.AddComponent(new RectCollider());
  EXPECT_FALSE(collider.CanAttach(prototype));
  EXPECT_FALSE(collider.CanAttach(other));
  auto* own = new RectCollider();
  prototype.AddComponent(own);
  EXPECT_TRUE(own->CanAttach(prototype));
}

}  // namespace
}  // namespace Nimb
