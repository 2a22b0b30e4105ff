#pragma once

#include <cstdint>
#include <string>

#include "objects/IEvent.h"

namespace Nimb {

// A request to play a studio event by path, delivered to the sound system by Dispatch.
class SoundEvent : public IEvent {
 public:
  SoundEvent() = default;
  SoundEvent(std::string eventPath, std::string label, std::int32_t type = 0)
      : EventPath(std::move(eventPath)), Label(std::move(label)), Type(type) {}

  EventType GetType() const override { return static_cast<EventType>(Type); }
  void SetLabel(const std::string& label) override { Label = label; }
  std::string GetLabel() const override { return Label; }

  std::string EventPath;  // studio event path, such as "event:/Boing"
  std::string Label;      // descriptive tag; not used for playing
  std::int32_t Type = 0;  // event type number; every sound event has 0
};

}  // namespace Nimb
