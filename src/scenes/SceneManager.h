#pragma once

#include "engine/ISystem.h"

namespace Nimb {

class Camera;
class GameObjectManager;

// Queues the first scene at start-up and tells the camera what to follow in every step.
class SceneManager : public ISystem {
 public:
  static constexpr SystemType Type = SceneManagerType;

  // Resolves the object manager and the camera; queues the scene "StartToBlack" (after the object
  // manager's Init has queued the overlays).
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
