#pragma once

#include <cstdint>

#include "engine/ISystem.h"

namespace Nimb {

// Timing of the last update step. Written only by Engine::Update.
class Time : public ISystem {
 public:
  static constexpr SystemType Type = TimeType;

  void Init() override {}
  void Update(float) override {}
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

  std::int64_t StepStartNs = 0;  // monotonic clock, ns, when the last Engine::Update began
  std::int64_t StepEndNs = 0;    // the same clock when it ended
  float UpdateMs = 0.0f;         // duration of the last update, milliseconds
};

}  // namespace Nimb
