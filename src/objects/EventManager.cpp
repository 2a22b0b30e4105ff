#include "objects/EventManager.h"

#include "engine/ProcessReset.h"

namespace Nimb {

namespace {
void ClearHandlers() { EventManager::Instance().Clear(); }
const bool resetHookAdded = (AddProcessResetHook(&ClearHandlers), true);
}  // namespace

EventManager& EventManager::Instance() {
  static EventManager manager;
  return manager;
}

void EventManager::Subscribe(EventType type, Handler handler) { handlers[type] = std::move(handler); }

void EventManager::Dispatch(IEvent& event) {
  const auto it = handlers.find(event.GetType());
  if (it == handlers.end() || !it->second) return;
  // A copy, so that a handler which subscribes again cannot destroy itself mid-call.
  Handler handler = it->second;
  handler(event);
}

void EventManager::Post(IEvent& event) {
  if (event.GetType() == CollisionEventType) Dispatch(event);
}

}  // namespace Nimb
