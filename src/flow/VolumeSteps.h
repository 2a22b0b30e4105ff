#pragma once

#include <string>

#include "scenes/GameObjectManager.h"

namespace Nimb {

class SoundSystem;

// The Options page's two volumes, music and effects, in steps of a tenth: 0 (silent) to 10 (as
// mixed). A step changes the player's setting, the sound system's buses and the settings file at
// once; the page shows each volume as the frame of its meter and as a number.
class VolumeSteps {
 public:
  static constexpr int Steps = 10;
  enum class Which { Music, Effects };

  // The step nearest to a volume of 0 to 1 (a value outside is taken as its end).
  static int StepOf(float volume);
  // Moves the volume by `delta` steps, held between 0 and Steps; when it changed, applies both
  // volumes to the sound system (when there is one) and saves the settings. True when it changed.
  static bool Move(Which which, int delta, SoundSystem* sound);
  // Sets the page's meters and numbers to the settings' steps; nothing for objects it lacks.
  static void Show(ObjectList& page);
  // The number a row shows for a step: two characters, " 0" to "10", so it stays in place.
  static std::string Shown(int step);
};

}  // namespace Nimb
