#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace Nimb {

// Where the game's flow stands: the scene, the scene it is going to, and the flow's flags. A
// captured state and a recording's checkpoint both hold it; the hash, the checkpoint lines and the
// differences take the flags through Flags() and FlagNames, in that one order.
struct SceneFlags {
  static constexpr std::size_t FlagCount = 5;
  static constexpr std::array<const char*, FlagCount> FlagNames = {"Paused", "Quitting", "OptionsOpen",
                                                                   "HowToPlayOpen", "TransitionActive"};

  std::string CurrentScene;
  std::string NextScene;
  bool Paused = false;
  bool Quitting = false;
  bool OptionsOpen = false;
  bool HowToPlayOpen = false;
  bool TransitionActive = false;

  // The flags in FlagNames' order, to read or to set.
  std::array<bool, FlagCount> Flags() const;
  std::array<bool*, FlagCount> Flags();

  bool operator==(const SceneFlags&) const = default;
};

}  // namespace Nimb
