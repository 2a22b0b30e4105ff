/*
 * Keeps two bounded stacks of scene snapshots, one per direction, and a state number per scene
 * that travels with them. Record pushes the scene as it stands before an edit and empties the redo
 * stack. Undo and Redo are one Swap with the stacks exchanged: it rebuilds the popped snapshot and
 * pushes the present scene on the other side. A scene has unsaved changes while its number in
 * current differs from the one in saved.
 */
#include "editor/EditHistory.h"

#include <algorithm>
#include <cstdio>

#include "objects/GameObject.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

void EditHistory::Record(const std::string& scene, std::uint32_t widget) {
  if (!objects) return;
  // Later changes through the same widget stop here, so the step keeps the scene from before the
  // first of them.
  if (widget != 0 && widget == continuingWidget && scene == continuingScene) return;
  continuingWidget = widget;
  continuingScene = scene;
  Push(undoSteps, Take(scene, StateOf(scene)));
  redoSteps.clear();
  // Numbers are not reused: save at 2, undo to 1, edit again and the scene gets 3, which still
  // differs from the saved 2.
  current[scene] = ++lastState;
}

bool EditHistory::Undo() { return Swap(undoSteps, redoSteps); }

bool EditHistory::Redo() { return Swap(redoSteps, undoSteps); }

bool EditHistory::Swap(std::deque<Step>& from, std::deque<Step>& to) {
  continuingWidget = 0;
  if (!objects || from.empty()) return false;
  Step step = std::move(from.back());
  from.pop_back();
  // Must come before RestoreScene, which replaces the objects this snapshot is written from.
  Step now = Take(step.Scene, StateOf(step.Scene));
  std::vector<GameObject*> built;
  if (!objects->RestoreScene(step.Scene, step.Snapshot, &built)) {
    std::fprintf(stderr, "editor: the kept state of scene '%s' could not be rebuilt; that step is dropped\n",
                 step.Scene.c_str());
    return false;
  }
  // The snapshot holds one entity per object of the list as it was, in its order.
  for (std::size_t i = 0; i < built.size() && i < step.Serials.size(); ++i)
    if (built[i]) built[i]->EditorSerial = step.Serials[i];
  // The old number returns with the old scene, so undoing back to the saved state reads as saved
  // again.
  current[step.Scene] = step.State;
  lastScene = step.Scene;
  Push(to, std::move(now));
  return true;
}

EditHistory::Step EditHistory::Take(const std::string& scene, std::uint64_t state) {
  Step step{scene, objects->SnapshotScene(scene), state, {}};
  // One entity of the snapshot a saved object, in the order the snapshot writes them.
  for (GameObject* object : objects->Writer().SavedObjects(scene)) step.Serials.push_back(SerialOf(*object));
  return step;
}

std::uint64_t EditHistory::SerialOf(GameObject& object) {
  // Serials start at 1, because 0 marks an object that has none yet.
  if (object.EditorSerial == 0) object.EditorSerial = ++lastSerial;
  return object.EditorSerial;
}

void EditHistory::Push(std::deque<Step>& steps, Step step) {
  steps.push_back(std::move(step));
  if (steps.size() > MaxSteps) steps.pop_front();
}

std::uint64_t EditHistory::StateOf(const std::string& scene) const {
  const auto it = current.find(scene);
  return it == current.end() ? 0 : it->second;
}

bool EditHistory::HasUnsavedChanges(const std::string& scene) const {
  const auto it = saved.find(scene);
  return StateOf(scene) != (it == saved.end() ? 0 : it->second);
}

void EditHistory::MarkSaved(const std::string& scene) { saved[scene] = StateOf(scene); }

void EditHistory::Rename(const std::string& from, const std::string& to) {
  if (from == to) return;
  // Clears what was kept under the target name first, or its steps would mix with those renamed
  // below.
  Forget(to);
  for (auto* steps : {&undoSteps, &redoSteps})
    for (Step& step : *steps)
      if (step.Scene == from) step.Scene = to;
  for (auto* marks : {&current, &saved})
    if (auto it = marks->find(from); it != marks->end()) {
      (*marks)[to] = it->second;
      marks->erase(from);
    }
  if (continuingScene == from) continuingScene = to;
  if (lastScene == from) lastScene = to;
}

void EditHistory::Forget(const std::string& scene) {
  auto ofScene = [&](const Step& step) { return step.Scene == scene; };
  undoSteps.erase(std::remove_if(undoSteps.begin(), undoSteps.end(), ofScene), undoSteps.end());
  redoSteps.erase(std::remove_if(redoSteps.begin(), redoSteps.end(), ofScene), redoSteps.end());
  current.erase(scene);
  saved.erase(scene);
  if (continuingScene == scene) continuingWidget = 0;
}

}  // namespace Nimb
