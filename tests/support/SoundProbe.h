#pragma once
// What the sound system has played, for tests that check which event a behaviour sent.

#include <string>

namespace Nimb {
class SoundSystem;
}

namespace Nimb::Testing {

// The event path of the instance the sound system started last ("" when it is gone or none was).
std::string LastStartedEvent(SoundSystem& sound);

}  // namespace Nimb::Testing
