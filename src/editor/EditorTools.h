#pragma once

#include <string>

#include "editor/EditorClipboard.h"
#include "editor/EditorView.h"
#include "engine/Math.h"

namespace Nimb {

class Camera;
class Deserializer;
class EditorGrid;
class GameObject;
class GameObjectManager;
class LevelEditor;
class Mouse;
class SceneWriter;

// The designer's tools the level editor's keys and pointer work, beside its windows: the grid's
// snapping and lines, copy and paste, duplicate, "frame selected" and the wheel's zoom.
//   Ctrl+C  copies the selected object (what it saves as), kept across scene changes;
//   Ctrl+V  pastes it into the selected scene at the middle of the view (on the grid while
//           snapping is on; stepped aside while an object already stands exactly there), selected;
//   Ctrl+D  (the editor's key) duplicates the selected object, stepped aside from it;
//   F       frames the selected object;
//   wheel   zooms about the point under the pointer (outside the windows).
// The editor calls them only while no field takes typing; each edit is one undo step.
class EditorTools {
 public:
  static constexpr Vec2 DuplicateOffset{20.0f, 20.0f};  // world units from the original to its copy
  static constexpr int MostSteps = 64;  // steps aside a paste takes at most to find a free place

  explicit EditorTools(LevelEditor& editor) : editor(editor) {}

  // Looks up what the tools work on (the editor's Init, after its windows are made).
  void Init();
  // Ctrl+C, Ctrl+V and F of this ImGui frame.
  void HandleKeys();
  // The wheel of this ImGui frame, when the pointer is not over a window.
  void HandleWheel();
  // The grid's lines for the scene clicks work on, while snapping is on.
  void DrawGrid(const std::string& scene);

  void CopySelected();
  void Paste();
  // A copy of the selected object, one AsideStep right of and above it, selected.
  void DuplicateSelected();
  void FrameSelected();
  // Where a drag puts the object: `free` (where the pointer leads it: its translation, or its
  // offsets for one that hangs on the view) on the grid while snapping is on.
  Vec2 DragPlace(Vec2 free) const;

  EditorGrid* Grid() const { return grid; }
  EditorView& View() { return view; }
  const EditorClipboard& Clipboard() const { return clipboard; }

 private:
  // Builds `entity` into the selected scene (the current scene when none is), placed by `place`,
  // one undo step, selected.
  GameObject* BuildSelected(const std::string& entity, const EditorClipboard::Placement& place);
  // How far a copy goes from its original, or a paste from an object where it would land: one
  // grid step on each axis while snapping is on, else DuplicateOffset.
  Vec2 AsideStep() const;
  // No object of the scene has exactly this place (translation, or offsets when pinned).
  bool PlaceFree(const std::string& scene, Vec2 at, bool pinned) const;

  LevelEditor& editor;
  EditorGrid* grid = nullptr;            // the editor's "Grid" window; not owned
  Camera* camera = nullptr;              // not owned; looked up in Init
  Deserializer* reader = nullptr;        // not owned; looked up in Init
  SceneWriter* writer = nullptr;         // the object manager's; looked up in Init
  GameObjectManager* objects = nullptr;  // not owned; looked up in Init
  EditorClipboard clipboard;
  EditorView view{nullptr};
};

}  // namespace Nimb
