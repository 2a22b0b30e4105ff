// "New Level" and "Save As": a level file made under a typed name, checked, never written over
// unasked, and a scene the game can go to.
#include "editor/LevelFiles.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "editor/EditHistory.h"
#include "flow/GameFlow.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "platform/DataFolders.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

namespace fs = std::filesystem;

class LevelFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.CopyFromRepo("Data");
    harness.Init();
    objects = harness.Get<GameObjectManager>();
    flow = harness.Get<GameFlow>();
    // The splash screens change scenes of their own accord until the main menu.
    for (int i = 0; i < 6000 && (objects->CurrentScene != "MainMenu" || flow->TransitionActive); ++i)
      harness.Step();
  }
  // Changes to the scene as a button would, and waits for the fade to end.
  void GoTo(const std::string& scene) {
    flow->ChangeScene(scene);
    for (int i = 0; i < 3000 && (flow->TransitionActive || objects->CurrentScene != scene); ++i)
      harness.Step();
    ASSERT_EQ(objects->CurrentScene, scene);
    ASSERT_FALSE(flow->TransitionActive);
  }
  // The level file's scene name and the archetypes of its entities.
  static void Read(const std::string& file, std::string& sceneName, std::multiset<std::string>& archetypes) {
    rapidjson::Document level;
    level.Parse(Testing::ReadFileText(file).c_str());
    ASSERT_FALSE(level.HasParseError()) << file;
    sceneName = level["Scene"]["SceneName"].GetString();
    for (const auto& entity : level["Scene"]["Entities"].GetArray())
      if (entity.HasMember("Archetype")) archetypes.insert(entity["Archetype"].GetString());
  }
  // Every file below Data/ with its text.
  std::map<std::string, std::string> DataFiles() {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
      if (entry.is_regular_file())
        files[entry.path().string()] = Testing::ReadFileText(entry.path().string());
    return files;
  }

  Testing::ScopedWorkDir dir;
  Testing::EngineHarness harness;
  GameObjectManager* objects = nullptr;
  GameFlow* flow = nullptr;
};

TEST_F(LevelFilesTest, ANewLevelIsTheTemplateUnderTheTypedNameAndNothingIsWrittenOverUnasked) {
  std::string report;
  ASSERT_EQ(LevelFiles::NewLevel("Level_3", false, report), LevelFiles::Outcome::Done) << report;
  EXPECT_EQ(report, "Made ./Data/Level_3.json");
  std::string sceneName;
  std::multiset<std::string> archetypes;
  ASSERT_NO_FATAL_FAILURE(Read("Data/Level_3.json", sceneName, archetypes));
  EXPECT_EQ(sceneName, "Level_3");
  EXPECT_EQ(archetypes.count("Player"), 1u);
  EXPECT_EQ(archetypes.count("WinBlock"), 1u);
  EXPECT_GE(archetypes.count("Platform"), 1u);
  // A level the game goes to, with the cat standing on the ground and the win block in reach.
  ASSERT_NO_FATAL_FAILURE(GoTo("Level_3"));
  ASSERT_NE(objects->FindObject("Player"), nullptr);
  ASSERT_NE(objects->FindObject("WinBlock"), nullptr);
  harness.Step(200);
  EXPECT_NEAR(objects->FindObject("Player")->GetComponentAs<Transform>()->Translation.y, 94.375f, 1.0f);

  // There now (and the shipped levels are): asked first, replaced only when told.
  const std::string made = Testing::ReadFileText("Data/Level_3.json");
  testing::internal::CaptureStderr();
  for (const char* name : {"Level_3", "Level_1", "MainMenu"}) {
    const std::string before = Testing::ReadFileText(std::string("Data/") + name + ".json");
    EXPECT_EQ(LevelFiles::NewLevel(name, false, report), LevelFiles::Outcome::Exists) << name;
    EXPECT_EQ(report, std::string("./Data/") + name + ".json exists already");
    EXPECT_EQ(Testing::ReadFileText(std::string("Data/") + name + ".json"), before);
  }
  testing::internal::GetCapturedStderr();
  std::filesystem::remove("Data/Level_3.json");
  ASSERT_EQ(LevelFiles::NewLevel("Level_3", false, report), LevelFiles::Outcome::Done);
  ::chmod("Data/Level_3.json", 0444);
  testing::internal::CaptureStderr();
  EXPECT_EQ(LevelFiles::NewLevel("Level_3", true, report), LevelFiles::Outcome::Failed);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(report, "Not made: ./Data/Level_3.json is read-only");
  ::chmod("Data/Level_3.json", 0644);
  EXPECT_EQ(LevelFiles::NewLevel("Level_3", true, report), LevelFiles::Outcome::Done);
  EXPECT_EQ(Testing::ReadFileText("Data/Level_3.json"), made);
}

// A name that is not a plain file name inside Data/, or that is an overlay's, writes nothing
// anywhere, for either way of making a level.
TEST_F(LevelFilesTest, ANameThatCannotBeALevelsIsRefusedAndNothingIsWritten) {
  ASSERT_NO_FATAL_FAILURE(GoTo("Level_1"));
  EditHistory history(objects);
  struct Case {
    const char* name;
    const char* why;  // part of the report
  };
  const Case cases[] = {
      {"", "it is empty"},
      {"../escaped", "it holds a folder separator"},
      {"Archetypes/Player", "it holds a folder separator"},
      {"..", "it holds \"..\""},
      {".hidden", "it starts with a dot"},
      {"C:Level", "it names a drive"},
      {"UI_Overlay", "names an overlay"},
      {"UI", "is the file of the overlay UI_Overlay"},
      {"PauseMenu", "is the file of the overlay PauseMenu_Overlay"},
  };
  const auto files = DataFiles();
  testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    std::string report;
    EXPECT_EQ(LevelFiles::NewLevel(c.name, true, report), LevelFiles::Outcome::Failed) << c.name;
    EXPECT_EQ(report.rfind("Not made: ", 0), 0u) << report;
    EXPECT_NE(report.find(c.why), std::string::npos) << report;
    EXPECT_EQ(LevelFiles::SaveAs(*objects, history, "Level_1", c.name, true, report),
              LevelFiles::Outcome::Failed)
        << c.name;
    EXPECT_NE(report.find(c.why), std::string::npos) << report;
  }
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(DataFiles(), files);
  EXPECT_EQ(objects->CurrentScene, "Level_1");
  EXPECT_FALSE(fs::exists(fs::path(dir.Path()).parent_path() / "escaped.json"));
}

// Save As writes the scene as designed under the new name, the old file stays, and the scene goes
// on under the new name with its undo steps, total and camera; the file is a level the game
// reaches from another level's win block.
TEST_F(LevelFilesTest, SaveAsWritesTheLevelUnderTheNewNameAndTheSceneGoesOnUnderIt) {
  ASSERT_NO_FATAL_FAILURE(GoTo("Level_1"));
  const std::string level1 = Testing::ReadFileText("Data/Level_1.json");
  EditHistory history(objects);
  history.Record("Level_1");
  GameObject* win = objects->FindObject("WinBlock");
  ASSERT_NE(win, nullptr);
  win->AuthoredEntity =
      R"({"Archetype":"WinBlock","Name":"WinBlock","Transform":{"Translation":[500.0,0.0]}})";
  std::string report;
  ASSERT_EQ(LevelFiles::SaveAs(*objects, history, "Level_1", "Level_3", false, report),
            LevelFiles::Outcome::Done)
      << report;
  EXPECT_EQ(report, "Saved to ./Data/Level_3.json");
  EXPECT_EQ(Testing::ReadFileText("Data/Level_1.json"), level1);
  const std::string level3 = Testing::ReadFileText("Data/Level_3.json");
  EXPECT_NE(level3.find("\"SceneName\":\"Level_3\""), std::string::npos);
  EXPECT_NE(level3.find("\"Translation\":[500.0,0.0]"), std::string::npos);
  EXPECT_NE(level3.find("\"MaxCollectibles\":8"), std::string::npos);
  EXPECT_NE(level3.find("\"Camera\""), std::string::npos);
  EXPECT_EQ(objects->CurrentScene, "Level_3");
  EXPECT_EQ(objects->FindList("Level_1"), nullptr);
  EXPECT_FALSE(history.HasUnsavedChanges("Level_3"));
  ASSERT_TRUE(history.Undo());  // the step made on Level_1 is Level_3's now
  EXPECT_EQ(history.LastScene(), "Level_3");
  EXPECT_TRUE(history.HasUnsavedChanges("Level_3"));

  // Another level's file is there: asked first; the overlays have no other name.
  EXPECT_EQ(LevelFiles::SaveAs(*objects, history, "Level_3", "Level_2", false, report),
            LevelFiles::Outcome::Exists);
  EXPECT_EQ(report, "./Data/Level_2.json exists already");
  EXPECT_EQ(objects->CurrentScene, "Level_3");
  EXPECT_EQ(LevelFiles::SaveAs(*objects, history, "UI_Overlay", "Level_4", false, report),
            LevelFiles::Outcome::Failed);
  EXPECT_EQ(report, "Not saved: only a level can be saved under another name");

  // A failed write leaves the scene under its name.
  fs::create_directory("Data/Level_5.json");
  testing::internal::CaptureStderr();
  EXPECT_EQ(LevelFiles::SaveAs(*objects, history, "Level_3", "Level_5", true, report),
            LevelFiles::Outcome::Failed);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(objects->CurrentScene, "Level_3");
  ASSERT_NE(objects->FindList("Level_3"), nullptr);
  EXPECT_FALSE(objects->FindList("Level_3")->empty());

  // Level_2's win block leads to the new level.
  ASSERT_NO_FATAL_FAILURE(GoTo("Level_2"));
  ASSERT_NO_FATAL_FAILURE(GoTo("Level_3"));
  EXPECT_NE(objects->FindObject("WinBlock"), nullptr);
  EXPECT_EQ(objects->FindObject("WinBlock")->GetComponentAs<Transform>()->Translation, Vec2(500.0f, 0.0f));
}

// An installed game cannot write its data folder: saves go to the user's data folder, and the
// report names the file written there, never the shipped one it stands in for.
TEST_F(LevelFilesTest, InAnInstalledGameTheReportNamesTheFileInTheUsersFolder) {
  ASSERT_NO_FATAL_FAILURE(GoTo("Level_1"));
  const std::string user = dir.Path() + "/user";
  struct Installed {
    Installed(const std::string& root, const std::string& user) { DataFolders::Use(root, user); }
    ~Installed() { DataFolders::Use("", ""); }
  } installed(dir.Path(), user);
  const std::string shipped = Testing::ReadFileText("Data/Level_1.json");
  EditHistory history(objects);
  struct Case {
    const char* from;
    const char* to;
  };
  // Saved under its own name (the editor's Save), then under another (Save As).
  for (const Case& c : {Case{"Level_1", "Level_1"}, Case{"Level_1", "Level_3"}}) {
    SCOPED_TRACE(c.to);
    const std::string written = user + "/Data/" + c.to + ".json";
    EXPECT_EQ(GameObjectManager::SavedFile(c.to), written);
    std::string report;
    ASSERT_EQ(LevelFiles::SaveAs(*objects, history, c.from, c.to, false, report), LevelFiles::Outcome::Done)
        << report;
    EXPECT_EQ(report, "Saved to " + written);
    EXPECT_NE(Testing::ReadFileText(written).find(std::string("\"SceneName\":\"") + c.to + "\""),
              std::string::npos);
  }
  EXPECT_EQ(Testing::ReadFileText(dir.Path() + "/Data/Level_1.json"), shipped);
  EXPECT_FALSE(fs::exists(dir.Path() + "/Data/Level_3.json"));
}

}  // namespace
}  // namespace Nimb
