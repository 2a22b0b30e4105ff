#pragma once

#include <vector>

#include "engine/ISystem.h"
#include "engine/Math.h"

namespace Nimb {

class Button;

// Which menu button the keyboard is on. The buttons updated in a step tell the focus where they
// are (Visit); the focus moves among the buttons of the last group updated in the step before
// (the page on top: the flow starts a group for the scene and for each page it walks), in reading
// order, top to bottom and then left to right. Down, Right and Tab go to the next button, Up and
// Left to the one before (both wrap around); Enter presses the focused button. The gamepad does
// the same: its D-pad or left stick moves the focus, its south button presses, and its east
// button is escape on a menu (in play it does nothing). Nothing is focused until one of those is
// pressed, and the focus is lost when its button is no longer shown. Keys are asked for only in
// steps in which a button is updated.
class MenuFocus : public ISystem {
 public:
  static constexpr SystemType Type = MenuFocusType;

  // What a button does in this step.
  struct Verdict {
    bool Focused = false;  // shows its hover picture
    bool Arrived = false;  // the focus came to it in this step (its hover sound)
    bool Pressed = false;  // Enter pressed it in this step (its press sound and action)
  };

  void Init() override {}
  // The step's buttons become the ones the focus moves among in the next step; the pad's east
  // press runs the escape hook when they are a menu's.
  void Update(float dt) override;
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

  // A new group of buttons starts: the scene or a menu page.
  void BeginGroup();
  // A button at `centre` (world units) is updated in this step; what it should do. The first
  // visit of a step reads the keys and moves the focus.
  Verdict Visit(const Button* button, Vec2 centre);
  // The focused button, or null; only to compare with (it may be gone).
  const Button* Focused() const { return focused; }

 private:
  struct Place {
    const Button* Which;
    Vec2 Centre;
  };
  void Navigate();

  std::vector<std::vector<Place>> groups{{}};  // this step's, by group
  std::vector<Place> shown;                    // the last non-empty group of the step before
  const Button* focused = nullptr;
  bool navigated = false;  // this step's keys are read
  bool arrived = false;
  bool pressed = false;
};

}  // namespace Nimb
