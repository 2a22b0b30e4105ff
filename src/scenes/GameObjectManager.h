#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "objects/GameObject.h"
#include "scenes/CameraSettings.h"
#include "scenes/SceneWriter.h"
#include "engine/ISystem.h"

namespace Nimb {

class Deserializer;
class Engine;

using ObjectList = std::vector<GameObject*>;

// A scene's audio as its file gives it: a studio event path and a label. Set is false until a
// file (or the editor) gives one.
struct SceneAudio {
  std::string Path;
  std::string Label;
  bool Set = false;
};

// Owns every live object, one ordered list per scene name, and knows which scene is current. A
// scene's list owns its objects. What is updated and drawn in each step, the pause, the menus and
// the fades are the game flow's (flow/GameFlow.h), which walks these lists.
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
  // Destroys every object of every list and every removed object.
  ~GameObjectManager() override;
  GameObjectManager(const GameObjectManager&) = delete;
  GameObjectManager& operator=(const GameObjectManager&) = delete;

  void Init() override {}
  // Objects removed in the step and held by nobody are deleted at its end (after the flow's step).
  void Update(float dt) override;
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

  // A new default object appended to the scene's list; then the current scene is sorted.
  GameObject* CreateObject(const std::string& sceneName);
  // Appends an existing object (the list takes ownership); no sorting.
  void AddToScene(GameObject* object, const std::string& sceneName);
  // The first object of the current scene named exactly `name`, or null.
  GameObject* FindObject(const std::string& name);
  // The object at that position of the scene's list, or null past the end.
  GameObject* GetSceneObject(const std::string& sceneName, std::int64_t index);
  // A copy of the scene's list (empty for a scene never loaded).
  ObjectList GetSceneObjects(const std::string& sceneName);
  // Sorts the current scene by ascending LayerWeight, keeping the order of equal weights; a list
  // already in order is left as it is. Overlays are never sorted.
  void SortCurrentScene();
  // While sorting is held, SortCurrentScene only notes which scene was current; when the last
  // hold ends each noted scene is sorted once. The reader holds it for each file, so a file of n
  // objects costs one sort, not n.
  void HoldSorting();
  void ReleaseSorting();
  // Queues "./Data/<name>.json" for the next step's read; then sorts the current scene.
  void LoadScene(const std::string& name);
  // Destroys the scene's objects, last first (held ones when let go), and forgets the scene.
  void UnloadScene(const std::string& name);
  // Writes the scene to its file; false (with the reason on standard error, and in `reason` when
  // given) when nothing was written.
  bool SaveScene(const std::string& sceneName, std::string* reason = nullptr);
  // The scene as its file would hold it now (what SaveScene writes); empty for a scene without
  // objects. The editor keeps these to undo its edits.
  std::string SnapshotScene(const std::string& sceneName);
  // Replaces every object of the scene with the objects of a snapshot (an empty one leaves the
  // scene empty); the old objects go as UnloadScene's do. The current scene, its audio and its
  // collectible total stay. False, with the scene unchanged, when the text is not a scene.
  // `built`, when given, gets the object made from each entity of the snapshot in order (null for
  // an entity that made none).
  bool RestoreScene(const std::string& sceneName, const std::string& snapshot,
                    std::vector<GameObject*>* built = nullptr);
  // The path SaveScene writes the scene to: the overlay's own file for the HUD and the pause
  // menu, else "./Data/<sceneName>.json". The one check of where a scene may be saved: a name
  // that is not a plain file name inside Data/ (empty, holding "/", "\\", "..", a drive as in
  // "C:" or a control character, or starting with a dot) gives an empty path and the reason in
  // `whyNot`.
  static std::string SavePath(const std::string& sceneName, std::string* whyNot = nullptr);
  // The file a save of the scene really writes, to name it to the designer: SavePath's, or its
  // place in the user's data folder when saves go there (an installed game, whose data folder
  // cannot be written); empty when SavePath is.
  static std::string SavedFile(const std::string& sceneName);

  // Records the current scene's audio: the event played when the fade into it ends, and the one
  // played when it is left.
  void SetStartAudio(const std::string& path, const std::string& label);
  void SetEndAudio(const std::string& path, const std::string& label);
  // The collectible total a scene's file gave; saved back with the scene.
  void SetCollectibleTotal(const std::string& sceneName, std::int32_t total);
  // The total recorded for the scene, or null when its file gave none.
  const std::int32_t* GetCollectibleTotal(const std::string& sceneName) const;
  // The camera settings a scene's file gave ("Camera"); saved back with the scene.
  void SetCameraSettings(const std::string& sceneName, const CameraSettings& settings);
  // The settings recorded for the scene, or null when its file gave none (the plain follow).
  const CameraSettings* GetCameraSettings(const std::string& sceneName) const;

  // Keeps the object allocated after it leaves its list, until as many LetGoObject calls.
  void HoldObject(GameObject* object);
  void LetGoObject(GameObject* object);
  // Objects taken out of their lists and not yet deleted (held ones, or removed this step).
  std::size_t RemovedObjectCount() const { return removed.size(); }

  // The scene's list, or null for a scene that holds no list; never creates one.
  ObjectList* FindList(const std::string& sceneName);
  const ObjectList* FindList(const std::string& sceneName) const;
  // Walks the list by index, re-reading its length after every visit (a visit may add objects);
  // nothing for a list that does not exist. An object marked for deletion when its turn comes is
  // taken out without a visit, and so is one whose visit returns false: the last object moves
  // into its place and is walked next, and the one taken out is deleted at the end of the step
  // unless someone holds it.
  // A template, so that the visit of each object is compiled into the walk (a scene of thousands
  // is walked every step).
  template <class Visit>
  void WalkList(const std::string& sceneName, Visit&& visit) {
    ObjectList* list = FindList(sceneName);
    for (std::size_t i = 0; list && i < list->size();) {
      // The walk is the step's first look at each object: its line is asked for a few objects
      // ahead, so that the memory fetches overlap instead of waiting one after another.
      if (i + WalkLookAhead < list->size()) __builtin_prefetch((*list)[i + WalkLookAhead]);
      GameObject* object = (*list)[i];
      if (object->MarkedForDeletion || !visit(*object))
        RemoveAt(*list, i);
      else
        ++i;
    }
  }

  std::unordered_map<std::string, ObjectList> Scenes;
  std::string CurrentScene;

  SceneAudio StartAudio;  // the current scene's
  SceneAudio EndAudio;

  // The scene reader; null when there is none.
  Deserializer* Reader();
  // Writes the scenes and the entities of this manager's objects.
  SceneWriter& Writer() { return writer; }

 private:
  // How many objects ahead of its visit WalkList asks for an object's first line.
  static constexpr std::size_t WalkLookAhead = 16;
  // Deletes removed objects that nobody holds.
  void ReleaseRemovedObjects();
  void DestroyOrKeep(GameObject* object);
  void SortScene(const std::string& sceneName);
  // Takes the object at `index` out of the list (the last one moves into its place).
  void RemoveAt(ObjectList& list, std::size_t index);

  Engine& engine;
  SceneWriter writer{*this, engine};
  Deserializer* sceneReader = nullptr;         // looked up on first use
  int sortHolds = 0;                           // HoldSorting calls not yet released
  std::vector<std::string> sortsWanted;        // scenes to sort when the last hold ends
  ObjectList removed;                          // owning: out of every list, not yet deleted
  std::unordered_map<GameObject*, int> holds;  // hold counts of objects kept by pointer
  std::unordered_map<std::string, std::int32_t> collectibleTotals;
  std::unordered_map<std::string, CameraSettings> cameraSettings;
};

}  // namespace Nimb
