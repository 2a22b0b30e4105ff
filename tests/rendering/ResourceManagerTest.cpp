#include "rendering/ResourceManager.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <vector>

#include "platform/GpuTextureLoader.h"
#include "rendering/Graphics.h"
#include "rendering/SpriteDrawData.h"
#include "rendering/SpriteSource.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"
#include "support/Screenshot.h"

namespace Nimb {
namespace {

constexpr const char* SharedFile = "Data/Resources/SharedResources.json";

class Resources : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteFile(SharedFile, R"({"SharedResources": {
      "Cat": {"SourceName": "Cat", "Cols": 4, "Rows": 2, "Texture": "./Assets/Art/none.png"},
      "Alias": {"SourceName": "RealName", "Cols": 3},
      "Broken": {"SourceName": "Broken", "Cols": 0, "Rows": "two"}
    }})");
    harness.Init();
    resources = harness.Get<ResourceManager>();
    resources->FileReads = 0;  // start-up has already asked for the win celebration's picture
  }
  Testing::ScopedWorkDir dir;
  Testing::EngineHarness harness;
  ResourceManager* resources = nullptr;
};

TEST_F(Resources, ReadsANameOnceAndSharesTheSource) {
  auto first = resources->GetSpriteSource("Cat");
  auto second = resources->GetSpriteSource("Cat");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(resources->FileReads, 1);
  EXPECT_EQ(first->Cols, 4);
  EXPECT_EQ(first->Rows, 2);
  EXPECT_EQ(first->Texture, "./Assets/Art/none.png");
  EXPECT_FALSE(first->HasTexture());  // headless runs make no textures
}

TEST_F(Resources, ANameAbsentFromTheFileIsReadOnceAndStaysEmpty) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(resources->GetSpriteSource("Dog"), nullptr);
  EXPECT_EQ(resources->GetSpriteSource("Dog"), nullptr);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(resources->FileReads, 1);
  EXPECT_NE(errors.find("lists no sprite source 'Dog'"), std::string::npos) << errors;
}

TEST_F(Resources, AnEntryIsCachedUnderItsSourceNameOnly) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(resources->GetSpriteSource("Alias"), nullptr);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("'RealName'"), std::string::npos) << errors;
  auto real = resources->GetSpriteSource("RealName");
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(real->Cols, 3);
  EXPECT_EQ(resources->FileReads, 1);  // found in the cache, not in the file
}

TEST_F(Resources, TheFirstSourceOfANameStays) {
  auto mine = std::make_shared<SpriteSource>();
  mine->SourceName = "Cat";
  mine->Cols = 7;
  resources->AddSpriteSource(mine);
  auto other = std::make_shared<SpriteSource>();
  other->SourceName = "Cat";
  resources->AddSpriteSource(other);
  resources->AddSpriteSource(nullptr);
  EXPECT_EQ(resources->GetSpriteSource("Cat"), mine);
  EXPECT_EQ(resources->FileReads, 0);
}

TEST_F(Resources, BadGridValuesAreReportedAndKeepTheDefaults) {
  testing::internal::CaptureStderr();
  auto broken = resources->GetSpriteSource("Broken");
  const std::string errors = testing::internal::GetCapturedStderr();
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(broken->Cols, 1);
  EXPECT_EQ(broken->Rows, 1);
  EXPECT_NE(errors.find("sprite source 'Broken': \"Cols\" is 0"), std::string::npos) << errors;
  EXPECT_NE(errors.find("\"Rows\" is not"), std::string::npos) << errors;
}

TEST_F(Resources, AnEditorLoadWithoutAGridKeepsTheOldOneAndFramesStillWork) {
  SpriteSource source;
  testing::internal::CaptureStderr();
  source.Load("./Assets/Art/Digits.png", 0, -3, "Typed");
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(source.Cols, 1);
  EXPECT_EQ(source.Rows, 1);
  EXPECT_EQ(source.SourceName, "Typed");
  EXPECT_NE(errors.find("is no grid"), std::string::npos) << errors;
  SpriteDrawData record;
  record.frameIndex = 7;
  source.ApplyFrame(record);  // would divide by zero with no columns
  EXPECT_EQ(record.textureMatrix(3, 0), 0.0f);
}

TEST(ResourceFile, AMissingOrBrokenFileLoadsNothingAndSaysWhy) {
  struct Case {
    const char* text;  // null: no file
    const char* reason;
  };
  const Case cases[] = {
      {nullptr, "cannot be opened"},
      {"{\"SharedResources\": {", "not valid JSON"},
      {"[1, 2]", "is not an object of sprite sources"},
  };
  for (const Case& c : cases) {
    Testing::ScopedWorkDir dir;
    if (c.text) dir.WriteFile(SharedFile, c.text);
    Testing::EngineHarness harness;
    harness.Init();
    testing::internal::CaptureStderr();
    EXPECT_EQ(harness.Get<ResourceManager>()->GetSpriteSource("Cat"), nullptr);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("shared resources ./Data/Resources/SharedResources.json"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
  }
}

TEST(PictureLoader, ScalesPicturesLargerThanTheLimitDownToFit) {
  Testing::ScopedWorkDir dir;
  struct Case {
    int width, height, fitWidth, fitHeight;
  };
  const Case cases[] = {{4000, 100, 3000, 75}, {100, 6000, 50, 3000}, {3000, 20, 3000, 20}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(c.width) * c.height * 4, 200);
    ASSERT_NE(stbi_write_png("big.png", c.width, c.height, 4, pixels.data(), c.width * 4), 0);
    DecodedPicture picture;
    std::string reason;
    ASSERT_TRUE(DecodePictureFile("big.png", SpriteSource::MaxPictureSize, picture, reason)) << reason;
    EXPECT_EQ(picture.Width, c.fitWidth);
    EXPECT_EQ(picture.Height, c.fitHeight);
    ASSERT_NE(picture.Rgba, nullptr);
    EXPECT_EQ(picture.Rgba[0], 200);  // stored values, no colour-space change
  }
  DecodedPicture picture;
  std::string reason;
  EXPECT_FALSE(DecodePictureFile("missing.png", 3000, picture, reason));
  EXPECT_NE(reason.find("missing.png"), std::string::npos);
}

// A picture whose header promises more than the limit is refused before it is decoded (this one,
// 380 KB on disk, would take 3.2 GB); a damaged one says what failed and where.
TEST(PictureLoader, RefusesHugePicturesUnreadAndNamesTheFileOfADamagedOne) {
  Testing::ScopedWorkDir dir;
  const std::string huge = Testing::RepoRoot() + "/fuzz/corpus/png/repro-20000x20000.png";
  DecodedPicture picture;
  std::string reason;
  EXPECT_FALSE(DecodePictureFile(huge, SpriteSource::MaxPictureSize, picture, reason));
  EXPECT_EQ(reason, huge + ": 20000 x 20000 pixels is larger than 8192 pixels per side; not loaded");
  EXPECT_EQ(picture.Rgba, nullptr);

  std::vector<std::uint8_t> pixels(64 * 64 * 4, 90);
  ASSERT_NE(stbi_write_png("whole.png", 64, 64, 4, pixels.data(), 64 * 4), 0);
  const std::string whole = Testing::ReadFileText("whole.png");
  dir.WriteFile("cut.png", whole.substr(0, whole.size() / 2));
  dir.WriteFile("text.png", "just some words");
  const struct {
    const char* File;
    const char* Reason;
  } cases[] = {
      {"cut.png", "cut.png: the picture data is damaged or cut short (the decoder's reason: \""},
      {"text.png", "text.png: not a picture format we read (PNG, JPEG, BMP, TGA, GIF, ...)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    EXPECT_FALSE(DecodePictureFile(c.File, SpriteSource::MaxPictureSize, picture, reason));
    EXPECT_EQ(reason.rfind(c.Reason, 0), 0u) << reason;
  }
}

// Start-up's preload decodes while the engine goes on; the source is whole the next time the cache
// is used, and a picture that cannot be read is reported then, in the load's own words.
TEST(ResourcePreload, FinishesBeforeTheCacheIsUsedAgainAndReportsThen) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  Testing::ScopedWorkDir dir;
  dir.WriteFile(SharedFile, R"({"SharedResources": {
    "Good": {"SourceName": "Good", "Cols": 2, "Texture": "./Data/Good.png"},
    "Bad": {"SourceName": "Bad", "Texture": "./Data/Missing.png"}
  }})");
  const std::vector<std::uint8_t> pixels(48 * 16 * 4, 200);
  ASSERT_NE(stbi_write_png((dir.Path() + "/Data/Good.png").c_str(), 48, 16, 4, pixels.data(), 48 * 4), 0);
  Testing::EngineHarness harness(/*headless=*/false);
  harness.Init();
  auto* resources = harness.Get<ResourceManager>();

  resources->PreloadSpriteSource("Good");
  auto good = resources->GetSpriteSource("Good");
  ASSERT_NE(good, nullptr);
  EXPECT_TRUE(good->HasTexture());
  EXPECT_EQ(good->TextureDesc.Width, 48u);
  EXPECT_EQ(good->Cols, 2);

  testing::internal::CaptureStderr();
  resources->PreloadSpriteSource("Bad");
  const std::string before = testing::internal::GetCapturedStderr();
  testing::internal::CaptureStderr();
  harness.Step();  // the update step finishes it
  const std::string after = testing::internal::GetCapturedStderr();
  EXPECT_EQ(before.find("Missing.png"), std::string::npos) << before;
  EXPECT_NE(
      after.find("shared resources ./Data/Resources/SharedResources.json: sprite source 'Bad': picture"),
      std::string::npos)
      << after;
  auto bad = resources->GetSpriteSource("Bad");
  ASSERT_NE(bad, nullptr);
  EXPECT_FALSE(bad->HasTexture());
  EXPECT_LT(bad->LoadResult, 0);
}

// The game's own scenes, in a window: each change's swap releases the pictures of the scene left,
// and a scene whose pictures come back draws exactly as before.
class SceneResources : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
    dir.CopyFromRepo("Data");
    harness = std::make_unique<Testing::EngineHarness>(/*headless=*/false);
    harness->Init();
    manager = harness->Get<GameObjectManager>();
    resources = harness->Get<ResourceManager>();
  }
  void TearDown() override { harness.reset(); }

  void GoTo(const std::string& scene) {
    manager->Flow.ChangeScene(scene);
    for (int step = 0; step < 3000 && (manager->CurrentScene != scene || manager->Flow.TransitionActive);
         ++step) {
      harness->Step();
      // The start-up sequence may take over: ask again.
      if (!manager->Flow.TransitionActive && manager->CurrentScene != scene) manager->Flow.ChangeScene(scene);
    }
    ASSERT_EQ(manager->CurrentScene, scene);
  }
  // Names the level's file gives its objects that neither the menu's file nor any loaded list uses.
  std::vector<std::string> LevelOnlyNames() const {
    const auto menu = resources->NamesInSceneFile("./Data/MainMenu.json");
    const auto inUse = resources->NamesInUse();
    std::vector<std::string> names;
    for (const std::string& name : resources->NamesInSceneFile("./Data/Level_1.json"))
      if (!menu.count(name) && !inUse.count(name) && !name.empty()) names.push_back(name);
    return names;
  }

  Testing::ScopedWorkDir dir;
  std::unique_ptr<Testing::EngineHarness> harness;
  GameObjectManager* manager = nullptr;
  ResourceManager* resources = nullptr;
};

TEST_F(SceneResources, ThePicturesOfASceneLeftAreReleasedAndComeBackDrawingTheSame) {
  GoTo("MainMenu");
  GoTo("Level_1");
  harness->Step(40);
  harness->Draw();
  const Testing::Image first = Testing::CapturePresentedFrame();
  const std::size_t levelBytes = resources->PictureBytesHeld();
  // Every picture the level's objects name is there (through their archetypes too).
  const auto levelNames = resources->NamesInSceneFile("./Data/Level_1.json");
  EXPECT_GT(levelNames.size(), 15u);
  for (const std::string& name : {"Meadow_Sky", "Meadow_Trees", "Meadow_Ground_800", "Cat", "Toy_Bell"}) {
    EXPECT_TRUE(levelNames.count(name)) << name;
    EXPECT_TRUE(resources->HasPicture(name)) << name;
  }

  GoTo("MainMenu");
  const std::vector<std::string> left = LevelOnlyNames();
  EXPECT_GT(left.size(), 12u);
  std::size_t stillHeld = 0;
  for (const std::string& name : left) stillHeld += resources->HasPicture(name) ? 1 : 0;
  EXPECT_EQ(stillHeld, 0u);
  EXPECT_TRUE(resources->HasPicture("MainMenuBackground"));
  // The start-up preload of the win celebration stays.
  EXPECT_TRUE(resources->HasPicture("WinEffect"));
  EXPECT_LT(resources->PictureBytesHeld() + 20'000'000u, levelBytes);

  GoTo("Level_1");
  harness->Step(40);
  harness->Draw();
  const Testing::Image second = Testing::CapturePresentedFrame();
  Testing::SaveScreenshot(second, "SceneResources.Level1Again");
  EXPECT_EQ(resources->PictureBytesHeld(), levelBytes);
  ASSERT_EQ(first.Rgba.size(), second.Rgba.size());
  size_t differing = 0;
  for (size_t at = 0; at < first.Rgba.size(); ++at)
    if (first.Rgba[at] != second.Rgba[at]) ++differing;
  EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace Nimb
