#pragma once

#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "objects/IEvent.h"

namespace Nimb {

// What an effect request spawns: a sparkle (one object), a splash (two objects, the first drawn
// above the scene at weight 8.4) or vines (one object).
enum VfxKind : std::int32_t {
  SparkleEffect = 0,
  SplashEffect = 2,
  VineEffect = 3,
};

// A request to the effects system to place an effect object made from Archetype at Position.
// Hazards and collectibles own one and fill it before sending.
class VfxEvent : public IEvent {
 public:
  EventType GetType() const override { return VfxEventType; }
  // Effect requests carry no label.
  void SetLabel(const std::string&) override {}
  std::string GetLabel() const override { return std::string(); }

  std::int32_t Kind = SparkleEffect;
  std::string Archetype = "Collection_Sparkle";
  Vec2 Position{-8000.0f, -8000.0f};  // world units
};

}  // namespace Nimb
