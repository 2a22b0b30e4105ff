/*
 * Polls a condition against a steady clock, which changes of the system time do not touch.
 */
#include "support/WaitUntil.h"

#include <chrono>
#include <thread>

namespace Nimb::Testing {

bool WaitUntil(const std::function<bool()>& done, int timeoutMs, int everyMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // Asked before the deadline is checked, so a zero timeout still asks once.
  do {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

}  // namespace Nimb::Testing
