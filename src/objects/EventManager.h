#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <typeinfo>
#include <unordered_map>

#include "objects/IEvent.h"

namespace Nimb {

// Delivers events synchronously to the one handler registered for their type.
class EventManager {
 public:
  using Handler = std::function<void(IEvent&)>;

  static EventManager& Instance();

  // Stores or replaces the handler for the type.
  void Subscribe(EventType type, Handler handler);
  // Calls the handler registered for the event's type before returning; nothing without one.
  void Dispatch(IEvent& event);
  // Collisions (type 3) are dispatched; events of every other type are not delivered.
  void Post(IEvent& event);
  // Forget every handler (tests and replays; the game never unsubscribes).
  void Clear() { handlers.clear(); }

  // A handler that down-casts the event to E (aborting loudly on a mismatch), copies it and
  // calls (system->*method)(copy). The copy is the handler's own.
  template <class E, class S>
  static Handler createEventCallback(S* system, void (S::*method)(E)) {
    return [system, method](IEvent& event) {
      E* typed = dynamic_cast<E*>(&event);
      if (!typed) {
        std::fprintf(stderr, "EventManager: event of type %u is not a %s\n", event.GetType(),
                     typeid(E).name());
        std::abort();
      }
      E copy = *typed;
      (system->*method)(copy);
    };
  }

 private:
  std::unordered_map<EventType, Handler> handlers;
};

}  // namespace Nimb
