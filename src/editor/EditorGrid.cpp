/*
 * Edits the grid settings in a window, rounds positions to the grid and draws its lines. On and
 * Size are the shared state: Draw changes them, Place and DrawLines read them. Snapping and lines
 * both count multiples of Size from zero, which for pinned objects lies at the camera's position.
 */
#include "editor/EditorGrid.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/DesignResolution.h"
#include "rendering/Camera.h"

namespace Nimb {

namespace {
const ImVec2 FirstPlace{10.0f, 820.0f};  // where the window first opens (picture pixels)
constexpr ImU32 LineColour = IM_COL32(255, 255, 255, 46);
constexpr ImU32 AxisColour = IM_COL32(255, 255, 255, 90);  // the lines through 0
constexpr float InputWidth = 120.0f;
constexpr float SizeStep = 10.0f;
constexpr float SizeFastStep = 50.0f;
constexpr int MostLines = 4096;  // a guard for a degenerate view
}  // namespace

void EditorGrid::Init() {}

void EditorGrid::Draw() {
  ImGui::SetNextWindowPos(FirstPlace, ImGuiCond_FirstUseEver);
  ImGui::Begin("Grid", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
  ImGui::Checkbox("Snap to grid", &On);
  ImGui::SetNextItemWidth(InputWidth);
  // An edited size becomes a whole number of at least SmallestSize: 0.3 rounds to 0 and is raised
  // to 1, while NaN or infinity gives DefaultSize.
  if (ImGui::InputFloat("Grid size", &Size, SizeStep, SizeFastStep, "%.0f"))
    Size = std::max(SmallestSize, std::isfinite(Size) ? std::round(Size) : DefaultSize);
  ImGui::End();
}

// With size 50, 74 is 1.48 steps and gives 50; -75 is -1.5 steps and gives -100.
float EditorGrid::Snap(float value, float size) {
  // The negated comparison also catches a NaN size, which size < SmallestSize would let through.
  if (!(size >= SmallestSize) || !std::isfinite(value)) return value;
  // + 0.0f: a value just below zero snaps to 0, not to -0 (which a save would write as "-0.0").
  return std::round(value / size) * size + 0.0f;
}

Vec2 EditorGrid::Place(Vec2 free) const {
  if (!On) return free;
  return {Snap(free.x, Size), Snap(free.y, Size)};
}

void EditorGrid::DrawLines(const Camera& camera, bool pinned) const {
  if (!On || !(Size >= SmallestSize)) return;
  const Vec2 origin = pinned ? camera.Position : Vec2(0.0f, 0.0f);
  // Picture y grows downwards and world y upwards, so the picture's bottom left corner gives the
  // lowest world x and y.
  const Vec2 low = camera.WorldAt({0.0f, static_cast<float>(DesignHeight)}, pinned);
  const Vec2 high = camera.WorldAt({static_cast<float>(DesignWidth), 0.0f}, pinned);
  // The picture pixels between two lines; too close, only every second (fourth, ...) is drawn.
  const float pixels = Size * static_cast<float>(DesignWidth) / std::max(high.x - low.x, 1e-6f);
  // If a Size of 50 covers 3 pixels, step doubles to 100 (6 pixels) and then to 200 (12 pixels),
  // where it stops.
  float step = Size;
  while (pixels * step / Size < ClosestLines && step < 1e30f) step *= 2.0f;
  ImDrawList* under = ImGui::GetBackgroundDrawList();
  const float top = 0.0f, bottom = static_cast<float>(DesignHeight);
  const float left = 0.0f, right = static_cast<float>(DesignWidth);
  // The index of the first line inside the view: with low.x -130, origin 0 and step 50, -2.6
  // rounds up to -2, the line at -100.
  const float firstX = std::ceil((low.x - origin.x) / step);
  for (int i = 0; i < MostLines; ++i) {
    // Each line is worked out from its index rather than from the line before, so rounding errors
    // do not add up and k is exactly 0 on the axis.
    const float k = firstX + static_cast<float>(i);
    const float x = origin.x + k * step;
    if (x > high.x) break;
    const float at = std::round(camera.PictureOf({x, origin.y}, pinned).x) + 0.5f;
    under->AddLine(ImVec2(at, top), ImVec2(at, bottom), k == 0.0f ? AxisColour : LineColour);
  }
  const float firstY = std::ceil((low.y - origin.y) / step);
  for (int i = 0; i < MostLines; ++i) {
    const float k = firstY + static_cast<float>(i);
    const float y = origin.y + k * step;
    if (y > high.y) break;
    const float at = std::round(camera.PictureOf({origin.x, y}, pinned).y) + 0.5f;
    under->AddLine(ImVec2(left, at), ImVec2(right, at), k == 0.0f ? AxisColour : LineColour);
  }
}

}  // namespace Nimb
