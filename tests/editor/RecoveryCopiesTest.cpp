// Recovery copies of unsaved edits: written on the interval by the caller's clock, atomically,
// removed once nothing is unsaved, and found again by the next run.
#include "editor/RecoveryCopies.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/EngineHarness.h"

namespace Nimb {
namespace {

namespace fs = std::filesystem;
using Scenes = std::vector<std::string>;

constexpr std::int64_t Second = 1'000'000'000;

class RecoveryCopiesTest : public ::testing::Test {
 protected:
  std::string Folder() const { return dir.Path() + "/state/tovelune/recovery"; }
  std::string TextOf(const std::string& scene) {
    return R"({"Scene":{"SceneName":")" + scene + R"(","Entities":[{"Name":")" + texts[scene] + "\"}]}}";
  }
  void Step(RecoveryCopies& copies, std::int64_t at, const Scenes& unsaved) {
    copies.Step(at, unsaved, [this](const std::string& scene) { return TextOf(scene); });
  }
  // The files in the folder, temporary ones too.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Folder(), ec)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  Testing::ScopedWorkDir dir;
  std::map<std::string, std::string> texts;
};

TEST_F(RecoveryCopiesTest, ACopyIsWrittenEveryIntervalWhileUnsavedAndRemovedOnceClean) {
  RecoveryCopies copies(Folder());
  texts["Level_3"] = "first";
  Step(copies, 0, {"Level_3"});
  Step(copies, 30 * Second - 1, {"Level_3"});
  EXPECT_TRUE(Files().empty());  // not before the interval (and the folder is made when needed)
  Step(copies, 30 * Second, {"Level_3"});
  ASSERT_EQ(Files(), Scenes{"Level_3.json"});
  EXPECT_EQ(Testing::ReadFileText(Folder() + "/Level_3.json"), TextOf("Level_3"));

  texts["Level_3"] = "second";
  Step(copies, 45 * Second, {"Level_3"});
  EXPECT_NE(Testing::ReadFileText(Folder() + "/Level_3.json"), TextOf("Level_3"));  // not yet
  texts["UI_Overlay"] = "hud";
  Step(copies, 60 * Second, {"Level_3", "UI_Overlay"});
  EXPECT_EQ(Testing::ReadFileText(Folder() + "/Level_3.json"), TextOf("Level_3"));
  EXPECT_EQ(Files(), Scenes{"Level_3.json"});  // the HUD's first edit is not 30 s old
  Step(copies, 90 * Second, {"Level_3", "UI_Overlay"});
  EXPECT_EQ(Files(), (Scenes{"Level_3.json", "UI_Overlay.json"}));

  // Saved or undone to the saved state: the copy goes; a removal asked for goes at once.
  Step(copies, 91 * Second, {"UI_Overlay"});
  EXPECT_EQ(Files(), Scenes{"UI_Overlay.json"});
  copies.Remove("UI_Overlay");
  EXPECT_TRUE(Files().empty());
  // Edits again: the interval starts anew.
  Step(copies, 100 * Second, {"Level_3"});
  Step(copies, 129 * Second, {"Level_3"});
  EXPECT_TRUE(Files().empty());
}

TEST_F(RecoveryCopiesTest, TheNextRunFindsTheCopiesAndLeavesWhatIsNotOne) {
  {
    RecoveryCopies copies(Folder());
    texts["Level_3"] = "edited";
    Step(copies, 0, {"Level_3"});
    Step(copies, 30 * Second, {"Level_3"});
  }  // the run ends without a save (a crash, a kill)
  dir.WriteFile("state/tovelune/recovery/Stray.json", "not json");
  dir.WriteFile("state/tovelune/recovery/Other.json", R"({"Scene":{"SceneName":"Level_1","Entities":[]}})");
  dir.WriteFile("state/tovelune/recovery/notes.txt", "kept");
  RecoveryCopies next(Folder());
  testing::internal::CaptureStderr();
  const std::vector<RecoveryCopies::Copy> left = next.Left();
  const std::string errors = testing::internal::GetCapturedStderr();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].Scene, "Level_3");
  EXPECT_EQ(left[0].Text, TextOf("Level_3"));
  EXPECT_NE(errors.find("Stray.json"), std::string::npos) << errors;
  EXPECT_NE(errors.find("Other.json"), std::string::npos) << errors;
  EXPECT_EQ(Files(), (Scenes{"Level_3.json", "Other.json", "Stray.json", "notes.txt"}));

  // Restored, it is this run's: removed once the scene is clean. Nothing else is touched.
  next.Adopt("Level_3", 0);
  Step(next, Second, {});
  EXPECT_EQ(Files(), (Scenes{"Other.json", "Stray.json", "notes.txt"}));
  // Without a folder nothing is kept.
  RecoveryCopies none{std::string()};
  Step(none, 0, {"Level_3"});
  Step(none, 60 * Second, {"Level_3"});
  EXPECT_TRUE(none.Left().empty());
}

TEST(RecoveryFolder, FollowsTheXdgStateHomeElseTheHomeFolder) {
  struct Case {
    const char* state;
    const char* home;
    const char* folder;
  };
  const Case cases[] = {{"/x/state", "/home/a", "/x/state/tovelune/recovery"},
                        {"relative/state", "/home/a", "/home/a/.local/state/tovelune/recovery"},
                        {nullptr, "/home/a", "/home/a/.local/state/tovelune/recovery"},
                        {nullptr, nullptr, ""}};
  const char* savedState = std::getenv("XDG_STATE_HOME");
  const char* savedHome = std::getenv("HOME");
  const std::string keptState = savedState ? savedState : "", keptHome = savedHome ? savedHome : "";
  auto set = [](const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  };
  for (const Case& c : cases) {
    set("XDG_STATE_HOME", c.state);
    set("HOME", c.home);
    EXPECT_EQ(RecoveryCopies::DefaultFolder(), c.folder) << (c.state ? c.state : "(unset)");
  }
  set("XDG_STATE_HOME", savedState ? keptState.c_str() : nullptr);
  set("HOME", savedHome ? keptHome.c_str() : nullptr);
}

}  // namespace
}  // namespace Nimb
