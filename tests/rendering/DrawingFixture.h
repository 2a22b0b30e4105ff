#pragma once
// A real window on the test display with the renderer, the camera and the editor host running,
// in a private working folder; objects drawn in the object manager's slot of each draw pass;
// the presented frame read back for checks.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "objects/GameObject.h"
#include "support/EngineHarness.h"
#include "support/Screenshot.h"

namespace Nimb {
class Graphics;
}

namespace Nimb::Testing {

// Writes a PNG of width × height pixels whose colour at (x, y) is colourAt(x, y), alpha 255.
void WritePicture(const std::string& path, int width, int height,
                  const std::function<Colour(int, int)>& colourAt);
// A sheet of cols × rows frames, each `frameSize` pixels square and filled with its own colour.
void WriteSheet(const std::string& path, int cols, int rows, int frameSize,
                const std::vector<Colour>& frameColours);

// Eight clearly different colours, for telling frames apart.
extern const std::vector<Colour> FrameColours;
inline constexpr Colour Teal{0, 128, 128};
inline constexpr int ColourTolerance = 3;

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes Data/Resources/SharedResources.json with these entries (member name → object text).
  void WriteSharedResources(const std::vector<std::pair<std::string, std::string>>& entries);
  // An object with a Transform and a Sprite, kept by the fixture and drawn in every Frame().
  GameObject& AddObject(const std::string& name, Vec2 translation, Vec2 scale, const std::string& source);
  // One update step and one draw pass with the objects drawn, then the presented frame.
  Image Frame();
  // The draw pass alone (as when no step was due), then the presented frame.
  Image DrawPass();
  // The back-buffer pixel of a world point, with the camera where the last step left it.
  void ToPixel(Vec2 world, int& x, int& y) const;
  // The colour at a world point in `image`.
  Colour At(const Image& image, Vec2 world) const;

  std::unique_ptr<ScopedWorkDir> dir;
  std::unique_ptr<EngineHarness> harness;
  std::vector<std::unique_ptr<GameObject>> objects;
  std::function<void(Graphics&)> ExtraDraw;  // drawn after the objects, when set
};

#define EXPECT_COLOUR_NEAR(actual, expected)                                                         \
  EXPECT_LE(::Nimb::Testing::ColourDistance((actual), (expected)), ::Nimb::Testing::ColourTolerance) \
      << "got (" << (actual).R << ", " << (actual).G << ", " << (actual).B << ")"

}  // namespace Nimb::Testing
