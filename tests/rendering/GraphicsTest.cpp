// What the player sees: frames drawn through the renderer on the test display, read back.
#include "rendering/Graphics.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "DrawingFixture.h"
#include "editor/LevelEditor.h"
#include "engine/Keyboard.h"
#include "engine/Window.h"
#include "rendering/Camera.h"
#include "objects/Transform.h"
#include "rendering/QuadMeshCache.h"
#include "rendering/ResourceManager.h"
#include "rendering/ShaderConstants.h"
#include "rendering/Sprite.h"
#include "rendering/SpriteDrawData.h"
#include "rendering/SpriteSource.h"
#include "flow/GameFlow.h"
#include "scenes/GameObjectManager.h"
#include "support/ProgramRun.h"
#include "platform/GpuProgramCache.h"
#include "platform/PlatformSettings.h"
#include "scenes/HudState.h"

namespace Nimb {
namespace {

using Testing::Colour;
using Testing::FrameColours;
using Testing::Image;
using Testing::Teal;

// Bytes that differ between two pictures of the same size.
size_t DifferingBytes(const Image& a, const Image& b) {
  size_t differing = 0;
  for (size_t at = 0; at < a.Rgba.size() && at < b.Rgba.size(); ++at)
    if (a.Rgba[at] != b.Rgba[at]) ++differing;
  return differing;
}

class Drawing : public Testing::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    if (IsSkipped()) return;
    Testing::WriteSheet(dir->Path() + "/Data/Red.png", 1, 1, 8, {{255, 0, 0}});
    Testing::WriteSheet(dir->Path() + "/Data/Sheet4x2.png", 4, 2, 16, FrameColours);
    Testing::WriteSheet(dir->Path() + "/Data/Digits.png", 10, 1, 16, FrameColours);
    Testing::WritePicture(dir->Path() + "/Data/Bands.png", 100, 10,
                          [](int x, int) { return FrameColours[static_cast<size_t>(x / 10)]; });
    // A ledge: see-through rows, half-transparent ones, an opaque band of many colours, a fading
    // bottom.
    Image ledge{64, 40, {}};
    for (int y = 0; y < ledge.Height; ++y)
      for (int x = 0; x < ledge.Width; ++x) {
        const int alpha = y < 6 ? 0 : y < 9 ? 128 : y < 34 ? 255 : 255 - (y - 33) * 36;
        for (int channel : {x * 4, y * 6, (x * y * 7) % 256, alpha})
          ledge.Rgba.push_back(static_cast<std::uint8_t>(channel));
      }
    ledge.WritePng(dir->Path() + "/Data/Ledge.png");
    // A drip: see-through rows at both ends around an opaque band and half-transparent rows.
    Image drip{32, 30, {}};
    for (int y = 0; y < drip.Height; ++y)
      for (int x = 0; x < drip.Width; ++x) {
        const int alpha = y < 4 || y >= 26 ? 0 : y < 21 ? 255 : 120;
        for (int channel : {200 - x * 5, y * 8, 90, alpha})
          drip.Rgba.push_back(static_cast<std::uint8_t>(channel));
      }
    drip.WritePng(dir->Path() + "/Data/Drip.png");
    // Two frames stacked: a see-through one above an opaque one.
    Image halves{8, 16, {}};
    for (int y = 0; y < halves.Height; ++y)
      for (int x = 0; x < halves.Width; ++x)
        for (int channel : {30 * x, 12 * y, 250, y < 8 ? 0 : 255})
          halves.Rgba.push_back(static_cast<std::uint8_t>(channel));
    halves.WritePng(dir->Path() + "/Data/Halves.png");
    WriteSharedResources({
        {"Red", R"({"SourceName": "Red", "Texture": "./Data/Red.png"})"},
        {"Sheet", R"({"SourceName": "Sheet", "Cols": 4, "Rows": 2, "Texture": "./Data/Sheet4x2.png"})"},
        {"Digits", R"({"SourceName": "Digits", "Cols": 10, "Rows": 1, "Texture": "./Data/Digits.png"})"},
        {"Icons", R"({"SourceName": "Icons", "Cols": 10, "Rows": 1, "Texture": "./Data/Digits.png"})"},
        {"Bands", R"({"SourceName": "Bands", "Texture": "./Data/Bands.png"})"},
        {"Ledge", R"({"SourceName": "Ledge", "Texture": "./Data/Ledge.png"})"},
        {"Drip", R"({"SourceName": "Drip", "Texture": "./Data/Drip.png"})"},
        {"Halves", R"({"SourceName": "Halves", "Rows": 2, "Texture": "./Data/Halves.png"})"},
        {"Plain", R"({"SourceName": "Plain", "Cols": 2})"},
    });
    harness->Init();
  }

  Camera& TheCamera() { return *harness->Get<Camera>(); }
};

TEST_F(Drawing, ClearsToTealWhereNothingIsDrawn) {
  const Image frame = Frame();
  Testing::SaveScreenshot(frame, "Drawing.ClearsToTeal");
  ASSERT_EQ(frame.Width, 1920);
  ASSERT_EQ(frame.Height, 1080);
  for (auto [x, y] : {std::pair{0, 0}, {1919, 0}, {0, 1079}, {1919, 1079}, {960, 540}})
    EXPECT_COLOUR_NEAR(frame.At(x, y), Teal) << x << "," << y;
}

// The window's buffer is undefined after a present: a pass that follows no update step (the very
// first one among them) shows a cleared frame, and half-transparent sprites do not pile up. The
// first pass has no view yet (the identity, so the box covers the window) but its drawing state
// all the same: the clear binds it in every frame.
TEST_F(Drawing, ClearsEveryPresentedFrameAlsoWithoutAnUpdateStep) {
  AddObject("Box", {0.0f, 0.0f}, {200.0f, 200.0f}, "Red").GetComponentAs<Sprite>()->SetAlpha(0.5f);
  for (int pass = 0; pass < 2; ++pass) {
    const Image first = DrawPass();
    EXPECT_COLOUR_NEAR(first.At(10, 10), (Colour{128, 64, 64})) << "pass " << pass;
    EXPECT_COLOUR_NEAR(At(first, {0.0f, 0.0f}), (Colour{128, 64, 64})) << "pass " << pass;
  }
  Frame();
  for (int pass = 0; pass < 3; ++pass) {
    const Image frame = DrawPass();
    EXPECT_COLOUR_NEAR(frame.At(10, 10), Teal) << "pass " << pass;
    EXPECT_COLOUR_NEAR(At(frame, {0.0f, 0.0f}), (Colour{128, 64, 64})) << "pass " << pass;
  }
}

TEST_F(Drawing, DrawsATexturedQuadWhereTheCameraAndObjectMatricesPutIt) {
  TheCamera().Position = {300.0f, -40.0f};
  AddObject("Box", {700.0f, 200.0f}, {400.0f, 200.0f}, "Red");  // spans x 500..900, y 100..300
  const Image frame = Frame();
  Testing::SaveScreenshot(frame, "Drawing.TexturedQuad");
  const Colour red{255, 0, 0};
  // Just inside each edge, and just outside it.
  for (Vec2 inside : {Vec2{506, 200}, Vec2{894, 200}, Vec2{700, 106}, Vec2{700, 294}, Vec2{700, 200}})
    EXPECT_COLOUR_NEAR(At(frame, inside), red) << inside.x << "," << inside.y;
  for (Vec2 outside : {Vec2{494, 200}, Vec2{906, 200}, Vec2{700, 94}, Vec2{700, 306}})
    EXPECT_COLOUR_NEAR(At(frame, outside), Teal) << outside.x << "," << outside.y;
}

TEST_F(Drawing, BlendsByAlphaAndHidesAlphaZero) {
  struct Case {
    float alpha;
    Colour expected;
  };
  const Case cases[] = {{1.0f, {255, 0, 0}}, {0.5f, {128, 64, 64}}, {0.0f, Teal}};
  for (size_t i = 0; i < std::size(cases); ++i)
    AddObject("Box", {-600.0f + 600.0f * i, 0.0f}, {200.0f, 200.0f}, "Red")
        .GetComponentAs<Sprite>()
        ->SetAlpha(cases[i].alpha);
  const Image frame = Frame();
  Testing::SaveScreenshot(frame, "Drawing.Alpha");
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_COLOUR_NEAR(At(frame, {-600.0f + 600.0f * i, 0.0f}), cases[i].expected)
        << "alpha " << cases[i].alpha;
}

TEST_F(Drawing, ShowsTheChosenFrameOfASheet) {
  struct Case {
    std::uint32_t frame;
    size_t colour;
  };
  // Frame 5 of a 4 × 2 sheet is column 1, row 1; frame 9 lies past the last row and wraps to row 0.
  const Case cases[] = {{0, 0}, {5, 5}, {7, 7}, {9, 1}};
  for (size_t i = 0; i < std::size(cases); ++i)
    AddObject("Box", {-900.0f + 600.0f * i, 0.0f}, {300.0f, 300.0f}, "Sheet")
        .GetComponentAs<Sprite>()
        ->FrameIndex = cases[i].frame;
  const Image frame = Frame();
  Testing::SaveScreenshot(frame, "Drawing.SheetFrames");
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_COLOUR_NEAR(At(frame, {-900.0f + 600.0f * i, 0.0f}), FrameColours[cases[i].colour])
        << "frame " << cases[i].frame;
}

TEST_F(Drawing, DrawsTextOneFrameACharacterHalfAWidthApart) {
  AddObject("Counter", {0.0f, 0.0f}, {400.0f, 400.0f}, "Digits").GetComponentAs<Sprite>()->SetText("12");
  const Image frame = Frame();
  Testing::SaveScreenshot(frame, "Drawing.Text12");
  // "1" spans x -200..200, "2" is drawn over it from 0 to 400.
  EXPECT_COLOUR_NEAR(At(frame, {-100.0f, 0.0f}), FrameColours[1]);
  EXPECT_COLOUR_NEAR(At(frame, {100.0f, 0.0f}), FrameColours[2]);
  EXPECT_COLOUR_NEAR(At(frame, {350.0f, 0.0f}), FrameColours[2]);
  EXPECT_COLOUR_NEAR(At(frame, {-250.0f, 0.0f}), Teal);
  EXPECT_COLOUR_NEAR(At(frame, {450.0f, 0.0f}), Teal);
}

TEST_F(Drawing, DrawsTheCurrentCollectibleTotalAsATextOnTheTotalObject) {
  AddObject("CollectibleTotal", {0.0f, 0.0f}, {400.0f, 400.0f}, "Digits");
  auto* ui = harness->Get<HudState>();
  ui->MaxCollectibles = 3;
  Image frame = Frame();
  Testing::SaveScreenshot(frame, "Drawing.CollectibleTotal3");
  EXPECT_COLOUR_NEAR(At(frame, {0.0f, 0.0f}), FrameColours[3]);
  EXPECT_COLOUR_NEAR(At(frame, {250.0f, 0.0f}), Teal);  // one character only
  // A new total shows at the next draw, laid out as the text "12" is.
  ui->MaxCollectibles = 12;
  frame = Frame();
  EXPECT_COLOUR_NEAR(At(frame, {-100.0f, 0.0f}), FrameColours[1]);
  EXPECT_COLOUR_NEAR(At(frame, {350.0f, 0.0f}), FrameColours[2]);
}

TEST_F(Drawing, DrawsOneIconPerHealthPointAndAnEmptyOneForEachPointLost) {
  AddObject("HealthDisplay", {-600.0f, 0.0f}, {200.0f, 200.0f}, "Icons");
  auto* ui = harness->Get<HudState>();
  struct Case {
    std::int32_t health;
    std::int32_t full;
    int icons;
    int empty;  // frame 0 after the icons
  };
  for (const Case c : {Case{3, 0, 3, 0}, Case{0, 0, 0, 0}, Case{-2, 0, 0, 0}, Case{2, 4, 2, 2},
                       Case{0, 3, 0, 3}, Case{4, 4, 4, 0}, Case{-1, 2, 0, 2}}) {
    ui->ShownHealth = c.health;
    ui->ShownMaxHealth = c.full;
    const Image frame = Frame();
    if (c.health == 2 && c.full == 4) Testing::SaveScreenshot(frame, "Drawing.Health2Of4");
    for (int i = 0; i < 5; ++i) {
      const Colour expected = i < c.icons             ? FrameColours[static_cast<size_t>(i + 1)]
                              : i < c.icons + c.empty ? FrameColours[0]
                                                      : Teal;
      EXPECT_COLOUR_NEAR(At(frame, {-600.0f + 200.0f * i, 0.0f}), expected)
          << "health " << c.health << " of " << c.full << ", icon " << i;
    }
  }
}

TEST_F(Drawing, ScrollsParallaxPicturesWithTheCamera) {
  struct Case {
    float cameraX;
    float strength;
    size_t leftBand;   // band seen at u = 0.05 of the quad
    size_t rightBand;  // at u = 0.85
  };
  // Camera x × strength × 0.0001 sheet widths, modulo 1: 4000 and 24000 both shift by 0.2.
  const Case cases[] = {{4000, 0.5f, 2, 0}, {24000, 0.5f, 2, 0}, {0, 0.5f, 0, 8}, {4000, 1.0f, 0, 8}};
  GameObject& backdrop = AddObject("Backdrop", {0, 0}, {1000.0f, 200.0f}, "Bands");
  for (const Case& c : cases) {
    TheCamera().Position = {c.cameraX, 0.0f};
    backdrop.ParallaxStrength = c.strength;
    auto* transform = backdrop.GetComponentAs<Transform>();
    transform->Translation = {c.cameraX, 0.0f};
    transform->IsDirty = true;
    const Image frame = Frame();
    if (c.cameraX == 4000 && c.strength < 1) Testing::SaveScreenshot(frame, "Drawing.Parallax");
    EXPECT_COLOUR_NEAR(At(frame, {c.cameraX - 450.0f, 0.0f}), FrameColours[c.leftBand])
        << "camera " << c.cameraX << " strength " << c.strength;
    EXPECT_COLOUR_NEAR(At(frame, {c.cameraX + 350.0f, 0.0f}), FrameColours[c.rightBand])
        << "camera " << c.cameraX << " strength " << c.strength;
  }
}

TEST_F(Drawing, DrawsASourceWithoutPictureInTheQuadsVertexColours) {
  AddObject("Box", {0.0f, 0.0f}, {400.0f, 400.0f}, "Plain");
  const Image frame = Frame();
  Testing::SaveScreenshot(frame, "Drawing.GenericProgram");
  // Corners: red top right, black top left, green bottom left, yellow bottom right.
  EXPECT_LE(Testing::ColourDistance(At(frame, {195, 195}), {255, 0, 0}), 12);
  EXPECT_LE(Testing::ColourDistance(At(frame, {-195, 195}), {0, 0, 0}), 12);
  EXPECT_LE(Testing::ColourDistance(At(frame, {-195, -195}), {0, 255, 0}), 12);
  EXPECT_LE(Testing::ColourDistance(At(frame, {195, -195}), {255, 255, 0}), 12);
}

TEST_F(Drawing, DebugDrawOutlinesTheOutlineRectangle) {
  SpriteDrawData record;
  record.objectMatrix = Mat4::AffineRowVector({100.0f, 100.0f}, 0.0f, {0.0f, 0.0f}).Transposed();
  record.outlineMatrix = Sprite::OutlineMatrix({300.0f, 200.0f}, {50.0f, 0.0f}, {0.0f, 0.0f});  // x -250..350
  ExtraDraw = [&record](Graphics& graphics) {
    record.vertexBuffer = GetQuadMesh(UnitQuadMesh);
    graphics.DrawSprite(record);
  };
  // The line lies on one of the rows or columns around the edge.
  auto lineNear = [this](const Image& frame, Vec2 world, bool vertical) {
    int x = 0, y = 0;
    ToPixel(world, x, y);
    for (int d = -2; d <= 2; ++d)
      if (Testing::ColourDistance(frame.At(vertical ? x + d : x, vertical ? y : y + d), Teal) > 40)
        return true;
    return false;
  };
  const Image plain = Frame();
  EXPECT_FALSE(lineNear(plain, {350.0f, 0.0f}, true));

  harness->Get<Graphics>()->DebugDraw = true;
  const Image outlined = Frame();
  Testing::SaveScreenshot(outlined, "Drawing.DebugOutline");
  EXPECT_TRUE(lineNear(outlined, {350.0f, 0.0f}, true)) << "right edge";
  EXPECT_TRUE(lineNear(outlined, {-250.0f, 0.0f}, true)) << "left edge";
  EXPECT_TRUE(lineNear(outlined, {50.0f, 200.0f}, false)) << "top edge";
  EXPECT_TRUE(lineNear(outlined, {50.0f, -200.0f}, false)) << "bottom edge";
  EXPECT_COLOUR_NEAR(At(outlined, {200.0f, 120.0f}), Teal);  // the rectangle is not filled
}

TEST_F(Drawing, PresentsTheWholePictureScaledIntoASmallerWindow) {
  // The top-left quarter of the view, in red.
  AddObject("Quarter", {-703.125f, 421.875f}, {1406.25f, 843.75f}, "Red");
  Window& window = *harness->Get<Window>();
  window.EnterWindowed();
  glfwSetWindowSize(GetWindowHandle(), 960, 720);  // 4:3, so the 16:9 picture gets bars above and below
  Image shot;
  const Colour red{255, 0, 0}, black{0, 0, 0};
  // The window manager's and the X server's side of the resize take a few frames.
  for (int attempt = 0; attempt < 100; ++attempt) {
    Frame();
    shot = Testing::CaptureWindow(Testing::OwnGameWindow());
    if (Testing::ColourDistance(shot.At(240, 45), black) <= 3 &&
        Testing::ColourDistance(shot.At(240, 225), red) <= 3)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Testing::SaveScreenshot(shot, "Drawing.ScaledWindow");
  ASSERT_EQ(shot.Width, 960);
  ASSERT_EQ(shot.Height, 720);
  // 1920 × 1080 fits as 960 × 540 from row 90 to row 629.
  EXPECT_COLOUR_NEAR(shot.At(240, 45), black);
  EXPECT_COLOUR_NEAR(shot.At(240, 95), red);
  EXPECT_COLOUR_NEAR(shot.At(470, 355), red);
  EXPECT_COLOUR_NEAR(shot.At(490, 375), Teal);
  EXPECT_COLOUR_NEAR(shot.At(955, 625), Teal);
  EXPECT_COLOUR_NEAR(shot.At(480, 675), black);
  // The picture went straight into the window: what was presented is the 960 × 540 area.
  const Image presented = Testing::CapturePresentedFrame();
  ASSERT_EQ(presented.Width, 960);
  ASSERT_EQ(presented.Height, 540);
  EXPECT_COLOUR_NEAR(presented.At(240, 5), red);
  EXPECT_COLOUR_NEAR(presented.At(955, 535), Teal);
}

// Sprites that share a program, a texture and the camera go out as one draw; the picture is the
// one a draw per sprite gives, to the bit: the same order, the same blending.
TEST_F(Drawing, BatchedDrawsGiveExactlyThePictureOfOneDrawPerSprite) {
  // Overlapping half-transparent sprites of two pictures and of no picture, in runs and
  // interleaved; text; a parallax backdrop; then the camera moves and more sprites follow.
  AddObject("Backdrop", {0, 0}, {2400.0f, 1400.0f}, "Bands").ParallaxStrength = 0.5f;
  for (int i = 0; i < 24; ++i) {
    const char* source = i % 7 == 3 ? "Plain" : (i / 4) % 2 ? "Sheet" : "Red";
    GameObject& object = AddObject("Box", {-900.0f + 70.0f * i, 40.0f * (i % 5)}, {260.0f, 220.0f}, source);
    object.GetComponentAs<Sprite>()->SetAlpha(i % 3 == 0 ? 1.0f : 0.45f);
    object.GetComponentAs<Sprite>()->FrameIndex = static_cast<std::uint32_t>(i % 8);
    // Now and then one of the same picture wholly outside the view, inside a run: left out, it
    // neither ends the run nor shows.
    if (i % 5 == 2) AddObject("Away", {-900.0f + 70.0f * i, 3000.0f}, {260.0f, 220.0f}, source);
  }
  AddObject("Counter", {200.0f, -400.0f}, {150.0f, 150.0f}, "Digits")
      .GetComponentAs<Sprite>()
      ->SetText("4096");
  // A run longer than one draw carries, so that it is split.
  const int longRun = static_cast<int>(Graphics::SpritesPerDraw) * 2 + 44;
  for (int i = 0; i < longRun; ++i)
    AddObject("Dot", {-1300.0f + 45.0f * (i % 60), 600.0f - 15.0f * (i / 60)}, {60.0f, 60.0f}, "Sheet")
        .GetComponentAs<Sprite>()
        ->SetAlpha(0.3f + 0.1f * (i % 7));
  std::vector<SpriteDrawData> late(6);
  ExtraDraw = [&late](Graphics& graphics) {
    GetShaderConstants().CameraMatrix(0, 3) += 0.25f;  // the view moves a quarter to the right
    for (size_t i = 0; i < late.size(); ++i) {
      late[i].vertexBuffer = GetQuadMesh(UnitQuadMesh);
      late[i].objectMatrix =
          Mat4::AffineRowVector({300.0f, 300.0f}, 0.3f * i, {-500.0f + 180.0f * i, -200.0f}).Transposed();
      late[i].alpha = 0.6f;
      graphics.DrawSprite(late[i]);
    }
  };
  const size_t sprites = 1 + 24 + 4 + static_cast<size_t>(longRun) + late.size();
  Graphics& graphics = *harness->Get<Graphics>();
  struct Run {
    Image frame;
    std::uint64_t draws = 0;
  };
  auto run = [&](bool batching) {
    graphics.Batching = batching;
    const std::uint64_t before = graphics.DrawsSent();
    Run result;
    result.frame = Frame();
    result.draws = graphics.DrawsSent() - before;
    return result;
  };
  Frame();  // the sources load in the first step
  const Run batched = run(true);
  const Run perDraw = run(false);
  Testing::SaveScreenshot(batched.frame, "Drawing.Batched");
  EXPECT_EQ(perDraw.draws, sprites);
  EXPECT_LT(batched.draws, perDraw.draws / 2);
  ASSERT_EQ(batched.frame.Width, perDraw.frame.Width);
  ASSERT_EQ(batched.frame.Height, perDraw.frame.Height);
  EXPECT_EQ(DifferingBytes(batched.frame, perDraw.frame), 0u);
  // And the scene is really there: not a uniform picture.
  EXPECT_NE(batched.frame.At(200, 300), batched.frame.At(1700, 900));
}

// Sprites at full opacity over opaque texels are drawn without blending, a picture with an
// opaque band of rows in three parts: the picture is the one blending everything gives, to the bit.
TEST_F(Drawing, UnblendedFillGivesExactlyTheBlendedPicture) {
  TheCamera().Position = {37.3f, -12.7f};
  AddObject("Backdrop", {0, 0}, {2400.0f, 1400.0f}, "Bands").ParallaxStrength = 0.5f;
  for (int i = 0; i < 12; ++i)
    AddObject("Box", {-1100.0f + 190.0f * i, -300.0f + 110.0f * (i % 4)}, {260.0f, 220.0f}, "Red")
        .GetComponentAs<Sprite>()
        ->SetAlpha(0.5f);
  struct Ledge {
    Vec2 at, scale;
    float alpha;
  };
  // Magnified, a little minified, half out of the bottom and the top right of the view, scrolling
  // with the camera, and one half-transparent (blended whole).
  const Ledge ledges[] = {
      {{0.0f, 0.0f}, {900.0f, 560.0f}, 1.0f},       {{-700.0f, 300.0f}, {60.0f, 38.0f}, 1.0f},
      {{300.0f, -780.0f}, {500.0f, 300.0f}, 1.0f},  {{1250.0f, 760.0f}, {400.0f, 250.0f}, 1.0f},
      {{-500.0f, -400.0f}, {700.0f, 430.0f}, 1.0f}, {{600.0f, 350.0f}, {500.0f, 320.0f}, 0.7f}};
  for (const Ledge& ledge : ledges)
    AddObject("Ledge", ledge.at, ledge.scale, "Ledge").GetComponentAs<Sprite>()->SetAlpha(ledge.alpha);
  objects[objects.size() - 2]->ParallaxStrength = 0.3f;
  // See-through rows at both ends, magnified over much of the view; one whose see-through bottom
  // rows alone reach into the view at its top; a see-through frame and an opaque one of a sheet.
  AddObject("Drip", {-200.0f, 100.0f}, {800.0f, 900.0f}, "Drip");
  AddObject("Drip", {100.0f, 961.05f}, {200.0f, 300.0f}, "Drip");  // the view ends at y 831.05
  AddObject("Halves", {700.0f, -100.0f}, {300.0f, 300.0f}, "Halves");
  AddObject("Halves", {-800.0f, -200.0f}, {300.0f, 300.0f}, "Halves").GetComponentAs<Sprite>()->FrameIndex =
      1;
  Graphics& graphics = *harness->Get<Graphics>();
  Frame();  // the sources load in the first step
  graphics.OpaqueFill = true;
  const std::uint64_t before = graphics.SpritesUnblended(), leftOutBefore = graphics.SpritesWithRowsLeftOut();
  const Image unblended = DrawPass();
  // The backdrop, the four large ledges at full opacity (the small one's band is too few rows to
  // be worth a sprite of its own), the large drip and the opaque frame.
  EXPECT_EQ(graphics.SpritesUnblended() - before, 7u);
  // The drips, the see-through frame and ledges whose see-through top is in view.
  EXPECT_GE(graphics.SpritesWithRowsLeftOut() - leftOutBefore, 4u);
  graphics.OpaqueFill = false;
  const Image blended = DrawPass();
  EXPECT_EQ(graphics.SpritesUnblended() - before, 7u);
  // The pictures, magnified and minified, read through the sampler with a level of detail.
  graphics.PointSampling = false;
  const Image withLevelOfDetail = DrawPass();
  graphics.PointSampling = true;
  Testing::SaveScreenshot(unblended, "Drawing.UnblendedFill");
  ASSERT_EQ(unblended.Rgba.size(), blended.Rgba.size());
  EXPECT_EQ(DifferingBytes(unblended, blended), 0u);
  ASSERT_EQ(withLevelOfDetail.Rgba.size(), blended.Rgba.size());
  EXPECT_EQ(DifferingBytes(withLevelOfDetail, blended), 0u);
  // The ledge's band is there, over the backdrop: not a uniform picture.
  EXPECT_NE(unblended.At(960, 545), unblended.At(960, 300));
}

// Culling leaves out only what shows nothing: sprites touching the view by a pixel at each edge
// and corner, turned or mirrored, or reaching in from a centre far outside, are drawn; sprites
// wholly outside it are not, also those whose box around them reaches into the view; a text or a
// row of icons that starts outside and runs in loses only the quads outside. The picture is the
// same with culling off.
TEST_F(Drawing, CullingKeepsEverySpriteThatTouchesTheView) {
  TheCamera().Position = {0.0f, 0.0f};
  // The view spans 1406.25 world units either side horizontally and 843.75 vertically; a world
  // unit is 0.6827 pixels horizontally and 0.64 vertically. A 100-unit square whose centre lies
  // 50 + d units beyond an edge reaches d units past it.
  const float halfX = 1406.25f, halfY = 843.75f, half = 50.0f;
  struct Case {
    const char* name;
    Vec2 at;
    Vec2 scale;
    float degrees;
    const char* text;
    int quadsOutside;  // of the sprite's quads, those wholly outside the view
    bool shows;        // whether any of them reaches into the view
  };
  std::vector<Case> cases;
  for (float d : {-2.0f, 3.0f}) {  // 2 units inside the view (over a pixel), or 3 units outside
    const bool touches = d < 0.0f;
    const float x = halfX + half + d, y = halfY + half + d;
    for (Vec2 at : {Vec2{x, 0.0f}, Vec2{-x, 0.0f}, Vec2{0.0f, y}, Vec2{0.0f, -y}, Vec2{x, y}, Vec2{-x, -y},
                    Vec2{x, -y}, Vec2{-x, y}})
      cases.push_back({"Box", at, {2.0f * half, 2.0f * half}, 0.0f, "", touches ? 0 : 1, touches});
    // Mirrored: a negative x scale turns the quad over, not its extent.
    cases.push_back(
        {"Mirrored", {-x, 300.0f}, {-2.0f * half, 2.0f * half}, 0.0f, "", touches ? 0 : 1, touches});
  }
  // A strip whose centre lies outside the top edge, 10 units of it in the view (clear of the
  // boxes there); one across the whole width whose centre lies far beyond the left edge, and
  // whose right end is 1 unit inside it.
  cases.push_back({"Strip", {600.0f, halfY + 40.0f}, {900.0f, 100.0f}, 0.0f, "", 0, true});
  cases.push_back({"Wall", {-halfX - 4999.0f, -250.0f}, {10000.0f, 100.0f}, 0.0f, "", 0, true});
  // A thin strip turned 30 degrees, centred beyond the right edge, whose lower end reaches about
  // 20 units in.
  cases.push_back({"Turned", {halfX + 150.0f, -200.0f}, {400.0f, 10.0f}, 30.0f, "", 0, true});
  // A square turned 45 degrees just beyond the right edge: its corner stays 4 units outside.
  cases.push_back({"Diamond", {halfX + 75.0f, 200.0f}, {100.0f, 100.0f}, 45.0f, "", 1, false});
  // The same diamond off the top right corner: the box around it overlaps the view, the diamond
  // itself does not (its nearest point is 12 units from the corner along the diagonal).
  cases.push_back({"Diamond", {halfX + 44.0f, halfY + 44.0f}, {100.0f, 100.0f}, 45.0f, "", 1, false});
  // A tiny square 1 unit outside the bottom edge.
  cases.push_back({"Speck", {-700.0f, -halfY - 1.5f}, {1.0f, 1.0f}, 0.0f, "", 1, false});
  // Four characters 75 units apart from 100 units beyond the left edge: the first lies outside,
  // the rest run into the view; icons the same, one a 150-unit step.
  cases.push_back({"Counter", {-halfX - 100.0f, -500.0f}, {150.0f, 150.0f}, 0.0f, "4096", 1, true});
  cases.push_back({"HealthDisplay", {-halfX - 100.0f, 500.0f}, {150.0f, 150.0f}, 0.0f, "", 1, true});
  auto* ui = harness->Get<HudState>();
  ui->ShownHealth = 3;
  ui->ShownMaxHealth = 3;
  std::vector<Sprite*> sprites;
  for (const Case& c : cases) {
    const bool row = c.text[0] || std::string(c.name) == "HealthDisplay";
    GameObject& object = AddObject(c.name, c.at, c.scale, row ? "Digits" : "Red");
    object.GetComponentAs<Transform>()->Rotation = c.degrees;
    sprites.push_back(object.GetComponentAs<Sprite>());
    if (c.text[0]) sprites.back()->SetText(c.text);
  }
  Graphics& graphics = *harness->Get<Graphics>();
  Frame();
  std::uint64_t outside = 0;
  for (const Case& c : cases) outside += static_cast<std::uint64_t>(c.quadsOutside);
  graphics.Culling = true;
  const std::uint64_t culled = graphics.SpritesCulled();
  const Image withCulling = DrawPass();
  EXPECT_EQ(graphics.SpritesCulled() - culled, outside);
  graphics.Culling = false;
  const Image without = DrawPass();
  EXPECT_EQ(graphics.SpritesCulled() - culled, outside) << "culling off culls nothing";
  ASSERT_EQ(withCulling.Rgba.size(), without.Rgba.size());
  EXPECT_EQ(DifferingBytes(withCulling, without), 0u);
  // Each sprite kept shows in the picture: with it left out as well the picture differs.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (!cases[i].shows) continue;
    sprites[i]->SetAlpha(0.0f);
    EXPECT_GT(DifferingBytes(DrawPass(), without), 0u) << cases[i].name << " " << i;
    sprites[i]->SetAlpha(1.0f);
  }
  // Each touching sprite shows at the edge pixel it reaches.
  const Colour red{255, 0, 0};
  EXPECT_COLOUR_NEAR(withCulling.At(1919, 540), red);
  EXPECT_COLOUR_NEAR(withCulling.At(0, 540), red);
  EXPECT_COLOUR_NEAR(withCulling.At(960, 0), red);
  EXPECT_COLOUR_NEAR(withCulling.At(960, 1079), red);
  EXPECT_COLOUR_NEAR(withCulling.At(1919, 0), red);
  EXPECT_COLOUR_NEAR(withCulling.At(0, 1079), red);
  EXPECT_COLOUR_NEAR(withCulling.At(1919, 1079), red);
  EXPECT_COLOUR_NEAR(withCulling.At(0, 0), red);
}

// The pictures' coordinates and the sprites' opacity reach the pixels interpolated without
// perspective, which spares the renderer a division for every pixel. Every sprite's w is 1, so
// the pixels are the ones perspective-correct interpolation gives, to the bit: pictures
// magnified, minified, turned, half-transparent, frames of sheets and a parallax backdrop, with
// the view between pixels.
TEST_F(Drawing, InterpolationWithoutPerspectiveGivesThePerspectiveCorrectPicture) {
  namespace fs = std::filesystem;
  fs::remove(dir->Path() + "/src");
  fs::create_directories(dir->Path() + "/src");
  const char* const programs[] = {"Texturevs.glsl", "Textureps.glsl", "GenVertexShader.glsl",
                                  "GenPixelShader.glsl"};
  for (const char* name : programs)
    fs::copy_file(Testing::RepoRoot() + "/src/" + name, dir->Path() + "/src/" + name);
  struct Placed {
    const char* source;
    Vec2 at, scale;
    float rotation, alpha;
    std::uint32_t frame;
  };
  const Placed placed[] = {
      {"Bands", {0.0f, 0.0f}, {2400.0f, 1400.0f}, 0.0f, 1.0f, 0},
      {"Ledge", {-400.0f, 120.0f}, {1300.0f, 810.0f}, 0.0f, 1.0f, 0},
      {"Ledge", {700.0f, -300.0f}, {47.0f, 29.0f}, 0.0f, 1.0f, 0},
      {"Drip", {300.0f, 250.0f}, {610.0f, 700.0f}, 17.0f, 1.0f, 0},
      {"Sheet", {-900.0f, -420.0f}, {333.0f, 251.0f}, -33.0f, 0.6f, 5},
      {"Halves", {1100.0f, 500.0f}, {290.0f, 310.0f}, 0.0f, 0.8f, 1},
      {"Red", {-1200.0f, 600.0f}, {170.0f, 90.0f}, 71.0f, 0.35f, 0},
      {"Plain", {950.0f, -650.0f}, {260.0f, 140.0f}, 8.0f, 0.5f, 0},
  };
  auto draw = [&] {
    TheCamera().Position = {37.3f, -12.7f};
    for (const Placed& p : placed) {
      GameObject& object = AddObject(p.source, p.at, p.scale, p.source);
      object.GetComponentAs<Transform>()->Rotation = p.rotation;
      object.GetComponentAs<Sprite>()->SetAlpha(p.alpha);
      object.GetComponentAs<Sprite>()->FrameIndex = p.frame;
    }
    objects.front()->ParallaxStrength = 0.5f;
    Frame();  // the sources load in the first step
    return Frame();
  };
  const Image shipped = draw();
  // The same programs with perspective-correct interpolation, in a new engine.
  size_t qualifiers = 0;
  for (const char* name : programs) {
    std::ifstream in(dir->Path() + "/src/" + name);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at; (at = text.find("noperspective ")) != std::string::npos; ++qualifiers)
      text.erase(at, std::string("noperspective ").size());
    std::ofstream(dir->Path() + "/src/" + name, std::ios::trunc) << text;
  }
  EXPECT_EQ(qualifiers, 4u) << "the texture programs pass both their values without perspective";
  objects.clear();
  harness.reset();
  harness = std::make_unique<Testing::EngineHarness>(/*headless=*/false);
  harness->Init();
  const Image perspective = draw();
  Testing::SaveScreenshot(shipped, "Drawing.WithoutPerspective");
  ASSERT_EQ(shipped.Rgba.size(), perspective.Rgba.size());
  EXPECT_EQ(DifferingBytes(shipped, perspective), 0u);
  // The scene is there: the turned drip over the ledge over the backdrop.
  EXPECT_NE(shipped.At(960, 300), shipped.At(200, 900));
}

// Programs linked once are kept in the cache folder: the next start takes them from there and
// draws the same picture. An entry that is damaged, or was made from other program text, is passed
// over with a message and made afresh; the start after that takes it from the cache again.
TEST_F(Drawing, KeepsItsLinkedProgramsForTheNextStart) {
  namespace fs = std::filesystem;
  // The programs are the test's own copies, so that one can be changed.
  fs::remove(dir->Path() + "/src");
  fs::create_directories(dir->Path() + "/src");
  for (const char* name : {"Texturevs.glsl", "Textureps.glsl", "GenVertexShader.glsl", "GenPixelShader.glsl"})
    fs::copy_file(Testing::RepoRoot() + "/src/" + name, dir->Path() + "/src/" + name);
  const std::string cache = dir->Path() + "/cache";
  GetPlatformSettings().ProgramCacheFolder = cache;
  struct Restore {
    ~Restore() { GetPlatformSettings().ProgramCacheFolder.clear(); }
  } restore;
  const std::string textures =
      GpuProgramCache(cache, "").EntryPath("src/Texturevs.glsl", "src/Textureps.glsl");
  auto flipLastByte = [&] {
    std::fstream file(textures, std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(-1, std::ios::end);
    const char last = static_cast<char>(file.get());
    file.seekp(-1, std::ios::end);
    file.put(static_cast<char>(last ^ 0x5a));
  };
  auto cutShort = [&] { fs::resize_file(textures, 30); };
  auto changeText = [&] {
    std::ofstream(dir->Path() + "/src/Texturevs.glsl", std::ios::app) << "// a comment more\n";
  };
  struct Start {
    const char* what;
    std::function<void()> before;
    std::uint32_t compiled, fromCache;
    const char* message;  // on standard error; null: no message
  };
  const Start starts[] = {
      {"the first start", nullptr, 2, 0, nullptr},
      {"the second start", nullptr, 0, 2, nullptr},
      {"a program byte changed", flipLastByte, 1, 1, "damaged"},
      {"after it was made afresh", nullptr, 0, 2, nullptr},
      {"the entry cut short", cutShort, 1, 1, "damaged"},
      {"another program text", changeText, 1, 1, "made from another text"},
      {"after that", nullptr, 0, 2, nullptr},
  };
  Image first;
  for (const Start& start : starts) {
    if (start.before) start.before();
    objects.clear();
    harness.reset();  // the engine's shutdown first: the next harness starts it afresh
    harness = std::make_unique<Testing::EngineHarness>(/*headless=*/false);
    testing::internal::CaptureStderr();
    harness->Init();
    const std::string errors = testing::internal::GetCapturedStderr();
    GpuDevice& device = *GetGraphicsDevice();
    if (!device.KeepsPrograms()) GTEST_SKIP() << "the OpenGL driver hands out no program binaries";
    EXPECT_EQ(device.ProgramsCompiled(), start.compiled) << start.what;
    EXPECT_EQ(device.ProgramsFromCache(), start.fromCache) << start.what;
    if (start.message)
      EXPECT_NE(errors.find(start.message), std::string::npos) << start.what << ": " << errors;
    else
      EXPECT_EQ(errors.find("shader program cache"), std::string::npos) << start.what << ": " << errors;
    // Both programs draw: a picture and a quad of vertex colours.
    AddObject("Box", {-200.0f, 0.0f}, {300.0f, 300.0f}, "Sheet").GetComponentAs<Sprite>()->FrameIndex = 2;
    AddObject("Plain", {250.0f, 0.0f}, {300.0f, 300.0f}, "Plain").GetComponentAs<Sprite>()->SetAlpha(0.7f);
    Frame();  // the sources load in the first step
    const Image frame = Frame();
    if (first.Rgba.empty()) {
      first = frame;
      EXPECT_NE(Testing::ColourDistance(At(frame, {-200.0f, 0.0f}), Teal), 0) << "the picture is missing";
      EXPECT_NE(Testing::ColourDistance(At(frame, {250.0f, 0.0f}), Teal), 0) << "the quad is missing";
    } else {
      EXPECT_EQ(DifferingBytes(frame, first), 0u) << start.what;
    }
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator()), 2)
      << "one entry a program";
}

// The shipped levels, where the sky, the ground and the lower parts of the hills are opaque: the
// picture with the unblended fill is the blended one, to the bit.
TEST(Renderer, DrawsTheLevelsUnblendedWhereOpaqueExactlyAsBlended) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  Testing::ScopedWorkDir dir;
  dir.CopyFromRepo("Data");
  Testing::EngineHarness harness(/*headless=*/false);
  harness.Init();
  auto* manager = harness.Get<GameObjectManager>();
  auto* flow = harness.Get<GameFlow>();
  Graphics& graphics = *harness.Get<Graphics>();
  for (const char* level : {"Level_1", "Level_2"}) {
    flow->ChangeScene(level);
    for (int step = 0; step < 3000 && (manager->CurrentScene != level || flow->TransitionActive); ++step) {
      harness.Step();
      // The start-up sequence may take over: ask again.
      if (!flow->TransitionActive && manager->CurrentScene != level) flow->ChangeScene(level);
    }
    ASSERT_EQ(manager->CurrentScene, level);
    // Run right for a while, so that the view and the parallax layers have moved.
    harness.Input.HoldKey(Keys::Right);
    harness.Step(120);
    harness.Input.ReleaseKey(Keys::Right);
    graphics.OpaqueFill = true;
    const std::uint64_t before = graphics.SpritesUnblended();
    harness.Draw();
    const Image unblended = Testing::CapturePresentedFrame();
    EXPECT_GT(graphics.SpritesUnblended() - before, 3u) << level;
    graphics.OpaqueFill = false;
    harness.Draw();
    const Image blended = Testing::CapturePresentedFrame();
    graphics.PointSampling = false;
    harness.Draw();
    const Image withLevelOfDetail = Testing::CapturePresentedFrame();
    graphics.PointSampling = true;
    graphics.OpaqueFill = true;
    Testing::SaveScreenshot(unblended, std::string("Renderer.UnblendedFill.") + level);
    ASSERT_EQ(unblended.Rgba.size(), blended.Rgba.size()) << level;
    EXPECT_EQ(DifferingBytes(unblended, blended), 0u) << level;
    ASSERT_EQ(withLevelOfDetail.Rgba.size(), blended.Rgba.size()) << level;
    EXPECT_EQ(DifferingBytes(withLevelOfDetail, blended), 0u) << level;
  }
}

TEST(Renderer, DrawsTheShippedInterfaceSheets) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  Testing::ScopedWorkDir dir;
  dir.CopyFromRepo("Data/Resources");
  Testing::EngineHarness harness(/*headless=*/false);
  harness.Init();
  auto* resources = harness.Get<ResourceManager>();
  struct Case {
    const char* name;
    std::uint32_t width, height;
  };
  for (const Case c : {Case{"Numbers", 640, 64}, Case{"Health", 384, 64}}) {
    auto source = resources->GetSpriteSource(c.name);
    ASSERT_NE(source, nullptr) << c.name;
    ASSERT_TRUE(source->HasTexture()) << c.name;
    EXPECT_EQ(source->TextureDesc.Width, c.width) << c.name;
    EXPECT_EQ(source->TextureDesc.Height, c.height) << c.name;
  }
  GameObject counter;
  counter.SetName("Counter");
  auto* transform = new Transform();
  transform->Scale = {200.0f, 200.0f};
  counter.AddComponent(transform);
  auto* sprite = new Sprite();
  sprite->SetSpriteSource("Numbers");
  sprite->SetText("12");
  counter.AddComponent(sprite);
  harness.Step();
  Graphics& graphics = *harness.Get<Graphics>();
  graphics.Draw();
  harness.Get<Camera>()->Draw();
  counter.Draw(graphics);
  harness.Get<LevelEditor>()->Draw();
  graphics.Present();
  const Testing::Image frame = Testing::CapturePresentedFrame();
  Testing::SaveScreenshot(frame, "Renderer.ShippedDigits");
  // Something of the digits covers the middle of each character, and the corners stay clear.
  int inked = 0;
  for (int x = 900; x < 1060; ++x)
    if (Testing::ColourDistance(frame.At(x, 540), Teal) > 60) ++inked;
  EXPECT_GT(inked, 20);
  EXPECT_COLOUR_NEAR(frame.At(10, 10), Teal);
}

TEST(SwapChain, FitsThePictureKeepingItsAspectRatio) {
  struct Case {
    int width, height;
    GpuSwapChain::Rect expected;
  };
  const Case cases[] = {
      {1920, 1080, {0, 0, 1920, 1080}},
      {1280, 720, {0, 0, 1280, 720}},
      {960, 720, {0, 90, 960, 540}},       // bars above and below
      {2560, 1080, {320, 0, 1920, 1080}},  // bars left and right
      {0, 0, {0, 0, 0, 0}},                // minimised
  };
  for (const Case& c : cases) {
    const GpuSwapChain::Rect rect = GpuSwapChain::FitRect(c.width, c.height, 1920, 1080);
    EXPECT_EQ(rect.X, c.expected.X) << c.width << "x" << c.height;
    EXPECT_EQ(rect.Y, c.expected.Y) << c.width << "x" << c.height;
    EXPECT_EQ(rect.Width, c.expected.Width) << c.width << "x" << c.height;
    EXPECT_EQ(rect.Height, c.expected.Height) << c.width << "x" << c.height;
  }
}

TEST(Renderer, HeadlessRunsCreateNoDeviceButKeepTheConstants) {
  Testing::EngineHarness harness;
  harness.Init();
  EXPECT_EQ(GetGraphicsDevice(), nullptr);
  EXPECT_EQ(GetQuadMesh(UnitQuadMesh), nullptr);
  auto* graphics = harness.Get<Graphics>();
  SpriteDrawData textured;
  SpriteDrawData plain;
  plain.alpha = 0.25f;
  plain.objectMatrix = Mat4::Identity();
  graphics->DrawSprite(plain);
  const ShaderConstants& constants = GetShaderConstants();
  EXPECT_EQ(constants.DrawParams[0], 0.25f);
  // An untextured draw leaves the texture matrix and the time step as they were.
  EXPECT_EQ(constants.TextureMatrix, Mat4::Identity());
  EXPECT_EQ(constants.DrawParams[2], 0.5f);
  EXPECT_EQ(constants.ObjectMatrix, Mat4::Identity());
  harness.StepAndDraw(2);
  int width = -1, height = -1;
  EXPECT_TRUE(graphics->ReadPresentedFrame(width, height).empty());
  EXPECT_EQ(width, 0);
}

// A game that cannot build its shader programs stops with the reason instead of showing a black
// window.
TEST(Renderer, StopsWithTheReasonWhenAShaderProgramIsMissingOrBroken) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  struct Case {
    const char* file;
    const char* text;  // null: the file is missing
    const char* reason;
  };
  const Case cases[] = {
      {"Textureps.glsl", nullptr, "src/Textureps.glsl: cannot be read"},
      {"GenVertexShader.glsl", "#version 330 core\nvoid main() { gl_Position = undefinedThing; }\n",
       "src/GenVertexShader.glsl"},
      {"GenVertexShader.glsl",
       "#version 330 core\nin vec4 POSITION;\nout vec4 VertexColour;\n"
       "void main() { gl_Position = POSITION; VertexColour = vec4(1.0); }\n",
       "reads no input named COLOR"},
      {"Texturevs.glsl", "", "src/Texturevs.glsl: the file is empty"},
  };
  namespace fs = std::filesystem;
  for (const Case& c : cases) {
    Testing::ScopedWorkDir dir;
    fs::remove(dir.Path() + "/src");  // the link to the repository's programs
    fs::create_directories(dir.Path() + "/src");
    for (const char* name :
         {"Texturevs.glsl", "Textureps.glsl", "GenVertexShader.glsl", "GenPixelShader.glsl"})
      fs::copy_file(Testing::RepoRoot() + "/src/" + name, dir.Path() + "/src/" + name);
    if (c.text)
      dir.WriteFile(std::string("src/") + c.file, c.text);
    else
      fs::remove(dir.Path() + "/src/" + c.file);
    Testing::ProgramRun program(dir.Path());
    ASSERT_TRUE(program.Wait(20000)) << c.file << ": the game kept running";
    EXPECT_EQ(program.ExitCode(), 1) << c.file;
    EXPECT_NE(program.Err().find("the renderer cannot start"), std::string::npos) << program.Err();
    EXPECT_NE(program.Err().find(c.reason), std::string::npos) << program.Err();
  }
}

}  // namespace
}  // namespace Nimb
