/*
 * Looks the latest counter value up among the sound system's instances and reads the event path
 * from that instance's description.
 */
#include "support/SoundProbe.h"

#include "audio/SoundSystem.h"
#include "platform/AudioStudio.h"

namespace Nimb::Testing {

std::string LastStartedEvent(SoundSystem& sound) {
  const auto found = sound.Instances.find(SoundSystem::InstanceCounter());
  if (found == sound.Instances.end()) return "";
  Studio::EventDescription* description = nullptr;
  found->second->getDescription(&description);
  // Zeroed, so without a description the result is "".
  char path[256] = {};
  if (description) description->getPath(path, sizeof path, nullptr);
  return path;
}

}  // namespace Nimb::Testing
