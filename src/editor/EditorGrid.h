#pragma once

#include <cstdint>

#include "editor/IImGuiWindow.h"
#include "engine/Math.h"

namespace Nimb {

class Camera;

// The editor window "Grid": snapping on or off and the grid's size. While snapping is on, an object
// dragged in the world (and one pasted) lands on the grid, and the grid is drawn over the world
// in faint lines. In a level the grid is the world's (lines through x = 0, y = 0 and every Size
// units from there); in an overlay it is the view's (through the middle of the screen), since
// the overlay's objects are placed by their offsets from it.
class EditorGrid : public IImGuiWindow {
 public:
  static constexpr std::int32_t WindowType = 6;
  static constexpr float DefaultSize = 50.0f;  // world units
  static constexpr float SmallestSize = 1.0f;
  // Fewer picture pixels than this between two lines draws only every second, fourth... line.
  static constexpr float ClosestLines = 8.0f;

  using IImGuiWindow::IImGuiWindow;

  void Init() override;
  void Draw() override;
  std::int32_t GetWindowType() override { return WindowType; }

  // The nearest multiple of `size` to `value`, halves away from zero (so the grid is the same on
  // both sides of 0), never -0. A size below SmallestSize leaves the value as it is.
  static float Snap(float value, float size);
  // Where something meant to be at `free` goes: the nearest grid point while snapping is on,
  // else `free`.
  Vec2 Place(Vec2 free) const;
  // The grid lines over the world (or, `pinned`, over the view) as the camera shows it, into
  // ImGui's background list: over the game's picture, under the windows. Nothing while off.
  void DrawLines(const Camera& camera, bool pinned) const;

  bool On = false;
  float Size = DefaultSize;
};

}  // namespace Nimb
