#include "engine/Mouse.h"

#include <gtest/gtest.h>

#include "rendering/Camera.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

// The camera's matrix for a view of size (sx, sy) world units per half screen at (px, py).
Mat4 ViewMatrix(float sx, float sy, float px, float py) {
  Mat4 view = Mat4::Identity();
  view(0, 0) = 1.0f / sx;
  view(1, 1) = 1.0f / sy;
  view(0, 3) = -px / sx;
  view(1, 3) = -py / sy;
  return view;
}

TEST(Mouse, MapsTheCursorToItsOffsetFromTheViewCentreInWorldUnits) {
  Testing::EngineHarness harness;
  harness.Init();
  auto* mouse = harness.Get<Mouse>();
  auto* camera = harness.Get<Camera>();
  camera->ViewMatrix = ViewMatrix(1406.25f, 843.75f, 300.0f, -40.0f);
  struct Case {
    double cx, cy;
    int x, y;
  };
  const Case cases[] = {
      {960, 540, 0, 0},        // centre
      {1920, 0, 1406, 843},    // top right; the camera position is not added
      {0, 1080, -1406, -843},  // bottom left
      {1440, 810, 703, -421},  // truncated toward zero
  };
  for (const Case& c : cases) {
    harness.Input.SetCursor(c.cx, c.cy);
    mouse->Update(StepDt);
    EXPECT_EQ(mouse->Position.x, c.x) << c.cx << "," << c.cy;
    EXPECT_EQ(mouse->Position.y, c.y) << c.cx << "," << c.cy;
  }
}

TEST(Mouse, AlwaysNormalisesAgainstTheDesignResolution) {
  Testing::EngineHarness harness;
  harness.Init();
  harness.Get<Camera>()->ViewMatrix = ViewMatrix(1000.0f, 1000.0f, 0.0f, 0.0f);
  // The bottom-right pixel of a 1280 x 720 client area is not the edge of the view.
  harness.Input.SetCursor(1279, 719);
  harness.Get<Mouse>()->Update(StepDt);
  EXPECT_EQ(harness.Get<Mouse>()->Position.x, 332);
  EXPECT_EQ(harness.Get<Mouse>()->Position.y, -331);
}

TEST(Mouse, MapsTheCursorThroughTheLetterboxOfASmallerWindow) {
  Testing::EngineHarness harness;
  harness.Init();
  harness.Get<Camera>()->ViewMatrix = ViewMatrix(1024.0f, 512.0f, 0.0f, 0.0f);  // exact in floats
  struct Case {
    int windowW, windowH;
    double cx, cy;
    int x, y;
  };
  // The picture's corners and centre, wherever the letterbox puts them.
  const Case cases[] = {
      {1280, 720, 1280.0, 0.0, 1024, 512},  // the same picture, scaled: the window's edge is the view's
      {1280, 720, 640.0, 360.0, 0, 0},
      {1600, 720, 160.0, 720.0, -1024, -512},  // bars left and right (160 pixels each)
      {1600, 720, 1440.0, 0.0, 1024, 512},
      {1280, 1000, 640.0, 140.0, 0, 512},  // bars above and below (140 pixels each)
      {1280, 1000, 0.0, 860.0, -1024, -512},
      {2400, 1080, 240.0, 1080.0, -1024, -512},  // the design-size picture between bars
      {2400, 1080, 1200.0, 540.0, 0, 0},
  };
  for (const Case& c : cases) {
    harness.Input.SetWindowSize(c.windowW, c.windowH);
    harness.Input.SetCursor(c.cx, c.cy);
    harness.Get<Mouse>()->Update(StepDt);
    EXPECT_EQ(harness.Get<Mouse>()->Position.x, c.x) << c.windowW << "x" << c.windowH << " at " << c.cx;
    EXPECT_EQ(harness.Get<Mouse>()->Position.y, c.y) << c.windowW << "x" << c.windowH << " at " << c.cy;
  }
}

// Far outside a narrow letterbox (each window pixel a thousand picture pixels) the cursor stops at
// a million units instead of overflowing the integer position.
TEST(Mouse, ACursorFarOutsideTheWindowStopsAtAMillionUnits) {
  Testing::EngineHarness harness;
  harness.Init();
  harness.Get<Camera>()->ViewMatrix = ViewMatrix(1024.0f, 512.0f, 0.0f, 0.0f);
  harness.Input.SetWindowSize(2, 65536);
  harness.Input.SetCursor(-9999999.0, 9999999.0);
  harness.Get<Mouse>()->Update(StepDt);
  EXPECT_EQ(harness.Get<Mouse>()->Position.x, -1000000);
  EXPECT_LT(harness.Get<Mouse>()->Position.y, -900000);
}

TEST(Mouse, ACapturedMouseHoldsNoButtonForTheGame) {
  Testing::EngineHarness harness;
  harness.Init();
  harness.Input.HoldButton(0);
  EXPECT_TRUE(Mouse::IsButtonDown(0));
  Mouse::SetCaptured(true);
  EXPECT_FALSE(Mouse::IsButtonDown(0));
  Mouse::SetCaptured(false);
  EXPECT_TRUE(Mouse::IsButtonDown(0));
  EXPECT_FALSE(Mouse::IsButtonDown(1));
}

}  // namespace
}  // namespace Nimb
