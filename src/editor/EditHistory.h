#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Nimb {

class GameObject;
class GameObjectManager;

// The level editor's undo and redo. Before every edit the editor records the scene it is about to
// change as the scene writer would save it; undoing puts the scene back as it was recorded (and
// keeps its edited state for redo). It also knows, per scene, whether the scene differs from what
// was last saved through the editor. Objects keep their identity through undo and redo: each
// has a serial number (GameObject::EditorSerial) that the object rebuilt in its place takes over.
class EditHistory {
 public:
  // The most steps kept in each direction; the oldest go first.
  static constexpr std::size_t MaxSteps = 100;

  // `objects`: not owned; null makes every operation do nothing.
  explicit EditHistory(GameObjectManager* objects) : objects(objects) {}

  // Before an edit of `scene`. `widget` is the id of the editor widget that makes a continuing
  // edit (typing into a field): further edits through it, until EndContinuing, are the same step.
  // 0 for an edit that is one step by itself (a button).
  void Record(const std::string& scene, std::uint32_t widget = 0);
  // The widget of the continuing edit, or 0.
  std::uint32_t ContinuingWidget() const { return continuingWidget; }
  void EndContinuing() { continuingWidget = 0; }

  // Puts the scene of the last step back as it was before it; false when there is nothing to undo
  // (or the recorded text could not be rebuilt, when the step is dropped).
  bool Undo();
  // Makes the last undone step again; false when there is nothing to redo.
  bool Redo();
  // The scene the last successful Undo or Redo rebuilt.
  const std::string& LastScene() const { return lastScene; }
  bool CanUndo() const { return !undoSteps.empty(); }
  bool CanRedo() const { return !redoSteps.empty(); }

  // Whether the scene has edits that were not saved since.
  bool HasUnsavedChanges(const std::string& scene) const;
  // The scene was saved as it is now.
  void MarkSaved(const std::string& scene);
  // The scene went away (a scene change unloaded it): its steps and its marks are dropped.
  void Forget(const std::string& scene);
  // The scene is known as `to` from now on ("Save As"): its steps and marks go with it.
  void Rename(const std::string& from, const std::string& to);

  // The object's serial number, given now when it has none.
  std::uint64_t SerialOf(GameObject& object);

 private:
  struct Step {
    std::string Scene;
    std::string Snapshot;                // the scene's text; empty for a scene without objects
    std::uint64_t State;                 // the scene's state number while it looked like Snapshot
    std::vector<std::uint64_t> Serials;  // the serial of the object each entity of Snapshot was made from
  };
  // The scene as it is now.
  Step Take(const std::string& scene, std::uint64_t state);
  // Moves the last step of `from` onto `to`, first recording the scene as it is now there.
  bool Swap(std::deque<Step>& from, std::deque<Step>& to);
  static void Push(std::deque<Step>& steps, Step step);
  std::uint64_t StateOf(const std::string& scene) const;

  GameObjectManager* objects;  // not owned
  std::deque<Step> undoSteps;
  std::deque<Step> redoSteps;
  // A number for each state a scene was in; equal numbers mean equal scenes. 0: as loaded.
  std::map<std::string, std::uint64_t> current;
  std::map<std::string, std::uint64_t> saved;
  std::uint64_t lastState = 0;
  std::uint64_t lastSerial = 0;
  std::string lastScene;
  std::uint32_t continuingWidget = 0;
  std::string continuingScene;
};

}  // namespace Nimb
