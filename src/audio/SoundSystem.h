#pragma once

#include "engine/ISystem.h"

namespace Nimb {

class Engine;

class SoundSystem : public ISystem {
 public:
  static constexpr SystemType Type = SoundSystemType;

  // The engine under construction; only its system list may be used before Init.
  explicit SoundSystem(Engine& engine) : engine(engine) {}

  void Init() override {}
  void Update(float) override {}
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

  // The game window was minimised (true) or restored (false): flips the pause state of the buses.
  void OnMinimizeChanged(bool minimized) { (void)minimized; }

 private:
  Engine& engine;
};

}  // namespace Nimb
