#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Nimb {

class Engine;
class GameObject;
class GameObjectManager;
class Keyboard;
class SoundEvent;
class SoundSystem;

using ObjectList = std::vector<GameObject*>;

// The game's frame around the objects: which scene is played and which pages are open, the pause
// menu, the fade between two scenes with its audio, the splash sequence, the credits and the
// cursor mode. It decides what the object manager updates and draws in each step; the objects
// themselves stay in the manager's lists.
//
// The flags and scene names here are also reachable under the same names on the object manager,
// which is where the rest of the game looks for them.
class GameFlow {
 public:
  // `objects` is the manager that owns this flow; neither is used before Init.
  GameFlow(Engine& engine, GameObjectManager& objects);
  GameFlow(const GameFlow&) = delete;
  GameFlow& operator=(const GameFlow&) = delete;
  ~GameFlow();

  // Full-screen flag on, pause off; resolves the keyboard, the sound system and the camera;
  // installs the window's close hook (the quit confirmation while paused) and the keyboard's
  // escape hook (the pause toggle).
  void Init();
  // One step of the object manager: splash skip and cursor, then either the current scene, the
  // HUD and the open menus, or the fade. dt in seconds.
  void Update(float dt);
  // The current scene (only the player's controller while paused), the HUD, the open menus.
  void UpdateObjects(float dt);
  // The open menu pages (pause, quit, options, how-to-play).
  void UpdateMenuOverlays(float dt);
  // Before drawing: the credits are pinned to the camera.
  void PrepareDraw();
  // The objects one draw pass draws, in drawing order: scene, HUD, fade picture, menu pages.
  ObjectList DrawOrder() const;

  // Open or close the pause menu; refused on the splash screens and during a fade.
  void SetPaused(bool paused);
  // Open or close the quit confirmation; refused on the start and splash scenes and during a fade.
  void SetQuitting(bool quitting);

  // Whether every fade picture's opacity has reached the threshold: at or above it for
  // thresholds from 1 up, at or below it for thresholds up to 0.5; always for an empty list.
  bool TransitionReached(float threshold) const;
  // One fade step over the transition overlay.
  void UpdateTransition(float dt);
  // Gives the first fade picture the picture of the destination NextScene.
  void SetLoadingScreen();
  // The fade picture's sprite source for a destination, or "" when it stays as it is.
  static std::string LoadingPicture(const std::string& nextScene);

  // Records the current scene's audio and makes the sound event sent at the fade's end.
  void SetStartAudio(const std::string& path, const std::string& label);
  void SetEndAudio(const std::string& path, const std::string& label);

  std::string NextScene;      // where the running transition leads
  std::string PreviousScene;  // current when the last transition began
  std::string StartAudio[2];  // path, label
  std::string EndAudio[2];    // path, label
  bool Paused = false;
  bool TransitionActive = false;
  bool SceneLoaded = false;  // a file was read since the last scene change was asked for
  bool OptionsOpen = false;
  bool Quitting = false;
  bool Fullscreen = false;
  bool HowToPlayOpen = false;
  std::unique_ptr<SoundEvent> StartAudioEvent;  // null until a scene sets its audio
  std::unique_ptr<SoundEvent> EndAudioEvent;
  float FadeInEnd = 0.5f;     // opacity at which the fade-out ends
  float SplashTimer = 1.0f;   // splash countdown, lowered by dt x 0.2 per step
  float FadeSpeed = 0.5f;     // opacity change per second of dt
  float CreditsSpeed = 0.0f;  // credits scroll step, world units per update

 private:
  // Walks the current scene by index: finished sparkles are marked, marked objects swapped out,
  // every other object updated; then the collision pass and the sort.
  void UpdateScene(float dt);
  // Whether the HUD is drawn now.
  bool HudShown() const;
  // The menu pages drawn now (list names), in drawing order.
  std::vector<const char*> MenuPagesShown() const;
  // Behind the opaque fade: the old scene goes (with its end audio), the next one is queued.
  void Swap();
  // Posts and dispatches a scene's audio event at once.
  static void Send(SoundEvent& event);
  SoundSystem* Sound();

  // Steps whose rules arrive with the game flow and the credits.
  void SkipSplashOnSpace();
  void SetCursorMode();
  void CountDownSplash(float dt);
  void ScrollCredits(GameObject& object);
  void CheckCreditsEnd();

  Engine& engine;
  GameObjectManager& objects;
  Keyboard* keyboard = nullptr;        // resolved in Init
  SoundSystem* soundSystem = nullptr;  // resolved in Init
};

}  // namespace Nimb
