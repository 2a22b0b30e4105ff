#pragma once

#include "engine/ISystem.h"

namespace Nimb {

class Engine;

class Deserializer : public ISystem {
 public:
  static constexpr SystemType Type = DeserializerType;

  // The engine under construction; only its system list may be used before Init.
  explicit Deserializer(Engine& engine) : engine(engine) {}

  void Init() override {}
  void Update(float) override {}
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

 private:
  Engine& engine;
};

}  // namespace Nimb
