/*
 * Builds the scene for rendering tests that check real pixels: it writes small PNG sheets and the
 * resource list, runs a windowed engine in a private folder, and reads the presented frame back.
 * SetUp creates the folder and the harness but leaves Init to the derived test, which can write
 * its pictures first. Frame() steps the engine and then calls DrawPass(), which draws the
 * fixture's objects between the engine's own draw phases. At() looks up a colour by world point
 * through ToPixel().
 */
#include "DrawingFixture.h"

#include <stb_image_write.h>

#include <cstdlib>

#include "rendering/Camera.h"
#include "objects/Transform.h"
#include "rendering/Graphics.h"
#include "rendering/Sprite.h"

namespace Nimb::Testing {

// The position matters: tests expect sheet frame n to show entry n, and the ten-frame digit sheet
// uses every entry.
const std::vector<Colour> FrameColours = {
    {255, 0, 0},   {0, 255, 0},     {0, 0, 255},   {255, 255, 0}, {255, 0, 255},
    {0, 255, 255}, {255, 255, 255}, {255, 128, 0}, {128, 0, 255}, {0, 0, 0},
};

void WritePicture(const std::string& path, int width, int height,
                  const std::function<Colour(int, int)>& colourAt) {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Colour c = colourAt(x, y);
      const size_t at = (static_cast<size_t>(y) * width + x) * 4;
      pixels[at] = static_cast<std::uint8_t>(c.R);
      pixels[at + 1] = static_cast<std::uint8_t>(c.G);
      pixels[at + 2] = static_cast<std::uint8_t>(c.B);
      pixels[at + 3] = 255;
    }
  // stbi_write_png returns 0 on failure. The assertion leaves only this function, so the caller
  // still runs on.
  ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4), 0) << path;
}

void WriteSheet(const std::string& path, int cols, int rows, int frameSize,
                const std::vector<Colour>& frameColours) {
  WritePicture(path, cols * frameSize, rows * frameSize, [&](int x, int y) {
    // Frames count row by row from the top left: with 4 columns of 16-pixel frames, pixel (20, 17)
    // is in column 1, row 1, so frame 5.
    const size_t frame = static_cast<size_t>((y / frameSize) * cols + x / frameSize);
    return frame < frameColours.size() ? frameColours[frame] : Colour{};
  });
}

void DrawingTest::SetUp() {
  // The skip returns from this function only, so a derived SetUp must check IsSkipped() before it
  // touches dir or harness.
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  dir = std::make_unique<ScopedWorkDir>();
  harness = std::make_unique<EngineHarness>(/*headless=*/false);
}

void DrawingTest::TearDown() {
  // The objects go while the engine still exists, and the folder goes last.
  objects.clear();
  harness.reset();
  dir.reset();
}

void DrawingTest::WriteSharedResources(const std::vector<std::pair<std::string, std::string>>& entries) {
  // Both strings are pasted in unescaped, so the second must be a complete JSON value.
  std::string text = "{\n  \"SharedResources\": {\n";
  for (size_t i = 0; i < entries.size(); ++i)
    text +=
        "    \"" + entries[i].first + "\": " + entries[i].second + (i + 1 < entries.size() ? ",\n" : "\n");
  text += "  }\n}\n";
  dir->WriteFile("Data/Resources/SharedResources.json", text);
}

GameObject& DrawingTest::AddObject(const std::string& name, Vec2 translation, Vec2 scale,
                                   const std::string& source) {
  auto object = std::make_unique<GameObject>();
  object->SetName(name);
  auto* transform = new Transform();
  transform->Translation = translation;
  transform->Scale = scale;
  object->AddComponent(transform);
  auto* sprite = new Sprite();
  sprite->SetSpriteSource(source);
  object->AddComponent(sprite);
  // The list holds pointers, so returned references survive its growth; its order is the drawing
  // order, later objects on top.
  objects.push_back(std::move(object));
  return *objects.back();
}

Image DrawingTest::Frame() {
  // The tests place the camera themselves; the camera follow puts it back at (0, 0) in a scene
  // without a player, before the view is built: it is put back and the view built again.
  Camera& camera = *harness->GetEngine().Get<Camera>();
  const Vec2 placed = camera.Position;
  harness->Step();
  camera.Position = placed;
  camera.Update(StepDt);
  return DrawPass();
}

Image DrawingTest::DrawPass() {
  Engine& engine = harness->GetEngine();
  Graphics& graphics = *engine.Get<Graphics>();
  // The engine's draw pass, with the fixture's objects drawn over the scenes.
  engine.RunPhase(DrawPhase::Clear);
  engine.RunPhase(DrawPhase::Scenes);
  for (auto& object : objects) object->Draw(graphics);
  if (ExtraDraw) ExtraDraw(graphics);
  engine.RunPhase(DrawPhase::EditorOverlay);
  engine.RunPhase(DrawPhase::Present);
  return CapturePresentedFrame();
}

void DrawingTest::ToPixel(Vec2 world, int& x, int& y) const {
  // Worked out from the locked camera's numbers, not from its matrix: the view spans
  // 500 × 5 / (16/9) = 1406.25 world units either side horizontally, 843.75 vertically.
  const Vec2 centre = harness->GetEngine().Get<Camera>()->Position;
  const double ndcX = (world.x - centre.x) / 1406.25;
  const double ndcY = (world.y - centre.y) / 843.75;
  // With the camera at (0, 0), world (703.125, 421.875) is 0.5 on both axes and lands on pixel
  // (1440, 270) of 1920 × 1080. Image rows run downwards, hence the flipped y. A point on the
  // right or bottom edge gives an index one past the last pixel.
  x = static_cast<int>((ndcX + 1.0) * 0.5 * Graphics::BackBufferWidth);
  y = static_cast<int>((1.0 - ndcY) * 0.5 * Graphics::BackBufferHeight);
}

Colour DrawingTest::At(const Image& image, Vec2 world) const {
  int x = 0, y = 0;
  ToPixel(world, x, y);
  return image.At(x, y);
}

}  // namespace Nimb::Testing
