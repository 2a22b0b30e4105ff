#pragma once

#include "engine/ISystem.h"

namespace Nimb {

class ParticleSystem : public ISystem {
 public:
  static constexpr SystemType Type = ParticleSystemType;

  void Init() override {}
  void Update(float) override {}
  void Draw() override {}
  std::int32_t GetType() override { return Type; }
};

}  // namespace Nimb
