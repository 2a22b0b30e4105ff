#pragma once

namespace Nimb {

// Modules with process-wide state (input bits, window flags, event handlers, counters) register
// a function that puts it back to its start-up value. Safe to call from module-level initialisers.
void AddProcessResetHook(void (*hook)());

// Runs every registered hook, in registration order (Engine::Reset, between two sets of systems).
void RunProcessResetHooks();

}  // namespace Nimb
