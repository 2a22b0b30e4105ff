#pragma once

#include "engine/ISystem.h"

namespace Nimb {

// Queues the first scene at start-up and tells the camera what to follow in every step.
class SceneManager : public ISystem {
 public:
  static constexpr SystemType Type = SceneManagerType;

  // Queues the scene "StartToBlack" (after the object manager's Init has queued the overlays).
  void Init() override;
  void Update(float) override {}
  void Draw() override {}
  std::int32_t GetType() override { return Type; }
};

}  // namespace Nimb
