#pragma once

#include "engine/ISystem.h"

namespace Nimb {

class Engine;

class LevelEditor : public ISystem {
 public:
  static constexpr SystemType Type = LevelEditorType;

  // The engine under construction; only its system list may be used before Init.
  explicit LevelEditor(Engine& engine) : engine(engine) {}

  void Init() override {}
  void Update(float) override {}
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

 private:
  Engine& engine;
};

}  // namespace Nimb
