#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ISystem.h"

namespace Nimb {

class Camera;
class Deserializer;
class Engine;
class GameObject;
class Graphics;
class Keyboard;
class SoundEvent;
class SoundSystem;

// A scene's ordered object list. The list owns its objects.
using ObjectList = std::vector<GameObject*>;

// Owns every live object, one ordered list per scene name, and carries the game's pause,
// menu and transition state.
//
// Releasing objects: an object taken out of its list (MarkedForDeletion, or UnloadScene) is
// deleted at the end of the manager's Update, or, when the scene is unloaded, at once; but
// never while someone holds it. Code that keeps a pointer to an object across steps (the
// effect pool) calls HoldObject when it takes the pointer and LetGoObject when it forgets it;
// a held object that has left its list stays allocated until the last hold is let go. Code
// that refers to objects by list position (the editor) needs nothing: GetSceneObject returns
// null past the end.
class GameObjectManager : public ISystem {
 public:
  static constexpr SystemType Type = GameObjectManagerType;

  // The engine under construction; only its system list may be used before Init.
  explicit GameObjectManager(Engine& engine);
  // Destroys every object of every list, every prototype and every removed object.
  ~GameObjectManager() override;
  GameObjectManager(const GameObjectManager&) = delete;
  GameObjectManager& operator=(const GameObjectManager&) = delete;

  // Full-screen flag on, queues the six overlay files.
  void Init() override;
  // One step: splash and cursor, then either the current scene, HUD and open menus, or the fade.
  void Update(float dt) override;
  // Current scene, HUD, fade picture, open menus, in that order.
  void Draw() override;
  std::int32_t GetType() override { return Type; }

  // A new default object appended to the scene's list; then the current scene is sorted.
  GameObject* CreateObject(const std::string& sceneName);
  // Appends an existing object (the list takes ownership); no sorting.
  void AddToScene(GameObject* object, const std::string& sceneName);
  // A new default prototype appended to Archetypes.
  GameObject* NewArchetype();
  // The first prototype named exactly `name`, or null.
  GameObject* FindArchetype(const std::string& name) const;
  // The first object of the current scene named exactly `name`, or null.
  GameObject* FindObject(const std::string& name);
  // The object at that position of the scene's list, or null past the end.
  GameObject* GetSceneObject(const std::string& sceneName, std::int64_t index);
  // A copy of the scene's list (empty for a scene never loaded).
  ObjectList GetSceneObjects(const std::string& sceneName);
  // Sorts the current scene by ascending LayerWeight; overlays are never sorted.
  void SortCurrentScene();
  // Queues "./Data/<name>.json" for the next step's read; then sorts the current scene.
  void LoadScene(const std::string& name);
  // Destroys the scene's objects, last first (held ones when let go), and forgets the scene.
  void UnloadScene(const std::string& name);
  // Writes the scene to its file; false (with the reason on standard error) when nothing was
  // written.
  bool SaveScene(const std::string& sceneName);
  // The path SaveScene writes the scene to.
  static std::string SavePath(const std::string& sceneName);

  // Records the current scene's audio and makes the sound event sent at the fade's end.
  void SetStartAudio(const std::string& path, const std::string& label);
  void SetEndAudio(const std::string& path, const std::string& label);
  // The collectible total a scene's file gave; saved back with the scene.
  void SetCollectibleTotal(const std::string& sceneName, std::int32_t total);
  // The total recorded for the scene, or null when its file gave none.
  const std::int32_t* GetCollectibleTotal(const std::string& sceneName) const;

  // Open or close the pause menu; refused on the splash screens and during a fade.
  void SetPaused(bool paused);
  // Open or close the quit confirmation; refused on the start and splash scenes and during a fade.
  void SetQuitting(bool quitting);

  // Keeps the object allocated after it leaves its list, until as many LetGoObject calls.
  void HoldObject(GameObject* object);
  void LetGoObject(GameObject* object);
  // Objects taken out of their lists and not yet deleted (held ones, or removed this step).
  std::size_t RemovedObjectCount() const { return removed.size(); }

  // Updates the current scene (or only the player's controller while paused), the HUD and the
  // open menus. dt in seconds.
  void UpdateObjects(float dt);
  // Updates the open menu pages (pause, quit, options, how-to-play).
  void UpdateMenuOverlays(float dt);
  // Sets Translation to the camera position plus UI_Offsets. Objects without a Transform stay.
  void PinToCamera(GameObject& object);
  // The objects one Draw pass draws, in drawing order.
  ObjectList DrawOrder();

  // Whether every fade picture's opacity has reached the threshold: at or above it for
  // thresholds from 1 up, at or below it for thresholds up to 0.5; always for an empty list.
  bool TransitionReached(float threshold);
  // One fade step over the transition overlay.
  void UpdateTransition(float dt);
  // Gives the first fade picture the picture of the destination NextScene.
  void SetLoadingScreen();
  // The fade picture's sprite source for a destination, or "" when it stays as it is.
  static std::string LoadingPicture(const std::string& nextScene);

  std::unordered_map<std::string, ObjectList> Scenes;
  ObjectList Archetypes;  // owning; prototypes live until the program ends
  std::string CurrentScene;
  std::string NextScene;
  std::string PreviousScene;
  std::string StartAudio[2];  // path, label
  std::string EndAudio[2];    // path, label
  bool Paused = false;
  bool TransitionActive = false;
  bool SceneLoaded = false;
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
  // Walks an overlay by index: a marked object is swapped out (the last one takes its place and
  // is visited next); every other object is updated and then pinned to the camera.
  void WalkOverlay(ObjectList& list, float dt);
  // Whether the HUD is drawn now.
  bool HudShown() const;
  // The menu pages drawn now (list names), in drawing order.
  std::vector<const char*> MenuPagesShown() const;
  // Takes the object at `index` out of the list (the last one moves into its place).
  void RemoveAt(ObjectList& list, std::size_t index);
  // Deletes removed objects that nobody holds.
  void ReleaseRemovedObjects();
  void DestroyOrKeep(GameObject* object);
  void Swap();
  void DrawList(const ObjectList& list);
  Deserializer* Reader();

  // Steps whose rules arrive with the game flow, the credits and collision handling.
  void SkipSplashOnSpace();
  void SetCursorMode();
  void CountDownSplash(float dt);
  void ScrollCredits(GameObject& object);
  void CheckCreditsEnd();
  void MarkFinishedSparkle(GameObject& object);
  void CheckCollisions();

  Engine& engine;
  Graphics* graphics = nullptr;                // looked up at construction
  Keyboard* keyboard = nullptr;                // looked up in Init
  SoundSystem* soundSystem = nullptr;          // looked up in Init
  Camera* camera = nullptr;                    // looked up in Init (or on first use)
  ObjectList removed;                          // owning: out of every list, not yet deleted
  std::unordered_map<GameObject*, int> holds;  // hold counts of objects kept by pointer
  std::unordered_map<std::string, std::int32_t> collectibleTotals;
};

}  // namespace Nimb
