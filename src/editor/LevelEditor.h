#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/ColliderFit.h"
#include "editor/EditHistory.h"
#include "editor/EditorTools.h"
#include "editor/IImGuiWindow.h"
#include "editor/RecoveryCopies.h"
#include "editor/RecoveryOffer.h"
#include "engine/ISystem.h"
#include "engine/Math.h"
#include "platform/Gpu.h"
#include "rendering/SpriteDrawData.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

class Camera;
class Engine;
class GameObject;
class GameObjectList;
class Deserializer;
class SceneWriter;
class GameFlow;
class HudState;
class GameObjectManager;
class Graphics;
class Mouse;

// Hosts the in-game editor on Dear ImGui (GLFW and OpenGL 3 backends) and ends every rendered
// frame: its draw runs one ImGui frame over the scene while Visible, drawing the windows, and
// presents the swap chain without vertical sync in every frame. F1 shows and hides the windows. While they
// are shown the cursor is the normal one, ImGui takes the pointer and the keys it works with (the game does
// not see them), a click on an object in the world selects it and a drag moves it, the selected object is
// outlined, and Ctrl+Z undoes an edit (Ctrl+Y or Ctrl+Shift+Z redoes it). Headless runs host nothing.
class LevelEditor : public ISystem {
 public:
  static constexpr SystemType Type = LevelEditorType;
  static constexpr int PointerButtonCount = 3;  // left, right, middle

  // The engine under construction; only its system list may be used before Init. Finds the
  // renderer there, which is created before the editor.
  explicit LevelEditor(Engine& engine);
  // Shuts the OpenGL 3 backend down, then the GLFW one (restoring the window's callbacks), then
  // destroys the ImGui context.
  ~LevelEditor() override;

  // Creates the ImGui context (writing no imgui.ini) and starts both backends on the game window;
  // appends the seven windows ("GameObject List", the component menu, "Object Adder", "FPS",
  // "Archetype Adder", "Sprite Source Adder", "Grid") and initialises every window in list order;
  // F1 toggles Visible from now on.
  void Init() override;
  // Keeps the recovery copies of scenes with unsaved edits (RecoveryCopies). While Visible, notes
  // each change of the mouse buttons, so that a press and release between two frames still
  // reaches the windows (one change a frame).
  void Update(float) override;
  // While Visible one ImGui frame with the windows, drawn into the back buffer; then the present.
  void Draw() override;
  std::int32_t GetType() override { return Type; }

  // Appends a window (owned from now on); the windows are drawn in list order.
  void AddWindow(std::unique_ptr<IImGuiWindow> window);
  const std::vector<std::unique_ptr<IImGuiWindow>>& Windows() const { return windows; }
  // The first window of type 0 (the "GameObject List"), whose selection the other windows work on;
  // null when there is none.
  GameObjectList* ObjectList();

  Engine& GetEngine() { return engine; }
  EditHistory& History() { return history; }
  // Grid, copy and paste, duplicate, frame selected, the wheel's zoom.
  EditorTools& Tools() { return tools; }
  // Right before an editor window changes the selected scene: the history keeps the scene as it
  // is. ImGui's last item is the widget making the change (typing into one field is one edit).
  void NoteEdit();
  // Undoes or redoes the last edit; the selection stays on its object (rebuilt).
  bool Undo();
  bool Redo();

  // A framebuffer pixel (from the top left) as a point of the 1920 × 1080 picture, which lies at
  // `placement` (from the bottom left) in a framebuffer `framebufferHeight` pixels tall: how the
  // overlay is placed through the letterbox.
  static Vec2 PictureFromFramebuffer(Vec2 pixel, const GpuRect& placement, int framebufferHeight);
  // Inside the ImGui frame, right before the window `windowId` begins: when it is appearing (not
  // shown in the last frame) where the pointer is, it is placed on the other side of the picture,
  // so that the press that made it appear (a click in the world) and the drag after it do not go
  // to the window. `place` and `size` are its first place and size (picture pixels).
  static void OpenAwayFromPointer(const char* windowId, Vec2 place, Vec2 size);
  // What a window's last action did, wrapped at the window's edge; red when it failed. Nothing for
  // an empty text.
  static void DrawReport(const std::string& text, bool failed);
  // Makes the object, which an editor window has just made, part of the designed level: it saves
  // as it is now (its AuthoredEntity), whatever play does to it later.
  void Author(GameObject& object);
  // Puts a new object at the middle of the view (its translation and the start it saves with).
  void PlaceAtViewCentre(GameObject& object);

  // Shows one line of text over the game for `seconds` (by the input source's clock), whether or
  // not the windows are shown; a new notice replaces the old one.
  void ShowNotice(std::string text, double seconds);
  const std::string& Notice() const { return notice; }
  // Whether the notice is on screen now.
  bool NoticeShown();

  // Whether a scene change or the game's end waits for the designer's answer to
  // "Unsaved changes" (Save / Discard / Cancel).
  bool LeavingHeld() const { return static_cast<bool>(heldLeaving); }
  // The copies of unsaved edits kept while the game runs, in the folder the platform settings
  // name, and the offer of those an earlier run left (made at Init; shown with the windows).
  RecoveryCopies& Recovery() { return recovery; }
  RecoveryOffer& Offer() { return offer; }

  bool Visible = false;  // F1 toggles it

 private:
  // Follows Visible: the normal cursor while shown, the game's input given back while hidden.
  void FollowVisibility();
  // Forgets the edits of a scene that a scene change unloaded.
  void FollowCurrentScene();
  // The recovery copies' step over the scenes the editor works on.
  void KeepRecoveryCopies();
  // The pointer and buttons from the input source, in picture coordinates, and the frame time.
  void FeedInput();
  // The ImGui frame: with the windows, the windows, the shortcuts and the world pointer; the notice;
  // the overlay drawn through the letterbox.
  void DrawOverlay(bool withWindows);
  void DrawNotice();
  // Ctrl+Z / Ctrl+Y / Ctrl+Shift+Z undo and redo, Ctrl+S saves the selected scene, Ctrl+D
  // duplicates the selected object, Delete deletes it, and the tools' keys (EditorTools); none
  // while a field takes typing or the unsaved-changes question is open.
  void HandleShortcuts();
  // The flow's LeaveGuard: leaving the current scene with unsaved edits waits for the answer.
  bool HoldLeaving(std::function<void()> goOn);
  // The modal window asking what to do with the unsaved edits of a held leaving.
  void DrawLeaveQuestion();
  // The held leaving goes on (after a save or a discard).
  void GoOnLeaving();
  // Undo or Redo of the history; refused while a win sequence runs in the current scene.
  bool Walk(bool (EditHistory::*step)());
  bool WinInProgress();
  // Click-to-select and drag in the world, for the pointer outside the windows.
  void HandleWorldPointer();
  void DrawSelectionOutline();
  // The scene clicks in the world work on: the selected one, else the current scene.
  std::string PickedScene();
  // What is drawn over the scene and takes clicks (the menu pages, the HUD's buttons); false when
  // the scene is not drawn at all, so that nothing of it can be clicked.
  bool ClickableAbove(const std::string& scene, Nimb::ObjectList& above);

  Engine& engine;
  Graphics* graphics;                    // not owned; looked up at construction; flushed before the overlay
  GameObjectManager* objects = nullptr;  // not owned; looked up in Init
  Camera* camera = nullptr;              // not owned; looked up in Init
  Mouse* mouse = nullptr;                // not owned; looked up in Init
  GameFlow* flow = nullptr;              // not owned; looked up in Init
  Deserializer* reader = nullptr;        // not owned; looked up in Init
  SceneWriter* writer = nullptr;         // the object manager's; looked up in Init
  HudState* hud = nullptr;               // not owned; looked up in Init
  EditorTools tools{*this};
  std::uint64_t walks = 0;  // undos and redos made
  std::vector<std::unique_ptr<IImGuiWindow>> windows;
  EditHistory history{nullptr};
  bool hosting = false;  // context and backends are up
  bool shown = false;    // Visible as FollowVisibility last applied it
  std::string lastCurrentScene;
  std::int64_t lastFrameNs = -1;
  // The mouse buttons as the last step read them, and the changes the windows have not seen yet.
  std::array<bool, PointerButtonCount> buttonsPolled{};
  std::array<std::deque<bool>, PointerButtonCount> buttonChanges;
  // The drag of an object in the world: the object (compared with the selection, never reached
  // through this pointer), where the pointer was, and whether the history has the scene before it.
  const GameObject* dragged = nullptr;
  Vec2 dragPointer{0.0f, 0.0f};
  Vec2 dragFree{0.0f, 0.0f};  // where the pointer leads the object, before the grid's snapping
  bool dragRecorded = false;
  bool pointerOverObject = false;
  SpriteDrawData outline;   // the selected object's outline
  ColliderFit colliderFit;  // the selected object's collider follows its Scale
  std::string notice;
  std::int64_t noticeUntilNs = 0;
  std::function<void()> heldLeaving;  // the leaving the designer has not answered yet
  RecoveryCopies recovery{std::string()};
  RecoveryOffer offer{*this, recovery};
  std::string leaveReport;  // why the last save asked for in the question failed
  bool goingOn = false;     // a held leaving goes on: it is not held again
};

}  // namespace Nimb
