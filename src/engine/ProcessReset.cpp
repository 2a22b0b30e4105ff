#include "engine/ProcessReset.h"

#include <vector>

namespace Nimb {

namespace {

// Created on first use, so hooks added by module-level initialisers of any file are kept.
std::vector<void (*)()>& ResetHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}

}  // namespace

void AddProcessResetHook(void (*hook)()) { ResetHooks().push_back(hook); }

void RunProcessResetHooks() {
  for (auto hook : ResetHooks()) hook();
}

}  // namespace Nimb
