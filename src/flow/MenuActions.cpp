/*
 * Turns the action name of a pressed button into a call on the game flow, the window or the sound
 * system, and keeps the Options page in step with the result. CallAction looks the name up in a
 * table and runs the matching entry. Changes to mute, volume or window mode are kept in the player
 * settings, and then ShowStates reads the state back onto the page. Update repeats ShowStates, so
 * a change made elsewhere shows as well. Init has to run first: without the flow, CallAction
 * returns false and ShowStates does nothing.
 */
#include "flow/MenuActions.h"

#include <functional>
#include <utility>

#include "audio/SoundSystem.h"
#include "engine/Engine.h"
#include "engine/Window.h"
#include "platform/AudioStudio.h"
#include "flow/GameFlow.h"
#include "flow/VolumeSteps.h"
#include "platform/PlayerSettings.h"
#include "objects/GameNames.h"
#include "objects/GameObject.h"
#include "rendering/Sprite.h"
#include "scenes/GameObjectManager.h"
#include "ui/Button.h"

namespace Nimb {

void MenuActions::Init() {
  Engine& engine = Engine::Instance();
  flow = engine.Get<GameFlow>();
  window = engine.Get<Window>();
  sound = engine.Get<SoundSystem>();
  objects = engine.Get<GameObjectManager>();
}

void MenuActions::ShowStates() {
  if (!objects || !flow) return;
  ObjectList* page = objects->FindList(Names::OptionsOverlay);
  if (!page) return;
  bool muted = false;
  if (sound) sound->FinishStart();  // the buses are there once the sound system has started
  // With no sound system or no master bus, `muted` stays false and the page shows the sound as on.
  if (sound)
    if (auto master = sound->Buses.find(Names::MasterBus); master != sound->Buses.end())
      master->second->getMute(&muted);
  for (GameObject* object : *page) {
    auto* sprite = object->GetComponentAs<Sprite>();
    if (!sprite) continue;
    if (object->Name == Names::WindowStateLabel)
      sprite->SetText(flow->Fullscreen ? Names::ShownFullscreen : Names::ShownWindowed);
    else if (object->Name == Names::MuteStateLabel)
      sprite->SetText(muted ? Names::ShownSoundOff : Names::ShownSoundOn);
    else if (object->Name == Names::MuteButton)
      if (auto* button = dynamic_cast<Button*>(GetBehavior(*object))) {
        // The three faces are swapped as one set, so hovering or pressing the button can't bring
        // back the speaker of the other state.
        const Names::ButtonFaces& faces = muted ? Names::SoundOffFaces : Names::SoundOnFaces;
        button->SetFaces(faces.Idle, faces.Hover, faces.Pressed);
      }
  }
  VolumeSteps::Show(*page);
}

void MenuActions::MoveVolume(VolumeSteps::Which which, int delta) {
  VolumeSteps::Move(which, delta, sound);
  // Runs even when the volume was already at its end and Move changed nothing.
  ShowStates();
}

bool MenuActions::CallAction(const std::string& name) {
  // The entries below use `flow` without a test of their own, so this check covers them all.
  if (!flow) return false;
  using Action = std::pair<const char*, std::function<void()>>;
  // In the order the names are tested.
  const Action actions[] = {
      {"ResumeGame", [&] { flow->SetPaused(false); }},
      {"CloseGame", [&] { flow->Close(); }},
      {"SetToLevel1", [&] { flow->ChangeScene(Names::Level1); }},
      {"ToggleMute",
       [this] {
         // Each bus flips on its own.
         if (!sound) return;
         // If the buses did not exist yet, the loop would find nothing to flip and the press would
         // be lost.
         sound->FinishStart();
         for (auto& [path, bus] : sound->Buses) {
           bool muted = false;
           bus->getMute(&muted);
           bus->setMute(!muted);
         }
         // Kept as the master bus has it: every bus follows it at the next start.
         if (auto master = sound->Buses.find(Names::MasterBus); master != sound->Buses.end())
           master->second->getMute(&GetPlayerSettings().Mute);
         SavePlayerSettings();
         ShowStates();
       }},
      {"OpenOptions", [&] { flow->OptionsOpen = true; }},
      {"CloseOptions", [&] { flow->OptionsOpen = false; }},
      {"TryToQuit", [&] { flow->SetQuitting(true); }},
      {"DoNotQuit", [&] { flow->SetQuitting(false); }},
      {"OpenCredits", [&] { flow->ChangeScene(Names::Credits); }},
      {"ToggleWindow",
       [&] {
         // The flag flips even without a window, so the label and the saved setting still follow
         // the press.
         if (flow->Fullscreen) {
           if (window) window->EnterWindowed();
           flow->Fullscreen = false;
         } else {
           if (window) window->EnterFullscreen();
           flow->Fullscreen = true;
         }
         GetPlayerSettings().Fullscreen = flow->Fullscreen;
         SavePlayerSettings();
         ShowStates();
       }},
      {"OpenHowToPlay", [&] { flow->HowToPlayOpen = true; }},
      {"Restart", [&] { flow->Restart(); }},
      {"GoToMainMenu", [&] { flow->ChangeScene(Names::MainMenu); }},
      {"CloseHowToPlay", [&] { flow->HowToPlayOpen = false; }},
      {"MusicDown", [this] { MoveVolume(VolumeSteps::Which::Music, -1); }},
      {"MusicUp", [this] { MoveVolume(VolumeSteps::Which::Music, +1); }},
      {"EffectsDown", [this] { MoveVolume(VolumeSteps::Which::Effects, -1); }},
      {"EffectsUp", [this] { MoveVolume(VolumeSteps::Which::Effects, +1); }},
  };
  for (const Action& action : actions)
    if (name == action.first) {
      // True means the name was known, not that anything changed: "ToggleMute" without a sound
      // system returns true too.
      action.second();
      return true;
    }
  return false;
}

}  // namespace Nimb
