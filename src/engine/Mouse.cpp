#include "engine/Mouse.h"

#include <GLFW/glfw3.h>

#include "engine/Window.h"
#include "platform/DesignResolution.h"
#include "platform/InputSource.h"

namespace Nimb {

void Mouse::Init() { Window::SetCursorMode(CursorMode::Hidden); }

void Mouse::Update(float) {
  double cursorX = 0.0, cursorY = 0.0;
  GetInputSource().GetCursorPos(cursorX, cursorY);
  const auto cx = static_cast<std::int32_t>(cursorX);
  const auto cy = static_cast<std::int32_t>(cursorY);

  // Always against the design resolution, whatever size the window really has.
  const float nx = 2.0f * static_cast<float>(cx) / static_cast<float>(DesignWidth) - 1.0f;
  const float ny = 1.0f - 2.0f * static_cast<float>(cy) / static_cast<float>(DesignHeight);

  const Mat4 inverse = View ? View->Inverted() : Mat4::Identity();
  // Row vector (nx, ny, 0, 0) times the inverse: the translation row does not contribute.
  const float worldX = nx * inverse(0, 0) + ny * inverse(1, 0);
  const float worldY = nx * inverse(0, 1) + ny * inverse(1, 1);
  Position.x = static_cast<std::int32_t>(worldX);
  Position.y = static_cast<std::int32_t>(worldY);
}

}  // namespace Nimb
