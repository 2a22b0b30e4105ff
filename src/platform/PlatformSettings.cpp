/*
 * Holds one settings object for the whole process and reads the frame limiter's switch from the
 * environment.
 */
#include "platform/PlatformSettings.h"

#include <cstdlib>
#include <cstring>

namespace Nimb {

bool FrameLimitFromEnvironment() {
  const char* value = std::getenv("TOVELUNE_FRAME_LIMIT");
  return !value || std::strcmp(value, "0") != 0;
}

PlatformSettings& GetPlatformSettings() {
  static PlatformSettings settings;
  return settings;
}

}  // namespace Nimb
