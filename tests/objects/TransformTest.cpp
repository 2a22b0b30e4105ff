/*
 * Checks a component's placement: its cached matrix, its JSON form, its clone and its editor
 * steps. GetMatrix rebuilds the matrix only while IsDirty is set and then clears the flag, so code
 * that writes the fields directly has to set it. Reading a translation also records it as the
 * start, and writing picks the start or the current place depending on the owner's name or
 * archetype. Several tests call GetMatrix first just to clear the flag, so that a later true value
 * proves who set it.
 */
#include "objects/Transform.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>

#include "objects/GameObject.h"
#include "engine/JsonWriter.h"
#include "support/ImGuiPanel.h"

namespace Nimb {
namespace {

rapidjson::Document Json(const char* text) {
  rapidjson::Document document;
  document.Parse(text);
  EXPECT_FALSE(document.HasParseError()) << text;
  return document;
}

// The written member of one component, without the writer's leading line break.
std::string Written(IComponent& component) {
  // Write emits a named member, which is valid JSON only inside an object, hence the enclosing
  // StartObject and EndObject.
  JsonWriter writer;
  writer.StartObject();
  component.Write(writer);
  writer.EndObject();
  return writer.Text();
}

TEST(Transform, FreshTransformGivesTheIdentity) {
  Transform transform;
  EXPECT_EQ(transform.GetMatrix(), Mat4::Identity());
  EXPECT_FALSE(transform.IsDirty);
}

TEST(Transform, MatrixScalesRotatesThenTranslatesInColumnVectorForm) {
  Transform transform;
  transform.Scale = {2.0f, 1.0f};
  transform.Rotation = 90.0f;
  transform.Translation = {10.0f, 20.0f};
  transform.UI_Offsets = {500.0f, 500.0f};            // never enters the matrix
  const Mat4 m = transform.GetMatrix().Transposed();  // back to the row-vector rows
  // Each group of four is where one axis ends up. The x axis (1, 0) is scaled to (2, 0) and turned
  // by 90 degrees to (0, 2); the y axis (0, 1) turns to (-1, 0); the last group is the
  // translation, neither scaled nor rotated because it is applied last.
  const float expected[16] = {0, 2, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1};
  // Compared with a tolerance, since the cosine of 90 degrees doesn't come out as exactly zero in
  // floating point.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], expected[i], 1e-6f) << "element " << i;
}

TEST(Transform, MatrixIsRebuiltOnlyWhenDirty) {
  Transform transform;
  transform.GetMatrix();
  transform.Translation = {5.0f, 0.0f};  // written without marking it dirty
  // Still the old matrix: the cache doesn't notice a direct write to a field.
  EXPECT_EQ(transform.GetMatrix(), Mat4::Identity());
  transform.IsDirty = true;
  // Row 0, column 3 holds the x translation in the column-vector form.
  EXPECT_EQ(transform.GetMatrix()(0, 3), 5.0f);
}

TEST(Transform, ReadAppliesPresentKeysOnly) {
  Transform transform;
  transform.Translation = {1.0f, 2.0f};
  transform.StartTranslation = {3.0f, 4.0f};
  transform.GetMatrix();
  transform.Read(Json(R"({"Scale": [96, 48.5]})"));
  EXPECT_EQ(transform.Scale, Vec2(96.0f, 48.5f));
  EXPECT_EQ(transform.Translation, Vec2(1.0f, 2.0f));
  EXPECT_EQ(transform.StartTranslation, Vec2(3.0f, 4.0f));
  // GetMatrix had cleared the flag, so Read set it, even though only the scale was given.
  EXPECT_TRUE(transform.IsDirty);

  transform.Read(Json(R"({"Translation": [-7, 8], "UI_Offsets": [1, 2], "Rotation": 45})"));
  EXPECT_EQ(transform.Translation, Vec2(-7.0f, 8.0f));
  // The start follows the translation that was read; the first Read had no "Translation" key and
  // left both as they were.
  EXPECT_EQ(transform.StartTranslation, Vec2(-7.0f, 8.0f));
  EXPECT_EQ(transform.UI_Offsets, Vec2(1.0f, 2.0f));
  EXPECT_EQ(transform.Rotation, 45.0f);
}

TEST(Transform, MalformedKeysAreReportedAndKeepTheirValues) {
  Transform transform;
  testing::internal::CaptureStderr();
  transform.Read(Json(R"({"Translation": [1], "Scale": "big", "Rotation": [3], "UI_Offsets": [1, "x"]})"));
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(transform.Translation, Vec2(0.0f, 0.0f));
  // The scale falls back to nothing: it stays at its default of 1, not 0, which would make the
  // object vanish.
  EXPECT_EQ(transform.Scale, Vec2(1.0f, 1.0f));
  EXPECT_EQ(transform.Rotation, 0.0f);
  for (const char* key : {"\"Translation\"", "\"Scale\"", "\"Rotation\"", "\"UI_Offsets\""})
    EXPECT_NE(errors.find(key), std::string::npos) << key;
}

TEST(Transform, PlayerIsSavedAtItsStartAndNeverMirrored) {
  GameObject player;
  player.SetName("Player");
  auto* transform = new Transform();
  player.AddComponent(transform);
  transform->Read(Json(R"({"Translation": [100, 200], "Scale": [96, 96]})"));
  // Imitates play after loading: the player has moved and faces the other way, shown by a negative
  // x scale. The saved text has to show the loaded place (100, 200) and a width of 96 again.
  transform->Translation = {850.0f, -20.0f};
  transform->Scale = {-96.0f, 96.0f};
  EXPECT_EQ(Written(*transform),
            "\n{\n\t\"Transform\"\n\t:{\"Translation\":[100.0,200.0],\"Scale\":[96.0,96.0]\n\t\t,"
            "\"Rotation\":0.0\n\t}\n}");
}

TEST(Transform, OtherObjectsAreSavedWhereTheyAre) {
  GameObject platform;
  platform.SetName("Ledge");
  auto* transform = new Transform();
  platform.AddComponent(transform);
  transform->Translation = {0.5f, -3.0f};
  transform->UI_Offsets = {10.0f, 0.0f};
  // The negative scale stays as it is here, and the non-zero offsets are written; mirroring is
  // undone for the player only, and zero offsets are left out of the text.
  transform->Scale = {-2.0f, 1.0f};
  // 0.1 has no exact float form. The writer prints the float widened to a double, which gives the
  // long number expected below.
  transform->Rotation = 0.1f;
  EXPECT_EQ(
      Written(*transform),
      "\n{\n\t\"Transform\"\n\t:{\"Translation\":[0.5,-3.0],\"UI_Offsets\":[10.0,0.0],\"Scale\":[-2.0,1.0]"
      "\n\t\t,\"Rotation\":0.10000000149011612\n\t}\n}");
}

TEST(Transform, MovingPlatformsAreSavedAtTheirStart) {
  GameObject platform;
  // The archetype alone selects the rule here, as no name is set.
  platform.SetArchetype("MovingPlatform");
  auto* transform = new Transform();
  platform.AddComponent(transform);
  transform->StartTranslation = {5.0f, 6.0f};
  transform->Translation = {50.0f, 60.0f};
  // Looking for "Scale" right after the pair also shows that zero offsets are skipped.
  EXPECT_NE(Written(*transform).find("\"Translation\":[5.0,6.0],\"Scale\""), std::string::npos);
}

TEST(Transform, CloneCopiesEveryFieldAndHasNoOwner) {
  GameObject owner;
  auto* transform = new Transform();
  owner.AddComponent(transform);
  transform->Translation = {1, 2};
  transform->UI_Offsets = {3, 4};
  transform->StartTranslation = {5, 6};
  transform->Scale = {7, 8};
  transform->Rotation = 9;
  // Builds the matrix from the values above, so the comparison of Matrix below isn't merely
  // between two untouched defaults.
  transform->GetMatrix();
  std::unique_ptr<Transform> copy(static_cast<Transform*>(transform->Clone()));
  EXPECT_EQ(copy->Owner, nullptr);
  EXPECT_EQ(copy->Translation, transform->Translation);
  EXPECT_EQ(copy->UI_Offsets, transform->UI_Offsets);
  EXPECT_EQ(copy->StartTranslation, transform->StartTranslation);
  EXPECT_EQ(copy->Scale, transform->Scale);
  EXPECT_EQ(copy->Rotation, transform->Rotation);
  EXPECT_EQ(copy->Matrix, transform->Matrix);
  EXPECT_EQ(copy->IsDirty, transform->IsDirty);
  EXPECT_EQ(copy->Name, "Transform");
}

TEST(Transform, EditorStepsMoveUiObjectsByTheirOffsets) {
  struct Case {
    const char* name;
    Vec2 translation;
    Vec2 offsets;
  };
  // Each object is nudged once by +1 along axis 0 and once by -1 along axis 1. The UI object moves
  // its offsets by 10 a step and keeps its translation; the other moves its translation by 50 and
  // keeps its offsets.
  const Case cases[] = {{"UI_Object", {0, 0}, {10, -10}}, {"Platform", {50, -50}, {0, 0}}};
  for (const Case& c : cases) {
    GameObject object;
    object.SetName(c.name);
    auto* transform = new Transform();
    object.AddComponent(transform);
    transform->GetMatrix();
    transform->NudgeTranslation(0, +1);
    transform->NudgeTranslation(1, -1);
    EXPECT_EQ(transform->Translation, c.translation) << c.name;
    EXPECT_EQ(transform->UI_Offsets, c.offsets) << c.name;
    EXPECT_TRUE(transform->IsDirty);
  }
  // Belongs to no object, so scaling and rotating must work without an owner. The scale goes from
  // 1 to 1 + 50 = 51 and 1 - 50 = -49, with no stop at zero, and the rotation from 0 to -10.
  Transform free;
  free.NudgeScale(0, +1);
  free.NudgeScale(1, -1);
  free.NudgeRotation(-1);
  EXPECT_EQ(free.Scale, Vec2(51.0f, -49.0f));
  EXPECT_EQ(free.Rotation, -10.0f);
}

}  // namespace
}  // namespace Nimb

namespace Nimb {
namespace {

TEST(Transform, EditorPanelMarksTheTransformDirtyEveryTime) {
  Testing::ImGuiPanel panel;
  Transform transform;
  // Clears the flag, so that drawing the panel is what sets it below, even with no input given.
  transform.GetMatrix();
  panel.Draw([&] { transform.Inspect(); });
  EXPECT_TRUE(transform.IsDirty);
  EXPECT_EQ(transform.Translation, Vec2(0.0f, 0.0f));  // nothing was pressed
}

}  // namespace
}  // namespace Nimb

namespace Nimb {
namespace {

TEST(Transform, NumbersBeyondTheFloatRangeAreRefused) {
  Transform transform;
  testing::internal::CaptureStderr();
  // All three numbers are valid doubles in JSON, but a float ends near 3.4e38. The pair is refused
  // as a whole, so the harmless 5 isn't taken either, while "Scale" is read as usual.
  transform.Read(Json(R"({"Translation": [1e300, 5], "Rotation": -1e39, "Scale": [2, 3]})"));
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(transform.Translation, Vec2(0.0f, 0.0f));
  EXPECT_EQ(transform.Rotation, 0.0f);
  EXPECT_EQ(transform.Scale, Vec2(2.0f, 3.0f));
  EXPECT_NE(errors.find("\"Translation\""), std::string::npos);
  EXPECT_NE(errors.find("\"Rotation\" is not a number a float can hold"), std::string::npos) << errors;
}

}  // namespace
}  // namespace Nimb
