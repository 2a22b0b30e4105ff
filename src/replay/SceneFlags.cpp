/*
 * Lists the flow's flags in FlagNames' order, as copies to read or as pointers to set them.
 */
#include "replay/SceneFlags.h"

namespace Nimb {

std::array<bool, SceneFlags::FlagCount> SceneFlags::Flags() const {
  return {Paused, Quitting, OptionsOpen, HowToPlayOpen, TransitionActive};
}

std::array<bool*, SceneFlags::FlagCount> SceneFlags::Flags() {
  return {&Paused, &Quitting, &OptionsOpen, &HowToPlayOpen, &TransitionActive};
}

}  // namespace Nimb
