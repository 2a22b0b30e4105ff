// Finding the game's data from anywhere, and the user's copies of an installed game's files.
#include "platform/DataFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/RegularFile.h"
#include "support/EngineHarness.h"
#include "support/ProgramRun.h"
#include "support/X11Window.h"

namespace Nimb {
namespace {

namespace fs = std::filesystem;
using Testing::ProgramRun;

TEST(DataFolders, SearchesInOrderOnceEachAndNamesEveryFolderWhenNoneHoldsTheData) {
  const auto order = DataFolders::SearchOrder("/home/me/games", "/opt/tv/bin", "/usr/local/share/tovelune");
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0].Folder, "/home/me/games");
  EXPECT_EQ(order[1].Folder, "/opt/tv/bin");
  EXPECT_EQ(order[2].Folder, "/opt/tv/share/tovelune");
  EXPECT_EQ(order[3].Folder, "/usr/local/share/tovelune");
  // Started from its own folder of an install under /usr/local: each folder is looked in once.
  EXPECT_EQ(DataFolders::SearchOrder("/usr/local/bin", "/usr/local/bin", "/usr/local/share/tovelune").size(),
            2u);

  Testing::ScopedWorkDir checkout;  // Data/, Assets/ and the shader programs
  const std::string empty = checkout.Path() + "/Data";
  std::string whyNot;
  EXPECT_EQ(DataFolders::Find(DataFolders::SearchOrder(empty, "/nowhere/bin", checkout.Path()), whyNot),
            checkout.Path());
  EXPECT_EQ(DataFolders::Find(DataFolders::SearchOrder(empty, "/nowhere/bin", "/nowhere/share"), whyNot), "");
  EXPECT_NE(whyNot.find(empty + " (the working folder)"), std::string::npos) << whyNot;
  EXPECT_NE(whyNot.find("/nowhere/bin (beside the program)"), std::string::npos) << whyNot;
  EXPECT_NE(whyNot.find("/nowhere/share"), std::string::npos) << whyNot;
}

// An installed game: data names read from the data root, the user's saved copy first once there
// is one; saves go to the user's folder and the shipped file stays as it was. Other paths stay
// relative to the working folder.
TEST(DataFolders, UserCopiesAreReadFirstAndSavesNeverTouchTheShippedFiles) {
  Testing::ScopedWorkDir work;
  work.WriteFile("shipped/Data/Level_1.json", "shipped");
  work.WriteFile("shipped/Assets/Art/A.png", "picture");
  work.WriteFile("Data/Level_1.json", "the working folder's");
  work.WriteFile("notes.txt", "mine");
  const std::string user = work.Path() + "/user";
  DataFolders::Use(work.Path() + "/shipped", user);
  std::string bytes, whyNot;
  EXPECT_TRUE(ReadRegularFile("./Data/Level_1.json", bytes, whyNot));
  EXPECT_EQ(bytes, "shipped");
  EXPECT_TRUE(ReadRegularFile("Assets/Art/A.png", bytes, whyNot));
  EXPECT_EQ(bytes, "picture");
  EXPECT_TRUE(ReadRegularFile("notes.txt", bytes, whyNot));
  EXPECT_EQ(bytes, "mine");

  EXPECT_TRUE(WriteFileReplacing("./Data/Level_1.json", "edited"));
  EXPECT_EQ(Testing::ReadFileText(user + "/Data/Level_1.json"), "edited");
  EXPECT_EQ(Testing::ReadFileText(work.Path() + "/shipped/Data/Level_1.json"), "shipped");
  EXPECT_TRUE(ReadRegularFile("./Data/Level_1.json", bytes, whyNot));
  EXPECT_EQ(bytes, "edited");

  // A checkout elsewhere (its data folder writable): reads and saves go to it.
  DataFolders::Use(work.Path() + "/shipped", "");
  EXPECT_TRUE(WriteFileReplacing("./Data/Level_1.json", "saved in the checkout"));
  EXPECT_EQ(Testing::ReadFileText(work.Path() + "/shipped/Data/Level_1.json"), "saved in the checkout");
  EXPECT_EQ(Testing::ReadFileText(work.Path() + "/Data/Level_1.json"), "the working folder's");
  DataFolders::Use("", "");
}

// The built programs as a player starts them: from a folder that holds no data, with the data
// beside the program, or installed by `cmake --install` into a prefix.
class DataFoldersProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
    fs::create_directories(work.Path() + "/elsewhere");
  }
  // Starts `program` from the empty folder, waits for its window and closes it.
  void StartAndClose(const std::string& program) {
    Testing::X11Display display;
    ASSERT_TRUE(display.IsOpen());
    ProgramRun run(program, {}, Elsewhere(), {"XDG_DATA_HOME=" + work.Path() + "/xdg"});
    const unsigned long window = display.WaitForWindow(run.Pid(), "Tovelune", 20000);
    ASSERT_NE(window, 0u) << run.Err();
    display.RequestClose(window);
    ASSERT_TRUE(run.Wait(20000));
    EXPECT_EQ(run.ExitCode(), 0) << run.Err();
    EXPECT_EQ(run.Out(),
              "the file 'ErrorMessages' opend sucsessfully\n"
              "the file 'ErrorMessages' closed sucsessfully\n"
              "The file 'trace.log' failed to open\n"
              "The file 'DebugSystems.log' failed to open\n");
  }
  std::string Elsewhere() const { return work.Path() + "/elsewhere"; }

  Testing::ScopedWorkDir work;
};

TEST_F(DataFoldersProgram, WithoutDataItSaysWhereItLookedAndBesideTheProgramItStarts) {
  const std::string folder = work.Path() + "/game";
  fs::create_directories(folder);
  fs::copy_file(TOVELUNE_PROGRAM, folder + "/tovelune");
  ProgramRun lost(folder + "/tovelune", {}, Elsewhere());
  ASSERT_TRUE(lost.Wait(20000));
  EXPECT_EQ(lost.ExitCode(), 1);
  EXPECT_EQ(lost.Out(), "");
  EXPECT_NE(lost.Err().find(Elsewhere() + " (the working folder)"), std::string::npos) << lost.Err();
  EXPECT_NE(lost.Err().find(folder + " (beside the program)"), std::string::npos) << lost.Err();

  for (const char* data : {"Data", "Assets", "src"})
    fs::create_symlink(Testing::RepoRoot() + "/" + data, folder + "/" + data);
  StartAndClose(folder + "/tovelune");
}

TEST_F(DataFoldersProgram, BothProgramsRunFromAnInstallPrefix) {
  const std::string prefix = work.Path() + "/prefix";
  const std::string buildFolder = fs::path(TOVELUNE_PROGRAM).parent_path().string();
  const std::string install = "cmake --install '" + buildFolder + "' --prefix '" + prefix + "' >/dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0) << install;
  for (const char* installed :
       {"/bin/tovelune", "/bin/tovelune-replay", "/share/tovelune/Data/MainMenu.json",
        "/share/tovelune/src/GenVertexShader.glsl", "/share/applications/tovelune.desktop",
        "/share/icons/hicolor/48x48/apps/tovelune.png"})
    EXPECT_TRUE(fs::exists(prefix + installed)) << installed;
  StartAndClose(prefix + "/bin/tovelune");

  // The recorder and player: the same replay ends as it does from the repository root.
  const std::string journey = Testing::RepoRoot() + "/tests/replay/journeys/lose.rec";
  ProgramRun installed(prefix + "/bin/tovelune-replay", {"play", journey, "--headless"}, Elsewhere());
  ProgramRun checkout(TOVELUNE_REPLAY_PROGRAM, {"play", journey, "--headless"}, Testing::RepoRoot());
  ASSERT_TRUE(installed.Wait(60000));
  ASSERT_TRUE(checkout.Wait(60000));
  EXPECT_EQ(installed.ExitCode(), 0) << installed.Err();
  EXPECT_NE(installed.Out().find("State hash: "), std::string::npos);
  EXPECT_EQ(installed.Out(), checkout.Out());
}

}  // namespace
}  // namespace Nimb
