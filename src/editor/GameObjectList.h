#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/IImGuiWindow.h"
#include "editor/ObjectListFilter.h"
#include "editor/SaveAsDialog.h"

namespace Nimb {

class Camera;
class GameObject;
class GameObjectManager;
class Graphics;
class Window;

// The editor window "GameObject List": picks the scene to work on (the current scene, the HUD or
// the pause menu) and an object of it, deletes objects, switches the debug outlines, full-screen
// mode and the camera lock, and saves the scene. Marks a scene with edits not yet saved, and says
// where "Save" wrote or why it could not. The list shows every object under a name no other
// object of the scene shows ("Ground 2"), and a filter box over it narrows it down.
class GameObjectList : public IImGuiWindow {
 public:
  static constexpr std::int32_t WindowType = 0;

  using IImGuiWindow::IImGuiWindow;

  // Looks up the object manager, camera, renderer and window system; the scene list becomes the
  // current scene, "UI_Overlay" and "PauseMenu_Overlay".
  void Init() override;
  void Draw() override;
  std::int32_t GetWindowType() override { return WindowType; }

  // The selected object of the selected scene, or null. The selection is the object itself (by
  // its serial number): it stays on it when the list is sorted anew, when other objects come and
  // go, and when an undo or redo rebuilds the scene; an object deleted or undone away leaves
  // nothing selected. Keeps SelectedIndex at its place in the list.
  GameObject* SelectedObject();
  // Selects the object of the selected scene; null selects nothing.
  void Select(GameObject* object);
  // Deletes the selected object (one undo step); nothing without a selection.
  void DeleteSelected();
  // Saves the selected scene and reports it in SaveReport.
  void Save();
  // The "New Level" and "Save As" questions.
  SaveAsDialog& LevelDialog() { return levelDialog; }

  std::array<std::string, 3> SceneNames;
  std::string SelectedScene;        // empty: no scene selected
  std::int32_t SelectedIndex = -1;  // the selected object's place in the list; -1: none
  bool FullscreenMode = false;
  bool CameraLock = true;
  ObjectListFilter Filter;  // the box over the list
  // The rows the list showed in its last draw: each object's name made unique in the scene,
  // those the filter lets through, in list order.
  std::vector<std::string> ShownNames;
  std::string SaveReport;  // what the last "Save" did
  bool SaveFailed = false;

 private:
  void DrawSceneCombo();
  void DrawObjectNames();

  GameObjectManager* objects = nullptr;  // not owned; looked up in Init
  Camera* camera = nullptr;              // not owned; looked up in Init
  Graphics* graphics = nullptr;          // not owned; looked up in Init
  Window* window = nullptr;              // not owned; looked up in Init
  std::uint64_t selectedSerial = 0;      // the selected object's EditorSerial; 0: none
  bool scrollToSelection = false;        // Select() picked an object: the list shows it
  SaveAsDialog levelDialog{*this};
};

}  // namespace Nimb
