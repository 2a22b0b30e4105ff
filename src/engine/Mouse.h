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
  // Latch the buttons use to act once on a release of the left mouse button.
  bool ReleaseSeen = false;
  // The view the cursor is mapped through (column-vector form): not owned, the camera's ViewMatrix,
  // handed over in the camera's Init; the identity while null.
  const Mat4* View = nullptr;
};

}  // namespace Nimb
