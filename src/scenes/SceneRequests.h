#pragma once

#include <string>

#include "engine/ISystem.h"

namespace Nimb {

// What play can ask of the game flow: a fade to another scene. The flow stands above the layers
// that ask (flow/GameFlow.h implements it); they reach it as Engine::Get<SceneRequests>().
class SceneRequests : public ISystem {
 public:
  static constexpr SystemType Type = GameFlowType;

  // Asks for a fade to the scene `name`.
  virtual void ChangeScene(const std::string& name) = 0;
};

}  // namespace Nimb
