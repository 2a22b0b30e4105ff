#include "rendering/ResourceManager.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/GpuTextureLoader.h"
#include "platform/JsonFile.h"
#include "rendering/Graphics.h"
#include "rendering/SpriteDrawData.h"
#include "rendering/SpriteSource.h"
#include "flow/GameFlow.h"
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

// A source the editor adds is in the file at the next start, even under a name the game had
// asked for and not found; the file keeps every other member as it was (values compared as
// read), and a name that has a source, in the file or in the cache, is refused.
TEST_F(Resources, AnAddedSourceIsSavedIntoTheFileBesideEverythingElse) {
  const std::string original = R"({"SharedResources": {
      "Cat": {"SourceName": "Cat", "Cols": 4, "Rows": 2, "Texture": "./Assets/Art/none.png", "Note": [1, 0.5, null]},
      "Alias": {"SourceName": "RealName", "Cols": 3}},
    "Comment": "kept"})";
  dir.WriteFile(SharedFile, original);
  testing::internal::CaptureStderr();
  EXPECT_EQ(resources->GetSpriteSource("MyCat"), nullptr);
  testing::internal::GetCapturedStderr();
  auto mine = std::make_shared<SpriteSource>();
  mine->SourceName = "MyCat";
  mine->Cols = 2;
  mine->Rows = 3;
  mine->Texture = "./Assets/Art/MyCat.png";
  std::string whyNot;
  ASSERT_TRUE(resources->SaveSpriteSource(mine, whyNot)) << whyNot;
  EXPECT_EQ(resources->GetSpriteSource("MyCat"), mine);

  rapidjson::Document before, after;
  ASSERT_TRUE(ParseJsonText(original, before, whyNot));
  ASSERT_TRUE(LoadJsonFile(SharedFile, after, whyNot)) << whyNot;
  rapidjson::Value& table = after["SharedResources"];
  ASSERT_TRUE(table.HasMember("MyCat"));
  table.RemoveMember("MyCat");
  EXPECT_TRUE(after == before);

  ResourceManager nextStart;
  const auto read = nextStart.GetSpriteSource("MyCat");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Cols, 2);
  EXPECT_EQ(read->Rows, 3);
  EXPECT_EQ(read->Texture, "./Assets/Art/MyCat.png");

  const std::string saved = Testing::ReadFileText(SharedFile);
  for (const char* taken : {"MyCat", "Cat"}) {
    auto other = std::make_shared<SpriteSource>();
    other->SourceName = taken;
    EXPECT_FALSE(resources->SaveSpriteSource(other, whyNot));
    EXPECT_EQ(whyNot, std::string("a sprite source named '") + taken + "' exists already");
  }
  EXPECT_EQ(Testing::ReadFileText(SharedFile), saved);

  // A file that cannot be read as a table is left as it is; a missing one is made.
  for (const char* broken : {"{\"SharedResources\": {", "[1, 2]"}) {
    dir.WriteFile(SharedFile, broken);
    auto other = std::make_shared<SpriteSource>();
    other->SourceName = "Other";
    EXPECT_FALSE(resources->SaveSpriteSource(other, whyNot));
    EXPECT_NE(whyNot.find("it was not changed"), std::string::npos) << whyNot;
    EXPECT_EQ(Testing::ReadFileText(SharedFile), broken);
  }
  std::filesystem::remove(SharedFile);
  auto first = std::make_shared<SpriteSource>();
  first->SourceName = "First";
  ASSERT_TRUE(resources->SaveSpriteSource(first, whyNot)) << whyNot;
  ASSERT_TRUE(LoadJsonFile(SharedFile, after, whyNot)) << whyNot;
  EXPECT_TRUE(after["SharedResources"].HasMember("First"));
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

// A PNG of that header with `rows` (each a filter byte and the pixels) as its image data, stored
// uncompressed; the decoder checks no checksum, so those are left 0. Without rows, only the header.
std::string Png(std::uint32_t width, std::uint32_t height, int depth, int colour,
                const std::string& rows = "") {
  const auto be32 = [](std::size_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  const auto chunk = [&](const char* kind, const std::string& data) {
    return be32(data.size()) + kind + data + be32(0);
  };
  const std::string header = be32(width) + be32(height) + static_cast<char>(depth) +
                             static_cast<char>(colour) + std::string(3, '\0');
  std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header);
  if (!rows.empty()) {
    const std::size_t n = rows.size(), inverse = ~n & 0xFFFF;  // one stored block: below 64 KiB
    png += chunk("IDAT", std::string("\x78\x01\x01", 3) + static_cast<char>(n) + static_cast<char>(n >> 8) +
                             static_cast<char>(inverse) + static_cast<char>(inverse >> 8) + rows + be32(0));
  }
  return png + chunk("IEND", "");
}

// What a picture takes decoded is checked from its header, before decoding: a 16-bit one counts
// twice (a 522 KB file of 8192 x 8192 such pixels took 1.15 GB), and every picture four channels.
// A 16-bit picture under the limit is decoded to 8 bits a channel.
TEST(PictureLoader, BoundsWhatAPictureTakesDecodedAndNarrowsSixteenBitOnes) {
  Testing::ScopedWorkDir dir;
  const struct {
    const char* File;
    std::string Bytes;
    const char* Reason;
  } refused[] = {
      {"rgba16.png", Png(8192, 8192, 16, 6), "8192 x 8192 pixels of 16 bits a channel take 512 MiB"},
      {"rgba8.png", Png(8192, 8192, 8, 6), "8192 x 8192 pixels of 8 bits a channel take 256 MiB"},
      {"grey8.png", Png(4097, 4096, 8, 0), "4097 x 4096 pixels of 8 bits a channel take 65 MiB"},
      {"grey16.png", Png(4096, 2049, 16, 0), "4096 x 2049 pixels of 16 bits a channel take 65 MiB"},
  };
  DecodedPicture picture;
  std::string reason;
  for (const auto& c : refused) {
    SCOPED_TRACE(c.File);
    dir.WriteFile(c.File, c.Bytes);
    EXPECT_FALSE(DecodePictureFile(c.File, SpriteSource::MaxPictureSize, picture, reason));
    EXPECT_EQ(reason, std::string(c.File) + ": " + c.Reason +
                          " decoded, more than the 64 MiB a picture may take; not loaded");
    EXPECT_EQ(picture.Rgba, nullptr);
  }
  // Two grey pixels of 16 bits, 0xFFFF and 0x8000.
  dir.WriteFile("deep.png", Png(2, 1, 16, 0, std::string("\0\xFF\xFF\x80\0", 5)));
  ASSERT_TRUE(DecodePictureFile("deep.png", SpriteSource::MaxPictureSize, picture, reason)) << reason;
  ASSERT_EQ(picture.Width, 2);
  ASSERT_EQ(picture.Height, 1);
  const std::vector<int> rgba(picture.Rgba.get(), picture.Rgba.get() + 8);
  EXPECT_EQ(rgba, (std::vector<int>{255, 255, 255, 255, 128, 128, 128, 255}));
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
    flow = harness->Get<GameFlow>();
    resources = harness->Get<ResourceManager>();
  }
  void TearDown() override { harness.reset(); }

  void GoTo(const std::string& scene) {
    flow->ChangeScene(scene);
    for (int step = 0; step < 3000 && (manager->CurrentScene != scene || flow->TransitionActive); ++step) {
      harness->Step();
      // The start-up sequence may take over: ask again.
      if (!flow->TransitionActive && manager->CurrentScene != scene) flow->ChangeScene(scene);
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
  GameFlow* flow = nullptr;
  ResourceManager* resources = nullptr;
};

TEST_F(SceneResources, ThePicturesOfASceneLeftAreReleasedAndComeBackDrawingTheSame) {
  GoTo("MainMenu");
  // The cat's idle pose is drawn by rand(): both visits start from the same seed.
  std::srand(1);
  GoTo("Level_1");
  harness->Step(40);
  harness->Draw();
  const Testing::Image first = Testing::CapturePresentedFrame();
  const std::size_t levelBytes = resources->PictureBytesHeld();
  // Every picture the level's objects name is there (through their archetypes too).
  const auto levelNames = resources->NamesInSceneFile("./Data/Level_1.json");
  EXPECT_GT(levelNames.size(), 15u);
  for (const char* name : {"Meadow_Sky", "Meadow_Trees", "Meadow_Ground_800", "Cat", "Toy_Bell"}) {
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
  // The win celebration's picture is decoded only when the fireworks show.
  EXPECT_FALSE(resources->HasPicture("WinEffect"));
  EXPECT_LT(resources->PictureBytesHeld() + 20'000'000u, levelBytes);

  std::srand(1);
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
