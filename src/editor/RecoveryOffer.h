#pragma once

#include <string>
#include <vector>

#include "editor/RecoveryCopies.h"

namespace Nimb {

class LevelEditor;

// At start, the recovery copies an earlier run left (a crash, a kill) are offered in the modal
// window "Recovered edits": for each scene, "Restore" opens it (the game changes to a level) and
// puts the recovered objects in, as unsaved edits over the file (an undo gives the file's level
// back); "Discard" removes the copy. Nothing is offered without the editor's windows.
class RecoveryOffer {
 public:
  // `copies`: this run's copies (not owned).
  RecoveryOffer(LevelEditor& editor, RecoveryCopies& copies) : editor(editor), copies(copies) {}

  // Finds what an earlier run left; true when there is something to offer.
  bool Find();
  // Inside the ImGui frame: the question while something is offered, and a restore waiting for
  // its scene once the scene is there.
  void Draw();
  bool Offering() const { return !offered.empty(); }
  bool Restoring() const { return !restoring.Scene.empty(); }

  std::string Report;  // what the last answer did, or why it could not

 private:
  void Restore(const RecoveryCopies::Copy& copy);
  // The scene of the restore is there: its objects become the copy's.
  void FinishRestore();

  LevelEditor& editor;
  RecoveryCopies& copies;
  std::vector<RecoveryCopies::Copy> offered;
  RecoveryCopies::Copy restoring;  // waiting for its scene to be current; empty scene: none
  bool changeAsked = false;        // the scene change to the level was asked for
};

}  // namespace Nimb
