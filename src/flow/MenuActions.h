#pragma once

#include <string>

#include "flow/VolumeSteps.h"
#include "ui/ButtonActions.h"

namespace Nimb {

class GameFlow;
class GameObjectManager;
class SoundSystem;
class Window;

// The menu actions the buttons run: each name opens or closes a page, changes the scene, mutes the
// audio, steps a volume, switches the window mode or quits.
class MenuActions final : public ButtonActions {
 public:
  static constexpr SystemType Type = MenuActionsType;

  // Resolves the game flow, the window and the sound system.
  void Init() override;
  // Shows the window mode and the master bus's mute on the Options page's labels.
  void Update(float) override { ShowStates(); }
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

  // Runs the action named exactly `name` (case-sensitive): "ResumeGame", "CloseGame",
  // "SetToLevel1", "ToggleMute", "OpenOptions", "CloseOptions", "TryToQuit", "DoNotQuit",
  // "OpenCredits", "ToggleWindow", "OpenHowToPlay", "Restart", "GoToMainMenu", "CloseHowToPlay",
  // "MusicDown", "MusicUp", "EffectsDown", "EffectsUp" (one volume step, VolumeSteps::Move).
  // Any other name does nothing and returns false.
  bool CallAction(const std::string& name) override;

  // Sets the Options page's state labels: "Full Screen" or "Window Mode" as the game is now, and
  // "Sound is On" or "Sound Muted" as the master bus is, with the Mute button's speaker or crossed
  // out speaker; and the volume rows (VolumeSteps::Show).
  // Nothing when the page is not loaded.
  void ShowStates();

 private:
  void MoveVolume(VolumeSteps::Which which, int delta);

  GameFlow* flow = nullptr;              // resolved in Init
  Window* window = nullptr;              // resolved in Init
  SoundSystem* sound = nullptr;          // resolved in Init
  GameObjectManager* objects = nullptr;  // resolved in Init
};

}  // namespace Nimb
