/*
 * Checks that a single table of rows, each tying a name to a member, drives how a component is
 * read from JSON, written, cloned and listed in the editor panel. Components hand out their table
 * through Fields, and the inherited Read and Write work from it, so a subclass changes its file
 * format by overriding Fields alone. Settings chained after an Add apply to the row just added,
 * while calls such as ReadOrder and PanelOrder arrange rows by name. Mistakes in building a table
 * end the process.
 */
#include "objects/FieldTable.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/JsonWriter.h"
#include "objects/Behavior.h"
#include "objects/IComponent.h"

namespace Nimb {
namespace {

// A component whose table uses every kind and every row setting.
struct Sample : IComponent {
  std::int32_t GetType() override { return 99; }
  IComponent* Clone() override {
    auto* copy = new Sample();
    // Copies the cloned rows onto a freshly built object, so a row marked NotCloned keeps its
    // default there.
    Fields()->Copy(*this, *copy);
    return copy;
  }
  const FieldTable* Fields() override {
    // Built on the first call and then shared by all Samples. The rows hold member pointers, not
    // addresses within one object, and being static keeps the returned pointer valid.
    static const FieldTable table =
        FieldsOf<Sample>("Sample")
            .Add("Speed", &Sample::Speed)
            .SavedAs([](const Sample& s) { return s.Hidden ? 0.0f : s.Speed; })
            .Add("Count", &Sample::Count)
            .Add("Frame", &Sample::Frame)
            .Add("OnGround", &Sample::OnGround)
            .ReadAs("IsGrounded")
            .Add("Active", &Sample::Active)
            .NotRead()
            .Add("Label", &Sample::Label)
            .WrittenIf([](const Sample& s) { return !s.Label.empty(); })
            .Add("Where", &Sample::Where)
            .Add("Sounds", &Sample::Sounds)
            .Add("Secret", &Sample::Secret)
            .NotWritten()
            .NotCloned()
            .Add("Hidden", &Sample::Hidden)
            .NotInFiles()
            .ReadOrder({"Where", "Speed", "Count", "Frame", "OnGround", "Label", "Sounds", "Secret"});
    return &table;
  }

  float Speed = 1.0f;
  std::int32_t Count = 0;
  // Starts at 7 rather than 0, so the read test can tell an ignored value from one forced to zero.
  std::uint32_t Frame = 7;
  bool OnGround = false;
  bool Active = true;
  std::string Label;
  Vec2 Where{0.0f, 0.0f};
  std::vector<std::string> Sounds;
  std::int32_t Secret = 0;
  bool Hidden = false;
};

rapidjson::Document Json(const char* text) {
  rapidjson::Document document;
  document.Parse(text);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
  // function that returns one.
  EXPECT_FALSE(document.HasParseError()) << text;
  return document;
}

std::string Written(IComponent& component) {
  JsonWriter writer;
  component.Write(writer);
  return writer.Text();
}

TEST(FieldTable, ReadsEachKeyItsRowNamesInReadOrder) {
  Sample sample;
  testing::internal::CaptureStderr();
  // The input mixes good values with bad ones: a negative number for an unsigned field, 1 for a
  // bool, a string inside a point and a number among strings. Each is handled for its own field
  // and doesn't stop the rest from being read.
  const FieldsRead read = sample.Fields()->Read(sample, Json(R"({
    "Speed": 2.5, "Count": -3, "Frame": -1, "IsGrounded": 1, "OnGround": true, "Active": false,
    "Label": "cat", "Where": [1, "x"], "Sounds": ["a", 5, "b"], "Secret": 9, "Hidden": true})"));
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(sample.Speed, 2.5f);
  EXPECT_EQ(sample.Count, -3);
  EXPECT_EQ(sample.Frame, 7u);    // a negative index is ignored
  EXPECT_FALSE(sample.OnGround);  // read under "IsGrounded": anything but true is false
  EXPECT_TRUE(sample.Active);     // not read
  EXPECT_EQ(sample.Label, "cat");
  EXPECT_EQ(sample.Where, Vec2(0.0f, 0.0f));  // malformed: kept
  // Only the bad element is left out; "b" after it is still taken.
  EXPECT_EQ(sample.Sounds, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(sample.Secret, 9);
  EXPECT_FALSE(sample.Hidden);  // outside files
  EXPECT_TRUE(read.Has("Speed"));
  // Has goes by the row's name, not by the key in the file. The field counts as read although its
  // value 1 was malformed, since it was set to false.
  EXPECT_TRUE(read.Has("OnGround"));
  EXPECT_FALSE(read.Has("Where"));
  EXPECT_FALSE(read.Has("Frame"));
  EXPECT_FALSE(read.Has("Active"));
  // Reported in read order: "Where" before "IsGrounded" before the list element.
  const auto where = errors.find("\"Where\"");
  const auto grounded = errors.find("\"IsGrounded\" is not true or false");
  const auto element = errors.find("\"Sample\" \"Sounds\" element 1 is not a string");
  ASSERT_NE(where, std::string::npos) << errors;
  ASSERT_NE(grounded, std::string::npos) << errors;
  ASSERT_NE(element, std::string::npos) << errors;
  // Positions in the captured text stand for the order of reading. In the table "OnGround" comes
  // before "Where", so this passes only if ReadOrder is followed.
  EXPECT_LT(where, grounded);
  EXPECT_LT(grounded, element);
}

TEST(FieldTable, ReadsNothingFromAValueThatIsNotAnObject) {
  Sample sample;
  // An array has no keys to look up, so no row is read and the result is empty.
  EXPECT_FALSE(sample.Fields()->Read(sample, Json("[1, 2]")).Any());
  EXPECT_EQ(sample.Speed, 1.0f);
}

TEST(FieldTable, WritesTheWrittenRowsInTableOrderWithTheirSavingRules) {
  Sample sample;
  sample.Speed = 3.0f;
  sample.Frame = 4;
  sample.OnGround = true;
  sample.Where = {1.0f, -2.0f};
  sample.Sounds = {"s1", "s2"};
  sample.Secret = 5;
  // "Label" is missing because it is empty and its WrittenIf rule says no; "Secret" and "Hidden"
  // are missing because their rows are kept out of writing. "OnGround" is written under its own
  // name, though it is read as "IsGrounded".
  EXPECT_EQ(Written(sample),
            "\n\"Sample\"\n{\n\t\"Speed\":3.0\n\t,\"Count\":0\n\t,\"Frame\":4\n\t,\"OnGround\":true"
            "\n\t,\"Active\":true,\"Where\":[1.0,-2.0]\n\t,\"Sounds\"\n\t:[\"s1\",\"s2\"\n\t]\n}");
  // Hidden never reaches the file itself, but the SavedAs rule of "Speed" looks at it: the member
  // still holds 3 while 0.0 is written.
  sample.Hidden = true;
  sample.Label = "x";
  const std::string text = Written(sample);
  EXPECT_NE(text.find("\"Speed\":0.0"), std::string::npos) << text;    // SavedAs
  EXPECT_NE(text.find("\"Label\":\"x\""), std::string::npos) << text;  // WrittenIf
}

TEST(FieldTable, CopiesEveryClonedRow) {
  Sample sample;
  sample.Speed = 2.0f;
  sample.Frame = 3;
  sample.Label = "l";
  sample.Where = {4.0f, 5.0f};
  sample.Sounds = {"a"};
  sample.Secret = 6;
  // Not part of files, yet still cloned: NotInFiles affects reading and writing only.
  sample.Hidden = true;
  std::unique_ptr<IComponent> copy(sample.Clone());
  auto& clone = static_cast<Sample&>(*copy);
  EXPECT_EQ(clone.Speed, 2.0f);
  EXPECT_EQ(clone.Frame, 3u);
  EXPECT_EQ(clone.Label, "l");
  EXPECT_EQ(clone.Where, Vec2(4.0f, 5.0f));
  EXPECT_EQ(clone.Sounds, std::vector<std::string>{"a"});
  EXPECT_TRUE(clone.Hidden);
  EXPECT_EQ(clone.Secret, 0);  // NotCloned
}

struct Unsaved : Sample {
  const FieldTable* Fields() override {
    // NotSaved covers the table as a whole, not just the row before it: not even the name and
    // braces are written.
    static const FieldTable table = FieldsOf<Unsaved>("Unsaved").Add("Count", &Unsaved::Count).NotSaved();
    return &table;
  }
};

TEST(FieldTable, AnUnsavedTableWritesNothingButStillReads) {
  Unsaved unsaved;
  unsaved.Read(Json(R"({"Count": 4})"));
  EXPECT_EQ(unsaved.Count, 4);
  EXPECT_EQ(Written(unsaved), "");
}

TEST(FieldTable, PanelOrderListsTheLabelledRows) {
  const FieldTable table = FieldsOf<Sample>("Sample")
                               .Add("Speed", &Sample::Speed)
                               .Panel("Move Speed")
                               .StepRow(5.0f, "+Speed", "-Speed")
                               .Add("Count", &Sample::Count)
                               .Add("Active", &Sample::Active)
                               .Panel("Is Active")
                               .Add("Where", &Sample::Where)
                               .Text("At %.3f, %.3f")
                               .PanelOrder({"Where", "Speed", "Count", "Active"});
  std::vector<std::string> labels;
  // "Count" is in PanelOrder but has neither a Panel nor a Text label, so it is left out and three
  // labels remain from four rows.
  for (const Field* field : table.InPanelOrder()) labels.push_back(field->Label);
  EXPECT_EQ(labels, (std::vector<std::string>{"At %.3f, %.3f", "Move Speed", "Is Active"}));
  // Text makes the row a format string for display, and that format doubles as its label.
  EXPECT_TRUE(table.Find("Where")->ShownAsText);
  EXPECT_STREQ(table.Find("Speed")->Steps.Labels[1], "-Speed");
  EXPECT_TRUE(table.Find("Speed")->Steps.InColumns);
}

struct Path : Sample {
  const FieldTable* Fields() override {
    static const FieldTable table = FieldsOf<Path>("Path").Add("Points", &Path::Points);
    return &table;
  }
  IComponent* Clone() override {
    auto* copy = new Path();
    Fields()->Copy(*this, *copy);
    return copy;
  }
  // Starts with one point, so that a list kept, replaced or appended to gives three different
  // results.
  std::vector<Vec2> Points{{9.0f, 9.0f}};
};

TEST(FieldTable, APointListIsReplacedWhenReadAndWrittenAsPairs) {
  Path path;
  testing::internal::CaptureStderr();
  path.Read(Json(R"({"Points": 3})"));
  // A value that is no array at all leaves the old list untouched.
  EXPECT_EQ(path.Points, std::vector<Vec2>{Vec2(9.0f, 9.0f)});
  path.Read(Json(R"({"Points": [[1, 2], [3], "x", [1e300, 0], [-4.5, 6, 7]]})"));
  const std::string errors = testing::internal::GetCapturedStderr();
  // An array replaces the list, so (9, 9) is gone. Of the five elements, [3] and "x" are no points
  // and 1e300 doesn't fit a float, so these three are dropped; [-4.5, 6, 7] counts as a point and
  // its third number is ignored.
  EXPECT_EQ(path.Points, (std::vector<Vec2>{{1.0f, 2.0f}, {-4.5f, 6.0f}}));
  EXPECT_NE(errors.find("\"Points\" is not an array of [x, y] points"), std::string::npos) << errors;
  EXPECT_NE(errors.find("\"Points\" element 1 is not [x, y]"), std::string::npos) << errors;
  EXPECT_NE(errors.find("\"Points\" element 3 is not [x, y]"), std::string::npos) << errors;
  EXPECT_EQ(Written(path),
            "\n\"Path\"\n{\n\t\"Points\"\n\t:[\n\t\t[1.0,2.0\n\t\t]\n\t\t,[-4.5,6.0\n\t\t]\n\t]\n}");
  std::unique_ptr<IComponent> copy(path.Clone());
  EXPECT_EQ(static_cast<Path&>(*copy).Points, path.Points);
}

// Behaviours list their inherited state fields like their own.
struct Marker : Behavior {
  IComponent* Clone() override { return new Marker(); }
  bool CanAttach(GameObject&) override { return false; }
  std::int32_t GetBehaviorType() override { return 1; }
  const FieldTable* Fields() override {
    // The table is made for Marker, but the pointers name members declared in its base class, so
    // Add has to accept both.
    static const FieldTable table =
        FieldsOf<Marker>("Marker").Add("CurrState", &Marker::CurrState).Add("NextState", &Marker::NextState);
    return &table;
  }
};

TEST(FieldTable, ABehaviourReadsAndWritesItsInheritedStates) {
  Marker marker;
  marker.Read(Json(R"({"CurrState": 2, "NextState": 3})"));
  EXPECT_EQ(marker.CurrState, 2);
  EXPECT_EQ(marker.NextState, 3);
  EXPECT_EQ(Written(marker), "\n\"Marker\"\n{\n\t\"CurrState\":2\n\t,\"NextState\":3\n}");
}

TEST(FieldTableDeathTest, AMisbuiltTableStopsAtOnce) {
  // A misspelt name in an order list would otherwise quietly leave a field unread, so it stops
  // with the table and the name in the message.
  EXPECT_DEATH(FieldsOf<Sample>("Sample").Add("Speed", &Sample::Speed).ReadOrder({"Sped"}),
               "\"Sample\": no field named \"Sped\"");
  // Panel has no row to apply to here.
  EXPECT_DEATH(FieldsOf<Sample>("Sample").Panel("Speed"), "before the first Add");
  // The rule returns an int for a float member. The types must match exactly; there is no silent
  // conversion.
  EXPECT_DEATH(
      FieldsOf<Sample>("Sample").Add("Speed", &Sample::Speed).SavedAs([](const Sample&) { return 1; }),
      "returns another type");
}

}  // namespace
}  // namespace Nimb
