// Sprite logic without a window: what it reads, writes and copies, and the draw records it makes.
#include "rendering/Sprite.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <utility>
#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "rendering/Camera.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Graphics.h"
#include "rendering/ShaderConstants.h"
#include "rendering/SpriteSource.h"
#include "engine/JsonWriter.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

TEST(Sprite, ReadsItsKeysAndIgnoresANegativeFrame) {
  Testing::EngineHarness harness;
  Sprite sprite;
  sprite.FrameIndex = 4;
  rapidjson::Document json;
  json.Parse(R"({"SpriteSource": "Cat", "FrameIndex": -1, "Alpha": 1.5, "Text": "07"})");
  sprite.Read(json);
  EXPECT_EQ(sprite.SpriteSource, "Cat");
  EXPECT_EQ(sprite.FrameIndex, 4u);
  EXPECT_EQ(sprite.Alpha, 1.5f);  // not range-checked
  EXPECT_EQ(sprite.Text, "07");
  json.Parse(R"({"FrameIndex": 12})");
  sprite.Read(json);
  EXPECT_EQ(sprite.FrameIndex, 12u);
  EXPECT_EQ(sprite.SpriteSource, "Cat");
}

TEST(Sprite, ClonesSourceTextAndAlphaButNotTheFrame) {
  Testing::EngineHarness harness;
  Sprite sprite;
  sprite.SetSpriteSource("Cat");
  sprite.SetText("3");
  sprite.SetAlpha(0.5f);
  sprite.FrameIndex = 9;
  std::unique_ptr<Sprite> copy(static_cast<Sprite*>(sprite.Clone()));
  EXPECT_EQ(copy->SpriteSource, "Cat");
  EXPECT_EQ(copy->Text, "3");
  EXPECT_EQ(copy->Alpha, 0.5f);
  EXPECT_EQ(copy->FrameIndex, 0u);
  EXPECT_EQ(copy->Owner, nullptr);
  EXPECT_EQ(copy->CameraSystem, harness.Get<Camera>());
}

TEST(Sprite, SavesAHiddenCollectibleAsVisible) {
  Testing::EngineHarness harness;
  struct Case {
    const char* owner;
    float saved;
  };
  for (const Case c : {Case{"Collectible", 1.0f}, Case{"Collectible_2", 0.0f}}) {
    GameObject object;
    object.SetName(c.owner);
    auto* sprite = new Sprite();
    object.AddComponent(sprite);
    sprite->SetAlpha(0.0f);
    sprite->SetSpriteSource("Fish");
    sprite->FrameIndex = 2;
    JsonWriter writer;
    writer.StartObject();
    sprite->Write(writer);
    writer.EndObject();
    rapidjson::Document written;
    written.Parse(writer.Text().c_str());
    ASSERT_TRUE(written.HasMember("Sprite")) << writer.Text();
    const auto& saved = written["Sprite"];
    EXPECT_EQ(saved["Alpha"].GetFloat(), c.saved) << c.owner;
    EXPECT_EQ(saved["FrameIndex"].GetInt(), 2);
    EXPECT_STREQ(saved["SpriteSource"].GetString(), "Fish");
    EXPECT_STREQ(saved["Text"].GetString(), "");
  }
}

TEST(Sprite, ChoosesTheSheetFrameByColumnAndRow) {
  SpriteSource source;
  source.Cols = 4;
  source.Rows = 2;
  SpriteDrawData record;
  record.frameIndex = 5;
  source.ApplyFrame(record);
  EXPECT_FLOAT_EQ(record.textureMatrix(0, 0), 0.25f);
  EXPECT_FLOAT_EQ(record.textureMatrix(1, 1), 0.5f);
  EXPECT_FLOAT_EQ(record.textureMatrix(3, 0), 0.25f);  // column 1
  EXPECT_FLOAT_EQ(record.textureMatrix(3, 1), 0.5f);   // row 1
  EXPECT_EQ(record.textureDesc, &source.TextureDesc);
  record.frameIndex = 13;  // past the last row: v beyond 1, folded back by the sampler
  source.ApplyFrame(record);
  EXPECT_FLOAT_EQ(record.textureMatrix(3, 0), 0.25f);
  EXPECT_FLOAT_EQ(record.textureMatrix(3, 1), 1.5f);
}

// Characters a font sheet has had from the start keep their frames; the punctuation comes from the
// sheet's sixth row through its character map (the colon and question mark included, whose old
// cells stay where they were), a space from an empty cell there.
TEST(Sprite, TextModeMapsEachCharacterToItsSheetFrame) {
  const std::pair<char, std::uint32_t> cases[] = {
      {'0', 0},  {'9', 9},  {';', 11},
      {'<', 12}, {'>', 14}, {'@', 16},
      {'A', 17}, {'Z', 42}, {'_', 47},
      {'a', 49}, {'z', 74}, {'~', 78},
      {'.', 80}, {',', 81}, {'\'', 82},
      {'-', 83}, {'!', 84}, {' ', 85},
      {':', 86}, {'?', 87}, {'#', static_cast<std::uint32_t>(-13)}};
  for (const auto& [c, frame] : cases) EXPECT_EQ(Sprite::TextFrame(c), frame) << c;
}

// The character map and the shipped font sheets agree: the cell of every character the game's texts
// can use holds a glyph, a space's cell is empty, and the first rows' old colon and question mark
// are still there for frames shown by number.
TEST(Sprite, EveryShippedFontSheetHasAGlyphInTheCellOfEachMappedCharacter) {
  constexpr int Cols = 16, Rows = 6;
  const std::string letters = "0123456789:?.,'-!ABCZabcz";
  for (const char* sheet : {"FontSmall", "FontMedium", "FontMediumGold", "FontLarge"}) {
    const std::string path = std::string("Assets/Art/Menus/") + sheet + ".png";
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << path;
    ASSERT_EQ(width * Rows, height * Cols) << path;
    const int cell = width / Cols;
    // The opaque texels of a frame's cell.
    const auto ink = [&](std::uint32_t frame) {
      int count = 0;
      const int left = static_cast<int>(frame % Cols) * cell, top = static_cast<int>(frame / Cols) * cell;
      for (int y = top; y < top + cell; ++y)
        for (int x = left; x < left + cell; ++x) count += pixels[(y * width + x) * 4 + 3] > 128;
      return count;
    };
    for (char c : letters) EXPECT_GT(ink(Sprite::TextFrame(c)), 0) << sheet << ": '" << c << "'";
    EXPECT_EQ(ink(Sprite::TextFrame(' ')), 0) << sheet;
    for (std::uint32_t old : {10u, 15u}) EXPECT_GT(ink(old), 0) << sheet << ": frame " << old;
    stbi_image_free(pixels);
  }
}

TEST(Sprite, ScrollsParallaxByCameraTimesStrengthModuloOneSheet) {
  struct Case {
    float cameraX, strength, offset;
  };
  const Case cases[] = {
      {4000, 0.5f, 0.2f}, {24000, 0.5f, 0.2f}, {0, 0.5f, 0.0f}, {-4000, 0.5f, -0.2f}, {1000, 0.25f, 0.025f}};
  for (const Case& c : cases)
    EXPECT_NEAR(Sprite::ParallaxOffset(c.cameraX, c.strength), c.offset, 1e-6f)
        << c.cameraX << " " << c.strength;
}

TEST(Sprite, PlacesTheOutlineOfABoxCollider) {
  const Mat4 outline = Sprite::OutlineMatrix({30.0f, 20.0f}, {5.0f, -5.0f}, {100.0f, 200.0f});
  EXPECT_EQ(outline(0, 0), 60.0f);
  EXPECT_EQ(outline(1, 1), 40.0f);
  EXPECT_EQ(outline(0, 3), 105.0f);  // column-vector form: translation in column 3
  EXPECT_EQ(outline(1, 3), 195.0f);
}

// Without a window the records and constants are still made as a drawing run makes them.
class HeadlessSprite : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteFile(
        "Data/Resources/SharedResources.json",
        R"({"SharedResources": {"Digits": {"SourceName": "Digits", "Cols": 10, "Texture": "x.png"}}})");
    harness.Init();
    object.SetName("Counter");
    transform = new Transform();
    transform->Translation = {100.0f, 50.0f};
    transform->Scale = {40.0f, 40.0f};
    object.AddComponent(transform);
    sprite = new Sprite();
    sprite->SetSpriteSource("Digits");
    object.AddComponent(sprite);
  }
  Testing::ScopedWorkDir dir;
  Testing::EngineHarness harness;
  GameObject object;
  Transform* transform = nullptr;
  Sprite* sprite = nullptr;
};

TEST_F(HeadlessSprite, TextMovesEachCharacterHalfTheWidthRight) {
  sprite->SetText("123");
  sprite->Draw(*harness.Get<Graphics>());
  // The last of three draws is half a width right of the second, a whole width right of the first.
  EXPECT_FLOAT_EQ(GetShaderConstants().ObjectMatrix(0, 3), 100.0f + 2 * 20.0f);
  EXPECT_EQ(sprite->DrawRecord().frameIndex, 3u);
  sprite->SetText("#");
  sprite->Draw(*harness.Get<Graphics>());
  EXPECT_EQ(sprite->DrawRecord().frameIndex, 4294967283u);  // below "0" and not on the sheet: far past it
}

TEST_F(HeadlessSprite, NormalModeShowsItsFrameAndAlpha) {
  sprite->FrameIndex = 12;
  sprite->SetAlpha(0.25f);
  object.Update(StepDt);  // the object's step gives its sprite the time step
  sprite->Draw(*harness.Get<Graphics>());
  const SpriteDrawData& record = sprite->DrawRecord();
  EXPECT_EQ(record.frameIndex, 12u);
  EXPECT_FLOAT_EQ(record.textureMatrix(3, 0), 0.2f);  // column 2 of 10
  EXPECT_FLOAT_EQ(record.textureMatrix(3, 1), 1.0f);  // row 1
  EXPECT_EQ(record.alpha, 0.25f);
  EXPECT_EQ(record.timeStep, StepDt);
  EXPECT_EQ(record.objectMatrix, transform->GetMatrix());
}

TEST_F(HeadlessSprite, AnUnknownSourceDrawsNothing) {
  sprite->SetSpriteSource("Nothing");
  GetShaderConstants().DrawParams[0] = 0.75f;
  sprite->SetAlpha(0.1f);
  sprite->Draw(*harness.Get<Graphics>());
  EXPECT_EQ(GetShaderConstants().DrawParams[0], 0.75f);  // no DrawSprite happened
}

}  // namespace
}  // namespace Nimb
