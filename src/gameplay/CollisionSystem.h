#pragma once

#include "engine/ISystem.h"

namespace Nimb {

class CollisionSystem : public ISystem {
 public:
  static constexpr SystemType Type = CollisionSystemType;

  void Init() override {}
  void Update(float) override {}
  void Draw() override {}
  std::int32_t GetType() override { return Type; }
};

}  // namespace Nimb
