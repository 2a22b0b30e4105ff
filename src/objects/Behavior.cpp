/*
 * Applies a requested state change before the step's own work.
 */
#include "objects/Behavior.h"

namespace Nimb {

void Behavior::Update(float dt) {
  if (NextState != CurrState) {
    OnExit();
    // Switched between the hooks, so OnExit still sees the old state and OnInit the new one.
    CurrState = NextState;
    OnInit();
  }
  OnUpdate(dt);
}

}  // namespace Nimb
