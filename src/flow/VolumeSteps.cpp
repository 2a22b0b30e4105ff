/*
 * Converts the two stored volumes between fractions and whole steps, and writes them to the
 * settings, the sound system and the page. The settings hold the only copy: Move changes it and
 * Show reads it again, so a caller has to call Show after Move for the page to follow.
 */
#include "flow/VolumeSteps.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundSystem.h"
#include "objects/GameNames.h"
#include "objects/GameObject.h"
#include "platform/PlayerSettings.h"
#include "rendering/Sprite.h"

namespace Nimb {

int VolumeSteps::StepOf(float volume) {
  if (!(volume > 0.0f)) return 0;  // NaN too
  // Rounds to the nearest step, then caps it: 0.26 gives 2.6 and so step 3, while 1.7 gives 17 and
  // is held at 10.
  return std::min(Steps, static_cast<int>(std::lround(volume * Steps)));
}

bool VolumeSteps::Move(Which which, int delta, SoundSystem* sound) {
  PlayerSettings& settings = GetPlayerSettings();
  float& volume = which == Which::Music ? settings.MusicVolume : settings.EffectsVolume;
  const int from = StepOf(volume);
  const int to = std::clamp(from + delta, 0, Steps);
  // At an end, such as step 10 with +1, the clamp gives the same step back and nothing is applied
  // or saved.
  if (to == from) return false;
  volume = static_cast<float>(to) / Steps;
  if (sound) sound->ApplyVolumes(settings.MusicVolume, settings.EffectsVolume);
  SavePlayerSettings();
  return true;
}

std::string VolumeSteps::Shown(int step) {
  const std::string digits = std::to_string(step);
  return digits.size() < 2 ? " " + digits : digits;
}

void VolumeSteps::Show(ObjectList& page) {
  const PlayerSettings& settings = GetPlayerSettings();
  const int music = StepOf(settings.MusicVolume);
  const int effects = StepOf(settings.EffectsVolume);
  for (GameObject* object : page) {
    auto* sprite = object->GetComponentAs<Sprite>();
    if (!sprite) continue;
    // The step is used directly as the frame number, so a meter's sprite needs frames 0 to 10.
    if (object->Name == Names::MusicVolumeMeter)
      sprite->FrameIndex = static_cast<std::uint32_t>(music);
    else if (object->Name == Names::EffectsVolumeMeter)
      sprite->FrameIndex = static_cast<std::uint32_t>(effects);
    else if (object->Name == Names::MusicVolumeValue)
      sprite->SetText(Shown(music));
    else if (object->Name == Names::EffectsVolumeValue)
      sprite->SetText(Shown(effects));
  }
}

}  // namespace Nimb
