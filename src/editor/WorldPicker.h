#pragma once

#include "engine/Math.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

class GameObject;

// Finds and moves objects in the world for the level editor's click-to-select and drag.
class WorldPicker {
 public:
  // The box an object covers in the world: its collider's box when it has one, else its
  // picture's square (the transform's scale). False for an object without transform or sprite,
  // which shows nothing to click.
  static bool Box(const GameObject& object, Vec2& centre, Vec2& halfSize);
  // The object of `list` a click at `point` picks, or null: nothing when an object of `above` (what
  // is drawn over the list and takes clicks: menu pages, HUD buttons, which hang on the view: the
  // click is at `abovePoint` on their scale) covers the point; else the
  // smallest object whose box holds it (the last drawn of equal ones). A background layer (of the
  // archetype "Background") is picked only when it is the list's only object there. Objects
  // marked for deletion are passed over.
  static GameObject* Pick(const ObjectList& list, const ObjectList& above, Vec2 point, Vec2 abovePoint);
  // Whether the object's box holds the point (false for one without a box or marked for deletion).
  static bool Covers(const GameObject& object, Vec2 point);
  // Moves the object by `delta` world units: its translation and the start it is saved with, its
  // physics' previous position (so that the move is not taken for motion) and a moving platform's
  // path. A `pinned` object (an overlay's, placed from the camera every step) moves its offsets.
  static void MoveBy(GameObject& object, Vec2 delta, bool pinned);
};

}  // namespace Nimb
