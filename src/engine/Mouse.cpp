#include "engine/Mouse.h"

#include <algorithm>
#include <cmath>

#include "engine/ProcessReset.h"
#include "engine/Window.h"
#include "platform/DesignResolution.h"
#include "platform/Gpu.h"
#include "platform/InputSource.h"

namespace Nimb {

namespace {
bool captured = false;
const bool resetHookAdded = (AddProcessResetHook([] { captured = false; }), true);

// A window of another size shows the picture letterboxed: a point is taken from window pixels to
// picture pixels through the same fit the picture is presented with.
void FitIntoPicture(double& x, double& y, int windowWidth, int windowHeight) {
  const GpuSwapChain::Rect picture =
      GpuSwapChain::FitRect(windowWidth, windowHeight, DesignWidth, DesignHeight);
  // Also a picture of the design size may stand between bars (a window wider or taller than it).
  if (picture.Width <= 0 || picture.Height <= 0) return;
  const int top = windowHeight - picture.Y - picture.Height;  // the fit's Y counts from the bottom
  x = (x - picture.X) * DesignWidth / picture.Width;
  y = (y - top) * DesignHeight / picture.Height;
}
// The cursor may be reported far outside the window (GLFW's disabled cursor is unbounded, and a
// narrow letterbox magnifies every pixel); so far out it points at nothing, and the conversion
// to an integer stays defined.
constexpr double MaxPointerOffset = 1e6;  // picture pixels, or world units
std::int32_t TruncatedPointer(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<std::int32_t>(std::clamp(value, -MaxPointerOffset, MaxPointerOffset));
}
}  // namespace

void Mouse::Init() { Window::SetCursorMode(CursorMode::Hidden); }

bool Mouse::IsButtonDown(int button) { return !captured && GetInputSource().IsMouseButtonPressed(button); }

void Mouse::SetCaptured(bool value) { captured = value; }

bool Mouse::IsCaptured() { return captured; }

Vec2 Mouse::PictureFromWindow(Vec2 cursor, int windowWidth, int windowHeight) {
  double x = cursor.x, y = cursor.y;
  FitIntoPicture(x, y, windowWidth, windowHeight);
  return {static_cast<float>(x), static_cast<float>(y)};
}

void Mouse::Update(float) {
  InputSource& input = GetInputSource();
  double cursorX = 0.0, cursorY = 0.0;
  input.GetCursorPos(cursorX, cursorY);
  int windowWidth = DesignWidth, windowHeight = DesignHeight;
  input.GetWindowSize(windowWidth, windowHeight);
  FitIntoPicture(cursorX, cursorY, windowWidth, windowHeight);
  const std::int32_t cx = TruncatedPointer(cursorX);
  const std::int32_t cy = TruncatedPointer(cursorY);

  // Always against the design resolution, whatever size the window really has.
  const float nx = 2.0f * static_cast<float>(cx) / static_cast<float>(DesignWidth) - 1.0f;
  const float ny = 1.0f - 2.0f * static_cast<float>(cy) / static_cast<float>(DesignHeight);

  Position = Through(View, nx, ny);
  ScreenPosition = Through(ScreenView, nx, ny);
}

Mouse::IntPoint Mouse::Through(const Mat4* view, float nx, float ny) {
  const Mat4 inverse = view ? view->Inverted() : Mat4::Identity();
  // Row vector (nx, ny, 0, 0) times the inverse: the translation row does not contribute.
  const float worldX = nx * inverse(0, 0) + ny * inverse(1, 0);
  const float worldY = nx * inverse(0, 1) + ny * inverse(1, 1);
  return {TruncatedPointer(worldX), TruncatedPointer(worldY)};
}

}  // namespace Nimb
