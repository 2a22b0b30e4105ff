#pragma once

#include <string>

#include "ui/ButtonActions.h"

namespace Nimb {

class GameFlow;
class SoundSystem;
class Window;

// The menu actions the buttons run: each name opens or closes a page, changes the scene, mutes the
// audio, switches the window mode or quits.
class MenuActions final : public ButtonActions {
 public:
  static constexpr SystemType Type = MenuActionsType;

  // Resolves the game flow, the window and the sound system.
  void Init() override;
  void Update(float) override {}
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

  // Runs the action named exactly `name` (case-sensitive): "ResumeGame", "CloseGame",
  // "SetToLevel1", "ToggleMute", "OpenOptions", "CloseOptions", "TryToQuit", "DoNotQuit",
  // "OpenCredits", "ToggleWindow", "OpenHowToPlay", "Restart", "GoToMainMenu", "CloseHowToPlay".
  // Any other name does nothing and returns false.
  bool CallAction(const std::string& name) override;

 private:
  GameFlow* flow = nullptr;      // resolved in Init
  Window* window = nullptr;      // resolved in Init
  SoundSystem* sound = nullptr;  // resolved in Init
};

}  // namespace Nimb
