#pragma once

#include <string>

namespace Nimb {

class GameObjectList;

// The questions behind the object list's "New Level..." and "Save As..." buttons: a modal window
// ("New Level" or "Save As") where the designer types the level's name; "Make" (or "Save")
// writes the file through LevelFiles. When the file is there already it asks "Replace" / "Keep
// it" first; a refused name or a failed write stays in the window with the reason. A new level is
// then opened (the game changes to it, the unsaved-changes question first when the scene left has
// edits) and picked in the list; a scene saved under another name goes on under it.
class SaveAsDialog {
 public:
  enum class Mode { NewLevel, SaveAs };

  // `list`: the window the dialog belongs to (not owned).
  explicit SaveAsDialog(GameObjectList& list) : list(list) {}

  // Opens the question in the next Draw; Save As works on the list's selected scene.
  void Open(Mode mode);
  // Inside the list's window, in every frame: the question while open, and picking a new level in
  // the list once the game has changed to it.
  void Draw();
  bool IsOpen() const { return opening || open; }

  std::string Name;    // the level name being typed
  std::string Report;  // what the last attempt did, or why not
  bool Failed = false;

 private:
  const char* Title() const;
  // Writes the file (replacing it when `replace`); closes the question when done.
  void Act(bool replace);

  GameObjectList& list;
  Mode mode = Mode::NewLevel;
  bool opening = false;      // Open was called; the popup opens in the next Draw
  bool open = false;         // the popup is shown
  bool askReplace = false;   // the file is there: "Replace" / "Keep it"
  std::string scene;         // the scene Save As saves
  std::string openWhenMade;  // a new level to pick in the list once it is the current scene
};

}  // namespace Nimb
