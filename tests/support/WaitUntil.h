#pragma once
// Waiting for a program that answers at its own pace (slow in the sanitizer build on a busy
// machine): a condition asked again and again until it holds or the time is up.

#include <functional>

namespace Nimb::Testing {

// Whether `done` comes true within `timeoutMs`, asked first at once and then every `everyMs`.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs, int everyMs = 100);

}  // namespace Nimb::Testing
