/*
 * Pins down the exact text the JSON writer produces and how it reaches the disk. A writer gathers
 * text through nested start and end calls, with Depth following the nesting, and WriteToFile then
 * replaces the target as a whole. Some tests compare bytes, others parse the text with RapidJSON
 * to show that it reads back. The file tests work in a temporary folder and look at content, mode
 * and what is left behind after a failure.
 */
#include "engine/JsonWriter.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/stat.h>

#include <filesystem>

#include <cmath>
#include <limits>

#include "support/EngineHarness.h"

namespace Nimb {
namespace {

TEST(JsonWriter, WritesTheSavedOverlayExampleByteForByte) {
  JsonWriter w;
  w.StartObject();
  w.WriteKey("Scene");
  w.StartObject();
  w.WriteString("SceneName", "UI_Overlay");
  w.WriteKey("Entities");
  w.StartArray();
  w.StartObject();
  w.WriteKey("Transform");
  w.StartObject();
  w.WriteVec2("Translation", 0.0f, 1.0f);
  w.WriteVec2("UI_Offsets", 0.0f, 0.0f);
  w.WriteVec2("Scale", 1.0f, 1.0f);
  w.WriteFloat("Rotation", 0.0f);
  w.EndObject();
  w.WriteFloat("Weight", 1.0f);
  w.WriteFloat("Parallax Strength", 1.0f);
  w.WriteString("Name", "UI_Object");
  w.WriteString("Archetype", "UI_Object");
  w.EndObject();
  w.EndArray();
  w.EndObject();
  w.EndObject();
  // The layout is unusual: a key from WriteKey stands alone on its line, and the colon opens the
  // next one. Commas lead a line instead of ending it. Pairs from WriteVec2 stay on the current
  // line, while floats and strings start a new one, indented by one tab per level.
  const std::string expected =
      "\n{\n\t\"Scene\"\n\t:{\n\t\t\"SceneName\":\"UI_Overlay\"\n\t\t,\"Entities\"\n\t\t:[\n\t\t\t{"
      "\n\t\t\t\t\"Transform\"\n\t\t\t\t:{\"Translation\":[0.0,1.0],\"UI_Offsets\":[0.0,0.0],\"Scale\":[1.0,"
      "1.0]"
      "\n\t\t\t\t\t,\"Rotation\":0.0\n\t\t\t\t}\n\t\t\t\t,\"Weight\":1.0\n\t\t\t\t,\"Parallax Strength\":1.0"
      "\n\t\t\t\t,\"Name\":\"UI_Object\"\n\t\t\t\t,\"Archetype\":\"UI_Object\"\n\t\t\t}\n\t\t]\n\t}\n}";
  EXPECT_EQ(w.Text(), expected);
  // Back at zero: each start call has had its end call.
  EXPECT_EQ(w.Depth, 0);
}

TEST(JsonWriter, AudioArraysAndIntegersSitOnTheirOwnLines) {
  JsonWriter w;
  w.StartObject();
  w.WriteKey("AudioStart");
  w.StartArray();
  w.WriteStringValue("event:/Level1Music");
  w.WriteStringValue("start");
  w.EndArray();
  w.WriteInt("MaxCollectibles", -47);
  w.WriteBool("IsTrigger", true);
  w.WriteBool("IsLooping", false);
  w.EndObject();
  // String values in an array follow each other on one line, but the closing bracket gets its own.
  // Members after it start with a comma on a new line.
  EXPECT_EQ(w.Text(),
            "\n{\n\t\"AudioStart\"\n\t:[\"event:/Level1Music\",\"start\"\n\t]\n\t,\"MaxCollectibles\":-47"
            "\n\t,\"IsTrigger\":true\n\t,\"IsLooping\":false\n}");
}

TEST(JsonWriter, FormatsFloatsAsRapidJsonWritesDoubles) {
  struct Case {
    float value;
    const char* text;
  };
  // A float is widened to double before it is written, so 0.1f shows the digits of its exact
  // neighbour and not "0.1". Whole numbers keep a ".0", negative zero keeps its sign, and very
  // small or large values take an exponent without a plus sign.
  const Case cases[] = {{0.1f, "0.10000000149011612"},
                        {1.0f, "1.0"},
                        {250.0f, "250.0"},
                        {0.0f, "0.0"},
                        {-0.0f, "-0.0"},
                        {-2.5f, "-2.5"},
                        {1e-7f, "1.0000000116860974e-7"},
                        {1e21f, "1.0000000200408774e21"},
                        {123456.0f, "123456.0"}};
  for (const Case& c : cases) EXPECT_EQ(JsonWriter::FormatFloat(c.value), c.text) << c.value;
}

TEST(JsonWriter, EscapesQuotesBackslashesAndControlBytes) {
  EXPECT_EQ(JsonWriter::Quote("a\"b\\c\b\t\n\f\r\x01\x1f"), "\"a\\\"b\\\\c\\b\\t\\n\\f\\r\\u0001\\u001F\"");
  EXPECT_EQ(JsonWriter::Quote("Kätzchen"), "\"Kätzchen\"");  // UTF-8 passes unchanged
}

TEST(JsonWriter, EscapedTextAndFloatsReadBackUnchanged) {
  const std::string name = "Say \"hi\"\tto the cat\\";
  JsonWriter w;
  w.StartObject();
  w.WriteString("Name", name);
  w.WriteFloat("Weight", 0.1f);
  w.EndObject();
  rapidjson::Document document;
  document.Parse(w.Text().c_str());
  ASSERT_FALSE(document.HasParseError());
  EXPECT_EQ(document["Name"].GetString(), name);
  // The text carries a double; narrowing it again must give exactly the float that was written.
  EXPECT_EQ(static_cast<float>(document["Weight"].GetDouble()), 0.1f);
}

TEST(JsonWriter, NonFiniteFloatsStillGiveAValueTheReaderAccepts) {
  JsonWriter w;
  testing::internal::CaptureStderr();
  w.StartObject();
  w.WriteFloat("Alpha", std::numeric_limits<float>::quiet_NaN());
  // JSON has no notation for these values. NaN is written as 0.0 and an infinity as the largest
  // finite float with the same sign, so the file stays readable, and a message names the key
  // concerned.
  w.WriteVec2("Scale", std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
  w.EndObject();
  const std::string errors = testing::internal::GetCapturedStderr();
  rapidjson::Document document;
  document.Parse(w.Text().c_str());
  EXPECT_FALSE(document.HasParseError()) << w.Text();
  EXPECT_NE(w.Text().find("\"Alpha\":0.0"), std::string::npos);
  EXPECT_NE(w.Text().find("\"Scale\":[3.4028234663852887e38,-3.4028234663852887e38]"), std::string::npos);
  EXPECT_NE(errors.find("\"Alpha\" is not a number"), std::string::npos);
  EXPECT_NE(errors.find("\"Scale\" is infinite"), std::string::npos);
}

TEST(JsonWriter, WriteToFileReplacesTheFileWholeAndKeepsItsMode) {
  Testing::ScopedWorkDir dir;
  // The mask belongs to the whole process, so it is put back at the end. With 027 a new file gets
  // 0666 without those bits, which is 0640. The cases 0604 and 0755 hold bits the mask would
  // clear, and so prove that an old file's mode is carried over.
  const mode_t savedMask = umask(027);
  const struct {
    const char* Name;
    int OldMode;  // -1: no file yet
    unsigned Expected;
  } cases[] = {{"group-readable", 0640, 0640},
               {"read-only for others", 0604, 0604},
               {"executable bit", 0755, 0755},
               {"new file", -1, 0640}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Removes the previous case's file, so that the "new file" case really starts without one; a
    // file that is not there is no error.
    std::filesystem::remove("Data/Level.json");
    if (c.OldMode >= 0) {
      dir.WriteFile("Data/Level.json", "old content");
      // chmod ignores the mask, so the old file has exactly the mode of the case.
      ASSERT_EQ(chmod("Data/Level.json", static_cast<mode_t>(c.OldMode)), 0);
    }
    JsonWriter w;
    w.StartObject();
    w.WriteInt("A", 1);
    w.EndObject();
    EXPECT_TRUE(w.WriteToFile("Data/Level.json"));
    EXPECT_EQ(Testing::ReadFileText("Data/Level.json"), w.Text());
    struct stat info {};
    ASSERT_EQ(stat("Data/Level.json", &info), 0);
    // st_mode also holds the file type; 07777 leaves the permission and special bits.
    EXPECT_EQ(info.st_mode & 07777, c.Expected);
  }
  umask(savedMask);
}

TEST(JsonWriter, AFailedWriteLeavesTheOldFileAndSaysWhy) {
  Testing::ScopedWorkDir dir;
  dir.WriteFile("Data/Level.json", "old content");
  JsonWriter w;
  w.StartObject();
  // Twenty members of more than 36 bytes each, far above the limit of 64, so the write must fail
  // partway.
  for (int i = 0; i < 20; ++i)
    w.WriteString("Key" + std::to_string(i), "a value long enough to pass the limit");
  w.EndObject();
  bool written = true;
  std::string errors;
  {
    // The limit lasts for this block only, so the checks after it, and any failure text they
    // print, are not subject to it.
    Testing::ScopedFileSizeLimit limit(64);
    ASSERT_TRUE(limit.Active());
    testing::internal::CaptureStderr();
    written = w.WriteToFile("Data/Level.json");
    errors = testing::internal::GetCapturedStderr();
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(Testing::ReadFileText("Data/Level.json"), "old content");
  EXPECT_NE(errors.find("Could not save 'Data/Level.json'"), std::string::npos) << errors;
  // No temporary file is left beside it.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("Data")) ++entries;
  // The one entry is the old level file.
  EXPECT_EQ(entries, 1);
}

TEST(JsonWriter, WritingIntoAMissingFolderFailsCleanly) {
  Testing::ScopedWorkDir dir;
  JsonWriter w;
  w.StartObject();
  w.EndObject();
  testing::internal::CaptureStderr();
  // An ordinary failure: false and a message, with no exception, although there is no folder to
  // write into.
  EXPECT_FALSE(w.WriteToFile("Data/NoSuchFolder/Level.json"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("the old file is unchanged"), std::string::npos);
}

}  // namespace
}  // namespace Nimb
