#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "editor/IImGuiWindow.h"

namespace Nimb {

class Camera;
class GameObject;
class GameObjectManager;
class Graphics;
class Window;

// The editor window "GameObject List": picks the scene to work on (the current scene, the HUD or
// the pause menu) and an object of it, deletes objects, switches the debug outlines, full-screen
// mode and the camera lock, and saves the scene. Marks a scene with edits not yet saved, and says
// where "Save" wrote or why it could not.
class GameObjectList : public IImGuiWindow {
 public:
  static constexpr std::int32_t WindowType = 0;

  using IImGuiWindow::IImGuiWindow;

  // Looks up the object manager, camera, renderer and window system; the scene list becomes the
  // current scene, "UI_Overlay" and "PauseMenu_Overlay".
  void Init() override;
  void Draw() override;
  std::int32_t GetWindowType() override { return WindowType; }

  // The object at the selected index of the selected scene, or null.
  GameObject* SelectedObject();
  // Selects the object (by its place in the selected scene's list); null selects nothing.
  void Select(GameObject* object);
  // Keeps the selection on the same object when the scene's order changes (sorting, removals).
  void FollowSelection();
  // Notes the selected object and index as they are now: after the scene was rebuilt (undo),
  // the selection stays at its place in the list.
  void Remember();

  std::array<std::string, 3> SceneNames;
  std::string SelectedScene;        // empty: no scene selected
  std::int32_t SelectedIndex = -1;  // -1: no object selected
  bool FullscreenMode = false;
  bool CameraLock = true;
  std::string SaveReport;  // what the last "Save" did
  bool SaveFailed = false;

 private:
  void DrawSceneCombo();
  void DrawObjectNames();
  void DeleteSelected();
  void Save();

  GameObjectManager* objects = nullptr;  // not owned; looked up in Init
  Camera* camera = nullptr;              // not owned; looked up in Init
  Graphics* graphics = nullptr;          // not owned; looked up in Init
  Window* window = nullptr;              // not owned; looked up in Init
  // The object last selected: compared with the list's entries, never used to reach the object.
  const GameObject* selected = nullptr;
  std::int32_t selectedIndexSeen = -1;  // SelectedIndex when `selected` was noted
  bool scrollToSelection = false;       // Select() picked an object: the list shows it
};

}  // namespace Nimb
