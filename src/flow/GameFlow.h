#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "scenes/GameObjectManager.h"
#include "scenes/SceneRequests.h"

namespace Nimb {

class Camera;
class CollisionSystem;
class Deserializer;
class Engine;
class GameObject;
class Graphics;
class HudState;
class MenuFocus;
class ResourceManager;
class SoundSystem;
class Transform;
class VFX;

// The game's frame around the objects: which scene is played and which pages are open, the pause
// menu, the fade between two scenes with its audio, the splash sequence, the credits and the
// cursor mode. It decides what is updated and drawn in each step; the objects themselves stay in
// the object manager's lists.
class GameFlow final : public SceneRequests {
 public:
  static constexpr SystemType Type = GameFlowType;

  // `objects` holds the lists this flow walks; nothing is used before Init.
  GameFlow(Engine& engine, GameObjectManager& objects);
  GameFlow(const GameFlow&) = delete;
  GameFlow& operator=(const GameFlow&) = delete;
  ~GameFlow() override;

  // Full-screen flag on, pause off; resolves the systems it drives; installs the window's close
  // hook (the quit confirmation while paused) and the keyboard's escape hook (OnEscape).
  // Then the game starts: the six overlay files and the scene "StartToBlack" are queued.
  void Init() override;
  // One whole step of the flow: StepObjects, StepCollisions, StepFlow. dt in seconds.
  void Update(float dt) override;
  // The objects phase: space skips a splash screen, the cursor mode follows the scene; then,
  // unless a fade runs, the current scene (or only the player's controller while paused), the
  // HUD and the open menus are updated.
  void StepObjects(float dt);
  // The collisions phase: when this step updated the current scene, the player collision pass
  // over it, and the scene is sorted again.
  void StepCollisions();
  // The flow phase: the splash countdown (when the objects were stepped), or the fade with its
  // swap and the menus over it.
  void StepFlow(float dt);
  // The end of a step, once the camera has moved: what hangs on the camera (the overlays, the
  // credits) is pinned to where the view is now. The step leaves it there, so that a picture
  // drawn after it (or none) changes nothing.
  void PinToView();
  // The draw order is drawn; drawing changes no object.
  void Draw() override;
  std::int32_t GetType() override { return Type; }
  // The current scene (only the player's controller while paused), the HUD, the open menus.
  void UpdateObjects(float dt);
  // The open menu pages (pause, quit, options, how-to-play).
  void UpdateMenuOverlays(float dt);
  // The objects one draw pass draws, in drawing order: scene, HUD, fade picture, menu pages.
  ObjectList DrawOrder() const;

  // Asks for a fade to the scene `name`: the fade picture for the destination fades in over the
  // current scene, the scenes are swapped behind it, and it fades out over the new one. Asked for
  // while paused, the pause menu closes first (a fade does not run while paused).
  void ChangeScene(const std::string& name) override;
  // Back to the level the player lost (the scene current when "Lose_Scene" was asked for); the
  // previous scene when no level was lost yet.
  void Restart();
  // The next splash screen after the current one (the main menu after the last); nothing in other
  // scenes.
  void AdvanceSplash();

  // Open or close the pause menu; refused on the splash screens and during a fade.
  void SetPaused(bool paused);
  // Open or close the quit confirmation; refused on the start and splash scenes and during a fade.
  void SetQuitting(bool quitting);
  // Ends the game ("CloseGame"), unless LeaveGuard holds it.
  void Close();

  // Whether every fade picture's opacity has reached the threshold: at or above it for
  // thresholds from 1 up, at or below it for thresholds up to 0.5; always for an empty list.
  bool TransitionReached(float threshold) const;
  // One fade step over the transition overlay.
  void UpdateTransition(float dt);
  // Gives the first fade picture the picture of the destination NextScene.
  void SetLoadingScreen();
  // The fade picture's sprite source for a destination, or "" when it stays as it is.
  static std::string LoadingPicture(const std::string& nextScene);

  // Asked before the current scene is left (a scene change, the close button, Close): true when it
  // holds the leaving; it then calls `goOn` itself once the leaving may go on, or never.
  std::function<bool(std::function<void()> goOn)> LeaveGuard;

  std::string NextScene;      // where the running transition leads
  std::string PreviousScene;  // current when the last transition began
  bool Paused = false;
  bool TransitionActive = false;
  bool OptionsOpen = false;
  bool Quitting = false;
  bool Fullscreen = false;
  bool HowToPlayOpen = false;
  float FadeInEnd = 0.5f;     // opacity at which the fade-out ends
  float SplashTimer = 1.0f;   // splash countdown, lowered by dt x 0.2 per step
  float FadeSpeed = 0.5f;     // opacity change per second of dt
  float CreditsSpeed = 0.0f;  // credits scroll step, world units per update

  // Splash and credits constants.
  static constexpr float SplashCountdownRate = 0.2f;  // SplashTimer lost per second of dt
  static constexpr float SplashFadeSpeed = 0.25f;     // FadeSpeed from the first splash change on
  static constexpr float CreditsHeldSpeed = 10.0f;    // world units per update, space held
  static constexpr float CreditsRate = 50.0f;         // world units per second of dt otherwise
  static constexpr float CreditsEndY = 1500.0f;       // UI_Offsets y at which the credits end
  static constexpr std::size_t CreditsEndIndex = 5;   // the credits object whose offset counts

 private:
  // Walks the current scene by index: finished sparkles are marked, marked objects swapped out,
  // every other object updated.
  void UpdateScene(float dt);
  // The lists one draw pass draws, in drawing order.
  std::vector<std::string> DrawnLists() const;
  // Whether a menu page (options, how-to-play, the quit confirmation) lies over the scene: its
  // buttons are covered.
  bool PageOpen() const;
  // Whether the HUD is drawn now.
  bool HudShown() const;
  // The menu pages drawn now (list names), in drawing order.
  std::vector<const char*> MenuPagesShown() const;
  // The pause menu's dim while an options or how-to-play page opened from it is shown over the
  // level (the page's panel would leave the pause panel's edge showing), otherwise null.
  GameObject* PageBackdrop() const;
  // Behind the opaque fade: the old scene goes (with its end audio), the next one is queued.
  void Swap();
  // Writes the toy lines of a scene read behind the fade, which steps no objects: without it the
  // win screen's card would fade in empty and fill at its first update.
  void ShowToyLines();
  // The destination queued by the swap was not read: back to where the change started, else to
  // the main menu, else the fade ends over nothing.
  void RecoverFromUnreadScene();
  // ChangeScene once LeaveGuard let it go.
  void StartChange(const std::string& destination);
  // The fade-out is over: the transition ends and the scene's start audio plays (not for the
  // splash screens and the credits).
  void EndTransition();
  // Whether every fade picture that has a sprite is opaque; also when none has one.
  bool FadeOpaque() const;
  // Sets Paused and the pages and flips the music bus, without the checks of SetPaused.
  void ApplyPause(bool paused);
  // The transform whose offset ends the credits: the sixth object's, else the last one's that has
  // one; null when no credits object has a transform.
  Transform* CreditsMarker() const;
  // Dispatches a scene's audio event; nothing for audio no file has set.
  static void Send(const SceneAudio& audio);
  SoundSystem* Sound();
  // Walks the overlay list by index, if it exists: a marked object is taken out, every other one
  // is updated and then pinned to the camera.
  void WalkOverlay(const std::string& listName, float dt);
  // Whether a file was read since the last scene change was asked for.
  bool SceneRead() const;
  // Sets the object's Translation to the camera position plus its UI_Offsets.
  void PinToCamera(GameObject& object);

  // At the start of a step: space advances the splash sequence, also during a fade.
  void SkipSplashOnSpace();
  // Escape closes the quit confirmation when it is up; else it skips the credits, does nothing on
  // the main menu and toggles the pause menu elsewhere.
  void OnEscape();
  // At the start of a step: a press of space or of the left mouse button skips the credits (not
  // during a fade).
  void SkipCredits();
  // The pointer is usable on the menus, the end screens and while paused, gone elsewhere.
  void SetCursorMode();
  // After the scene's update: the start scene leaves at once, a splash screen when its timer runs
  // out.
  void CountDownSplash(float dt);
  // Before a credits object's update: it moves up by CreditsSpeed.
  void ScrollCredits(GameObject& object, float dt);
  // After a credits object's update: the credits end once the marker has scrolled to CreditsEndY.
  void CheckCreditsEnd();

  Engine& engine;
  GameObjectManager& objects;
  SoundSystem* soundSystem = nullptr;     // resolved in Init
  Deserializer* reader = nullptr;         // resolved in Init
  Camera* camera = nullptr;               // resolved in Init
  CollisionSystem* collisions = nullptr;  // resolved in Init
  Graphics* graphics = nullptr;           // resolved in Init
  HudState* hud = nullptr;                // resolved in Init
  VFX* effects = nullptr;                 // resolved in Init
  MenuFocus* focus = nullptr;             // resolved in Init; each walked list is a group of buttons
  ResourceManager* resources = nullptr;   // resolved in Init
  std::string lostLevel;                  // current when "Lose_Scene" was last asked for
  std::set<std::string> unreadScenes;     // destinations reported unreadable and not read since
  bool swapped = false;                   // the running transition has swapped the scenes
  bool toyLinesShown = false;             // the swapped-in scene's toy lines have been written
  bool objectsStepped = false;            // this step's objects phase updated the objects
  bool sceneWalked = false;               // this step's objects phase updated the current scene
  bool mouseWasDown = false;              // the left mouse button was held at the last step's start
  int recoveries = 0;                     // unread destinations replaced in the running transition
  float creditsRolled = 0.0f;  // scrolled since the last scene change, for credits without a marker
};

}  // namespace Nimb
