#pragma once

#include <cstdint>

#include "engine/ISystem.h"
#include "engine/Math.h"

namespace Nimb {

// Hides the system cursor and maps the cursor into the camera's space for the buttons. The camera
// hands over its view matrix when it starts (View).
class Mouse : public ISystem {
 public:
  static constexpr SystemType Type = MouseType;

  // Hides the cursor over the window.
  void Init() override;
  // Maps the cursor through View into Position.
  void Update(float dt) override;
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

  struct IntPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
  };
  // The cursor's offset from the centre of the view in world units (camera scale applied,
  // camera position not added); (0, 0) until the first update.
  IntPoint Position;
  // The same offset on the scale of what hangs on the view (the HUD, the menus), which the free
  // camera's zoom does not change: mapped through ScreenView.
  IntPoint ScreenPosition;
  // Whether the mouse button (0 = left) is held for the game: never while captured.
  static bool IsButtonDown(int button);
  // While captured (the pointer is over the editor's windows or working one of its widgets),
  // clicks do not reach the game (process-wide, like the key bits; a process reset clears it).
  static void SetCaptured(bool captured);
  static bool IsCaptured();
  // A point of the window (client pixels from the top left) as a point of the design-size
  // picture, which a window of another size shows letterboxed.
  static Vec2 PictureFromWindow(Vec2 cursor, int windowWidth, int windowHeight);

  // Latch the buttons use to act once on a release of the left mouse button.
  bool ReleaseSeen = false;
  // The view the cursor is mapped through (column-vector form): not owned, the camera's ViewMatrix,
  // handed over in the camera's Init; the identity while null.
  const Mat4* View = nullptr;
  // The camera's ScreenMatrix, handed over with View; the identity while null.
  const Mat4* ScreenView = nullptr;

 private:
  // The offset from the view's centre of the normalised point (nx, ny) through `view`.
  static IntPoint Through(const Mat4* view, float nx, float ny);
};

}  // namespace Nimb
