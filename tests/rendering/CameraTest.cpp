#include "rendering/Camera.h"

#include <gtest/gtest.h>

#include "engine/Keyboard.h"
#include "rendering/ShaderConstants.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.Init();
    camera = harness.Get<Camera>();
  }
  // One camera update, then the keyboard's roll-over, as one engine step orders them.
  void UpdateCamera() {
    camera->Update(StepDt);
    harness.Get<Keyboard>()->Update(StepDt);
  }
  Testing::EngineHarness harness;
  Camera* camera = nullptr;
};

TEST_F(CameraTest, FollowEasesATwelfthOfTheWayEachStep) {
  camera->Update(StepDt);
  camera->Position = {0.0f, 0.0f};
  camera->Follow({120.0f, 0.0f});
  EXPECT_FLOAT_EQ(camera->Position.x, 10.0f);
  camera->Follow({120.0f, 0.0f});
  EXPECT_NEAR(camera->Position.x, 120.0f - 110.0f * 11.0f / 12.0f, 1e-3f);
  camera->Follow({120.0f, -240.0f});
  EXPECT_NEAR(camera->Position.y, -20.0f, 1e-3f);  // y eases the same way
}

TEST_F(CameraTest, FollowKeepsXWithinTheSceneBounds) {
  struct Case {
    const char* scene;
    float start, target, bounded;
  };
  const Case cases[] = {
      {"Level_1", 4690.0f, 9000.0f, 4700.0f},
      {"Level_2", 14990.0f, 90000.0f, 15000.0f},
      {"Level_1x", 4690.0f, 9000.0f, 4690.0f + (9000.0f - 4690.0f) * Camera::FollowFactor},
      {"Level_1", -2230.0f, -9000.0f, -2240.0f},
      {"MainMenu", -2230.0f, -9000.0f, -2240.0f},
  };
  auto* manager = harness.Get<GameObjectManager>();
  for (const Case& c : cases) {
    manager->CurrentScene = c.scene;
    camera->Update(StepDt);
    camera->Position = {c.start, 5000.0f};
    camera->Follow({c.target, 90000.0f});
    EXPECT_FLOAT_EQ(camera->Position.x, c.bounded) << c.scene << " towards " << c.target;
    EXPECT_GT(camera->Position.y, 5000.0f);  // y is never bounded
  }
  manager->CurrentScene = "Level_1";
  camera->Follow({0.0f, 0.0f});
  EXPECT_EQ(camera->RightBound, 4700.0f);
}

TEST_F(CameraTest, UnlockedItDoesNotFollow) {
  camera->FollowPlayer = false;
  camera->Position = {5.0f, 6.0f};
  camera->Follow({1000.0f, 1000.0f});
  EXPECT_EQ(camera->Position, Vec2(5.0f, 6.0f));
}

TEST_F(CameraTest, ArrowKeysMoveAFreeCameraFiftyUnitsPerUpdate) {
  camera->FollowPlayer = false;
  struct Case {
    int key;
    Vec2 moved;
  };
  const Case cases[] = {{262, {50, 0}}, {263, {-50, 0}}, {265, {0, 50}}, {264, {0, -50}}};
  for (const Case& c : cases) {
    camera->Position = {0.0f, 0.0f};
    harness.Input.HoldKey(c.key);
    UpdateCamera();
    harness.Input.ReleaseKey(c.key);
    EXPECT_NEAR(camera->Position.x, c.moved.x, 1e-3f) << c.key;
    EXPECT_NEAR(camera->Position.y, c.moved.y, 1e-3f) << c.key;
  }
  // Right wins over left, up over down.
  camera->Position = {0.0f, 0.0f};
  for (int key : {262, 263, 264, 265}) harness.Input.HoldKey(key);
  UpdateCamera();
  EXPECT_NEAR(camera->Position.x, 50.0f, 1e-3f);
  EXPECT_NEAR(camera->Position.y, 50.0f, 1e-3f);
}

// The zoom keys change the zoom by a factor, as fast in as out, within bounds (never a view of
// nothing), and the lock gives back its own zoom.
TEST_F(CameraTest, ZoomKeysZoomAsFastInAsOutWithinBoundsAndTheLockRestoresIt) {
  camera->Update(StepDt);
  EXPECT_EQ(camera->Zoom, 5.0f);
  camera->FollowPlayer = false;
  harness.Input.HoldKey(61);  // equal: in, half the view in 50 updates
  for (int i = 0; i < 50; ++i) UpdateCamera();
  EXPECT_NEAR(camera->Zoom, 2.5f, 1e-3f);
  harness.Input.ReleaseKey(61);
  harness.Input.HoldKey(45);  // minus: out as fast
  for (int i = 0; i < 50; ++i) UpdateCamera();
  EXPECT_NEAR(camera->Zoom, 5.0f, 1e-3f);
  harness.Input.ReleaseKey(45);
  harness.Input.HoldKey(334);  // keypad plus, held long: stops at the closest zoom
  for (int i = 0; i < 1000; ++i) UpdateCamera();
  EXPECT_EQ(camera->Zoom, Camera::MinFreeZoom);
  EXPECT_NE(camera->ViewMatrix, Mat4::Zero());
  harness.Input.ReleaseKey(334);
  harness.Input.HoldKey(333);  // keypad minus, held long: stops at the farthest
  for (int i = 0; i < 1000; ++i) UpdateCamera();
  EXPECT_EQ(camera->Zoom, Camera::MaxFreeZoom);
  harness.Input.ReleaseKey(333);
  camera->FollowPlayer = true;
  camera->Update(StepDt);
  EXPECT_EQ(camera->Zoom, 5.0f);
}

TEST_F(CameraTest, RecordsTheKeysItReadsAsTheKeyboardDoes) {
  camera->FollowPlayer = false;
  harness.Input.HoldKey(262);
  UpdateCamera();
  // The camera saw the key held in the last step, so it is no longer "just pressed".
  EXPECT_FALSE(Keyboard::IsKeyTriggered(262));
  EXPECT_TRUE(Keyboard::IsKeyDown(262));
}

TEST_F(CameraTest, TheViewMapsWorldPointsAroundItsPositionAndReachesTheShaders) {
  camera->Position = {300.0f, -40.0f};
  camera->Update(StepDt);
  const Mat4& view = camera->ViewMatrix;
  // Column-vector form: (p - Position) / (1406.25, 843.75).
  auto map = [&view](float x, float y) {
    return Vec2{view(0, 0) * x + view(0, 1) * y + view(0, 3), view(1, 0) * x + view(1, 1) * y + view(1, 3)};
  };
  EXPECT_NEAR(map(300.0f, -40.0f).x, 0.0f, 1e-6f);
  EXPECT_NEAR(map(1706.25f, -40.0f).x, 1.0f, 1e-6f);
  EXPECT_NEAR(map(300.0f, 803.75f).y, 1.0f, 1e-6f);
  EXPECT_NEAR(map(-1106.25f, -883.75f).y, -1.0f, 1e-6f);
  EXPECT_EQ(view(3, 3), 1.0f);
  EXPECT_EQ(camera->AspectRatio, 1.7777778f);
  camera->Draw();
  EXPECT_EQ(GetShaderConstants().CameraMatrix, view);
}

}  // namespace
}  // namespace Nimb
