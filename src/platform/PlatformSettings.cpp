#include "platform/PlatformSettings.h"

namespace Nimb {

PlatformSettings& GetPlatformSettings() {
  static PlatformSettings settings;
  return settings;
}

}  // namespace Nimb
