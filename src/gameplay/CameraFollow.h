#pragma once

#include "engine/ISystem.h"

namespace Nimb {

class Camera;
class GameObjectManager;

// The camera follow rule: in every step the camera eases towards the current scene's "Player",
// else its "WinEffect"; with neither it sits at (0, 0).
class CameraFollow : public ISystem {
 public:
  static constexpr SystemType Type = CameraFollowType;

  // Resolves the object manager and the camera.
  void Init() override;
  // The camera follows the current scene's "Player", else its "WinEffect"; with neither it sits at
  // (0, 0), locked or not.
  void Update(float dt) override;
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

 private:
  GameObjectManager* objects = nullptr;  // resolved in Init
  Camera* camera = nullptr;              // resolved in Init
};

}  // namespace Nimb
