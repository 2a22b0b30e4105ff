#pragma once

#include "engine/Math.h"

namespace Nimb {

// How the locked camera follows the cat in a scene, from the scene file's "Camera" member. The
// defaults are the plain follow: the camera eases towards the cat itself.
struct CameraSettings {
  // World units the camera aims ahead of the cat, in the direction it faces ("LookAhead").
  float LookAhead = 0.0f;
  // The vertical rule ("HoldHeight"): the camera keeps the height at which the cat last stood and
  // moves only when it lands at a new height, or when the cat goes more than DeadZone.y above or
  // DeadZone.x below that height ("DeadZone": [below, above], world units).
  bool HoldHeight = false;
  Vec2 DeadZone{0.0f, 0.0f};
  // The highest point the camera's centre goes to ("Ceiling", world units), so that the view stays
  // inside the painted sky even while the cat flies (F8); none unless the file gives one.
  bool HasCeiling = false;
  float Ceiling = 0.0f;
};

}  // namespace Nimb
