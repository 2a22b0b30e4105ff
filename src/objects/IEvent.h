#pragma once

#include <cstdint>
#include <string>

namespace Nimb {

// Identifies an event kind; the key under which the event is delivered.
using EventType = std::uint32_t;

inline constexpr EventType SoundEventType = 0;
inline constexpr EventType CollisionEventType = 3;
inline constexpr EventType VfxEventType = 4;

// Base of events: plain copyable values that a sender fills and hands to the EventManager.
class IEvent {
 public:
  virtual ~IEvent() = default;
  virtual EventType GetType() const = 0;
  virtual void SetLabel(const std::string& label) = 0;
  virtual std::string GetLabel() const = 0;
};

}  // namespace Nimb
