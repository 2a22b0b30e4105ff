#pragma once

#include <cstdint>

#include "engine/ISystem.h"

namespace Nimb {

// Stands for a trace log; its only visible behaviour is its shutdown line.
class TraceFiles : public ISystem {
 public:
  static constexpr SystemType Type = TraceFilesType;

  void Init() override {}
  void Update(float) override {}
  void Draw() override {}
  std::int32_t GetType() override { return Type; }
  ~TraceFiles() override;
};

}  // namespace Nimb
