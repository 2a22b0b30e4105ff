/*
 * Carries out the editor's key and wheel tools on the selected object and the camera. Init comes
 * first: it looks up the services and the grid window, which may be absent, so the tools test for
 * those they need. Paste and DuplicateSelected each supply an entity text and a placement to
 * BuildSelected, which records the undo step, builds the object and selects it.
 */
#include "editor/EditorTools.h"

#include <imgui.h>

#include "editor/EditorGrid.h"
#include "editor/GameObjectList.h"
#include "editor/LevelEditor.h"
#include "editor/WorldPicker.h"
#include "engine/Engine.h"
#include "engine/Keyboard.h"
#include "objects/GameNames.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Camera.h"
#include "scenes/Deserializer.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

namespace {
constexpr double NoticeSeconds = 1.5;
}

void EditorTools::Init() {
  Engine& engine = editor.GetEngine();
  camera = engine.Get<Camera>();
  reader = engine.Get<Deserializer>();
  objects = engine.Get<GameObjectManager>();
  writer = objects ? &objects->Writer() : nullptr;
  view = EditorView(camera);
  // If no such window is found, grid stays null, and DragPlace and AsideStep act as they do with
  // snapping off.
  for (const auto& window : editor.Windows())
    if (window->GetWindowType() == EditorGrid::WindowType) grid = dynamic_cast<EditorGrid*>(window.get());
}

void EditorTools::HandleKeys() {
  const ImGuiIO& io = ImGui::GetIO();
  // While a text field has the keyboard, Ctrl+C, Ctrl+V and F belong to that field.
  if (io.WantTextInput) return;
  if (io.KeyCtrl) {
    if (ImGui::IsKeyPressed(Keys::C, false))
      CopySelected();
    else if (ImGui::IsKeyPressed(Keys::V, false))
      Paste();
    // Returns for every key held with Ctrl, so Ctrl+F does not frame the object.
    return;
  }
  if (ImGui::IsKeyPressed(Keys::F, false)) FrameSelected();
}

void EditorTools::HandleWheel() {
  const ImGuiIO& io = ImGui::GetIO();
  if (io.WantCaptureMouse || io.WantTextInput || io.MouseWheel == 0.0f) return;
  view.ZoomAt({io.MousePos.x, io.MousePos.y}, io.MouseWheel);
}

void EditorTools::DrawGrid(const std::string& scene) {
  if (grid && camera) grid->DrawLines(*camera, Names::IsOverlay(scene));
}

Vec2 EditorTools::DragPlace(Vec2 free) const { return grid ? grid->Place(free) : free; }

void EditorTools::CopySelected() {
  GameObjectList* list = editor.ObjectList();
  GameObject* object = list ? list->SelectedObject() : nullptr;
  // Without a writer Copy fails and leaves the clipboard as it was, so no notice appears.
  if (!object || !clipboard.Copy(*object, writer)) return;
  editor.ShowNotice("Copied " + clipboard.Name(), NoticeSeconds);
}

// Compares places exactly, so an object a fraction of a unit away does not block the spot. Objects
// marked for deletion are ignored. A scene without a list counts as free; BuildSelected then
// refuses it.
bool EditorTools::PlaceFree(const std::string& scene, Vec2 at, bool pinned) const {
  const ObjectList* list = objects ? objects->FindList(scene) : nullptr;
  if (!list) return true;
  for (const GameObject* object : *list) {
    const auto* transform = object ? object->GetComponentAs<Transform>() : nullptr;
    if (transform && !object->MarkedForDeletion &&
        (pinned ? transform->UI_Offsets : transform->Translation) == at)
      return false;
  }
  return true;
}

void EditorTools::Paste() {
  GameObjectList* list = editor.ObjectList();
  if (clipboard.Empty() || !list || !camera) return;
  // The same choice of scene as in BuildSelected, so that the search for a free place looks at the
  // scene the object is built into.
  const std::string scene =
      list->SelectedScene.empty() && objects ? objects->CurrentScene : list->SelectedScene;
  const bool pinned = Names::IsOverlay(scene);
  // The middle of the view: the camera's place, or no offset from it for what hangs on the view.
  Vec2 at = DragPlace(pinned ? Vec2(0.0f, 0.0f) : camera->Position);
  const Vec2 aside = AsideStep();
  // With snapping off, the view centred on (0, 0) and objects at (0, 0) and (20, 20), the paste
  // lands at (40, 40). Once MostSteps steps are used up, the last place is taken even if it is
  // occupied.
  for (int i = 0; i < MostSteps && !PlaceFree(scene, at, pinned); ++i) at = at + aside;
  // The placement ignores where the entity was copied from, unlike the one for duplicating, which
  // adds its step to that place.
  if (BuildSelected(clipboard.Entity(), [at](Vec2) { return at; }))
    editor.ShowNotice("Pasted " + clipboard.Name(), NoticeSeconds);
}

void EditorTools::DuplicateSelected() {
  GameObjectList* list = editor.ObjectList();
  GameObject* original = list ? list->SelectedObject() : nullptr;
  if (!original || !writer) return;
  // The copy is read from what the original saves as, so that it sets what the original sets over
  // its archetype and nothing of the original's play. On the grid it is one grid step away.
  const Vec2 step = AsideStep();
  BuildSelected(EditorClipboard::EntityOf(*original, *writer), [step](Vec2 from) { return from + step; });
}

Vec2 EditorTools::AsideStep() const {
  return grid && grid->On ? Vec2(grid->Size, grid->Size) : DuplicateOffset;
}

GameObject* EditorTools::BuildSelected(const std::string& entity, const EditorClipboard::Placement& place) {
  GameObjectList* list = editor.ObjectList();
  if (!list || !reader || !writer || !objects) return nullptr;
  if (list->SelectedScene.empty()) list->SelectedScene = objects->CurrentScene;
  const std::string scene = list->SelectedScene;
  // Tested before Record, so that a scene without a list leaves no undo step behind.
  if (!objects->FindList(scene)) return nullptr;
  // The snapshot has to be taken before Build adds the object, or undo would keep the copy. No
  // widget is given, so each paste or duplicate is a step by itself.
  editor.History().Record(scene);
  GameObject* built = EditorClipboard::Build(entity, scene, Names::IsOverlay(scene), place, *reader, *writer);
  if (built) list->Select(built);
  return built;
}

void EditorTools::FrameSelected() {
  GameObjectList* list = editor.ObjectList();
  GameObject* object = list ? list->SelectedObject() : nullptr;
  Vec2 centre, half;
  // What hangs on the view is always in it.
  if (!object || Camera::IsPinned(*object) || !WorldPicker::Box(*object, centre, half)) return;
  view.Frame(centre, half);
}

}  // namespace Nimb
