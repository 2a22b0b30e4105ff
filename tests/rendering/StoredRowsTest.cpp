// A sheet of one row of frames keeps only the rows of its picture that show, and is drawn as the
// whole picture would be: read back on the test display.
#include "rendering/StoredRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "rendering/Camera.h"
#include "rendering/ResourceManager.h"
#include "rendering/Sprite.h"
#include "rendering/SpriteSource.h"

namespace Nimb {
namespace {

using Testing::Image;

// A picture `height` rows tall: clear rows above `top` and from `bottom` on (their colours
// differ, as a painter leaves them), and between them see-through, half-transparent and opaque
// pixels in patterns a shifted sample would show.
Image Picture(int width, int height, int top, int bottom) {
  Image picture{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int alpha = 0;
      if (y >= top && y < bottom) {
        const int row = y - top;
        alpha = row < 2 ? 90 : (x + row) % 7 == 0 ? 0 : row % 5 == 1 ? 160 : 255;
      }
      for (int channel : {(x * 37 + y * 11) % 256, (y * 23) % 256, (x * y * 5) % 256, alpha})
        picture.Rgba.push_back(static_cast<std::uint8_t>(channel));
    }
  return picture;
}

// The same picture twice, one above the other: frame 0 of this two-row sheet is drawn from the
// whole picture and reads, at its edges, what the one-row picture reads when sampling wraps.
Image Twice(const Image& picture) {
  Image twice{picture.Width, picture.Height * 2, picture.Rgba};
  twice.Rgba.insert(twice.Rgba.end(), picture.Rgba.begin(), picture.Rgba.end());
  return twice;
}

size_t DifferingBytes(const Image& a, const Image& b) {
  size_t differing = 0;
  for (size_t at = 0; at < a.Rgba.size() && at < b.Rgba.size(); ++at)
    if (a.Rgba[at] != b.Rgba[at]) ++differing;
  return differing;
}

class StoredRowsDrawing : public Testing::DrawingTest {
 protected:
  Camera& TheCamera() { return *harness->Get<Camera>(); }
};

TEST_F(StoredRowsDrawing, ACutSheetShowsExactlyWhatItsWholePictureShows) {
  struct Kind {
    std::string name;
    int width, height, top, bottom, cols;
    std::uint32_t keptRows;  // the clear rows on a cut side, but one, are not stored
  };
  const Kind kinds[] = {
      {"Drop", 48, 64, 20, 45, 1, 64 - 19 - 18},  // clear rows at both ends
      {"Hill", 40, 50, 30, 50, 1, 50 - 29},       // an opaque bottom: cut at the top only
      {"Strip", 64, 40, 9, 31, 4, 40 - 8 - 8},    // four frames in a row
      {"Thin", 24, 30, 4, 26, 1, 30},             // too few clear rows to cut: kept whole
  };
  std::vector<std::pair<std::string, std::string>> entries;
  for (const Kind& kind : kinds) {
    const Image picture = Picture(kind.width, kind.height, kind.top, kind.bottom);
    ASSERT_TRUE(picture.WritePng(dir->Path() + "/Data/" + kind.name + ".png"));
    ASSERT_TRUE(Twice(picture).WritePng(dir->Path() + "/Data/" + kind.name + "Twice.png"));
    const std::string cols = std::to_string(kind.cols);
    entries.push_back({kind.name, R"({"SourceName": ")" + kind.name + R"(", "Cols": )" + cols +
                                      R"(, "Texture": "./Data/)" + kind.name + R"(.png"})"});
    entries.push_back({kind.name + "Twice", R"({"SourceName": ")" + kind.name + R"(Twice", "Cols": )" + cols +
                                                R"(, "Rows": 2, "Texture": "./Data/)" + kind.name +
                                                R"(Twice.png"})"});
  }
  WriteSharedResources(entries);
  harness->Init();

  struct Placed {
    std::string kind;
    Vec2 at, scale;
    float alpha = 1.0f;
    float parallax = 1.0f;
    std::uint32_t frame = 0;
  };
  // Magnified and minified, over the view's edges, scrolled with the camera, half-transparent,
  // overlapping, and the hill's top edge above the view (where the game's backgrounds have it).
  const Placed placed[] = {
      {"Drop", {-600.0f, 150.0f}, {700.0f, 900.0f}},
      {"Drop", {300.0f, 780.0f}, {500.0f, 400.0f}},
      {"Drop", {-1250.0f, -500.0f}, {30.0f, 41.0f}},
      {"Drop", {800.0f, -200.0f}, {640.0f, 820.0f}, 0.6f},
      {"Hill", {0.0f, 300.0f}, {2900.0f, 2600.0f}, 1.0f, 0.4f},
      {"Hill", {-900.0f, -650.0f}, {800.0f, 1000.0f}},
      {"Strip", {700.0f, 300.0f}, {300.0f, 750.0f}, 1.0f, 1.0f, 2},
      {"Strip", {-300.0f, -300.0f}, {420.0f, 1050.0f}, 1.0f, 1.0f, 3},
      {"Thin", {1100.0f, -600.0f}, {240.0f, 300.0f}},
  };
  TheCamera().Position = {31.7f, -9.3f};
  for (const Placed& one : placed) {
    GameObject& object = AddObject(one.kind, one.at, one.scale, one.kind);
    object.ParallaxStrength = one.parallax;
    auto* sprite = object.GetComponentAs<Sprite>();
    sprite->SetAlpha(one.alpha);
    sprite->FrameIndex = one.frame;
  }
  Frame();  // the sources load in the first step
  const Image cut = DrawPass();

  ResourceManager& resources = *harness->GetEngine().Get<ResourceManager>();
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::shared_ptr<SpriteSource> source = resources.GetSpriteSource(kind.name);
    ASSERT_TRUE(source && source->HasTexture());
    EXPECT_EQ(source->TextureDesc.Height, kind.keptRows);
    EXPECT_EQ(resources.GetSpriteSource(kind.name + "Twice")->TextureDesc.Height,
              static_cast<std::uint32_t>(kind.height * 2));
  }

  for (auto& object : objects) {
    auto* sprite = object->GetComponentAs<Sprite>();
    sprite->SetSpriteSource(sprite->SpriteSource + "Twice");
  }
  const Image whole = DrawPass();
  Testing::SaveScreenshot(cut, "StoredRows.Cut");
  ASSERT_EQ(cut.Rgba.size(), whole.Rgba.size());
  EXPECT_EQ(DifferingBytes(cut, whole), 0u);
  // The pictures are there: the frame is not the one drawn without them.
  for (auto& object : objects) object->GetComponentAs<Sprite>()->SetAlpha(0.0f);
  EXPECT_GT(DifferingBytes(cut, DrawPass()), cut.Rgba.size() / 10);
}

}  // namespace
}  // namespace Nimb
