#pragma once

#include <cstdint>

#include "engine/Math.h"

namespace Nimb {

class GameObject;

// Keeps an object's collider box in step with its picture while the designer works on it: when
// the editor changes the Scale of the selected object, its RectCollider's Dimensions and
// TranslationOffset scale with it (by the ratio to the Scale the object had when the designer
// started on it, so that typing a value through 0 loses nothing); and "Fit collider to sprite"
// makes the box the drawn quad (half the Scale each side, centred). What play does to the Scale
// (a turning cat) is not followed: only a change made between Before and After is.
class ColliderFit {
 public:
  // Before the editor's windows and pointer work on `object` (the selection, or null) in a frame.
  void Before(GameObject* object);
  // After them: when the Scale changed in between, the collider follows.
  void After(GameObject* object);

  // Whether the object has what a fit needs: a Transform, a Sprite and a RectCollider.
  static bool CanFit(const GameObject& object);
  // The collider box becomes the sprite's quad; false when the object cannot be fitted.
  static bool FitToSprite(GameObject& object);

 private:
  // Where the designer started: the Scale and the box the following scales from.
  void Rebase(Vec2 scale, Vec2 dimensions, Vec2 offset);

  const GameObject* held = nullptr;  // compared only, never reached through
  std::uint64_t heldSerial = 0;
  Vec2 baseScale{0.0f, 0.0f};
  Vec2 baseDimensions{0.0f, 0.0f};
  Vec2 baseOffset{0.0f, 0.0f};
  // The object as Before or After last left it: anything else changing it starts a new base.
  Vec2 lastScale{0.0f, 0.0f};
  Vec2 lastDimensions{0.0f, 0.0f};
  Vec2 lastOffset{0.0f, 0.0f};
  bool noted = false;  // Before noted the object of this frame
};

}  // namespace Nimb
