#pragma once

namespace Nimb {

class IComponent;

// The moving platform's panel: its fields ("MoveSpeed" with its buttons, "DirectRestart", the
// point list), then "Add Point" and "Remove Last Point".
class MovingPlatformPanel {
 public:
  static void Draw(IComponent& component);
};

}  // namespace Nimb
