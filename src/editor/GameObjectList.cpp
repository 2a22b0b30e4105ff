#include "editor/GameObjectList.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "editor/EditHistory.h"
#include "editor/LevelEditor.h"
#include "editor/ObjectListFilter.h"
#include "engine/Engine.h"
#include "engine/Window.h"
#include "rendering/Camera.h"
#include "objects/GameObject.h"
#include "rendering/Graphics.h"
#include "objects/GameNames.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

namespace {
const ImVec2 FirstPlace{10.0f, 10.0f};  // where the window first opens (picture pixels)
const ImVec2 FirstSize{400.0f, 420.0f};
const ImVec4 MarkColour{1.0f, 0.8f, 0.2f, 1.0f};

constexpr int ListRows = 7;
}  // namespace

void GameObjectList::Init() {
  Engine& engine = Engine::Instance();
  objects = engine.Get<GameObjectManager>();
  camera = engine.Get<Camera>();
  graphics = engine.Get<Graphics>();
  window = engine.Get<Window>();
  SceneNames = {objects ? objects->CurrentScene : std::string(), Names::UiOverlay, Names::PauseMenuOverlay};
}

GameObject* GameObjectList::SelectedObject() {
  SelectedIndex = -1;
  const ObjectList* list = objects && selectedSerial != 0 ? objects->FindList(SelectedScene) : nullptr;
  if (!list) return nullptr;
  for (std::size_t i = 0; i < list->size(); ++i) {
    GameObject* object = (*list)[i];
    if (object && object->EditorSerial == selectedSerial && !object->MarkedForDeletion) {
      SelectedIndex = static_cast<std::int32_t>(i);
      return object;
    }
  }
  return nullptr;
}

void GameObjectList::Select(GameObject* object) {
  selectedSerial = object ? Editor->History().SerialOf(*object) : 0;
  SelectedObject();
  scrollToSelection = true;
}

void GameObjectList::Draw() {
  if (objects) SceneNames[0] = objects->CurrentScene;
  SelectedObject();
  // Where it first opens: the windows side by side, the middle of the level left free.
  ImGui::SetNextWindowPos(FirstPlace, ImGuiCond_FirstUseEver);
  // Large enough for the list and the buttons under it, which are not there while no scene is
  // picked (a window sizes itself to its first contents).
  ImGui::SetNextWindowSize(FirstSize, ImGuiCond_FirstUseEver);
  ImGui::Begin("GameObject List");
  DrawSceneCombo();
  if (!SelectedScene.empty() && objects) {
    ImGui::Text("%s", SelectedScene.c_str());
    // Beside the name, so that the controls under it stay where they are.
    if (Editor->History().HasUnsavedChanges(SelectedScene)) {
      ImGui::SameLine();
      ImGui::TextColored(MarkColour, "* Unsaved changes");
    }
    DrawObjectNames();
    if (ImGui::Button("Delete Object")) DeleteSelected();
    if (graphics) ImGui::Checkbox("Debug Draw", &graphics->DebugDraw);
    if (ImGui::Checkbox("FullscreenMode", &FullscreenMode) && window) {
      if (FullscreenMode)
        window->EnterFullscreen();
      else
        window->EnterWindowed();
    }
    if (camera) CameraLock = camera->FollowPlayer;  // the view tools unlock it too
    if (ImGui::Checkbox("Camera Lock", &CameraLock) && camera) camera->FollowPlayer = CameraLock;
    if (ImGui::Button("Save")) Save();
    ImGui::SameLine();
    if (ImGui::Button("Save As...")) levelDialog.Open(SaveAsDialog::Mode::SaveAs);
    LevelEditor::DrawReport(SaveReport, SaveFailed);
  }
  if (ImGui::Button("New Level...")) levelDialog.Open(SaveAsDialog::Mode::NewLevel);
  levelDialog.Draw();
  ImGui::End();
}

void GameObjectList::DrawObjectNames() {
  const ObjectList* list = objects->FindList(SelectedScene);
  const std::vector<std::string> names =
      list ? ObjectListFilter::DisplayNames(*list) : std::vector<std::string>();
  Filter.DrawBox();
  std::vector<int> rows;  // the list's places the filter lets through
  ShownNames.clear();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (ObjectListFilter::Matches(names[i], Filter.Text)) {
      rows.push_back(static_cast<int>(i));
      ShownNames.push_back(names[i]);
    }
  const int count = static_cast<int>(rows.size());
  // ImGui's list box of the names, sized as ImGui sizes one (up to seven rows), which also brings
  // an object picked in the world into view.
  const float shownRows = static_cast<float>(std::min(count, ListRows)) + 0.25f;
  const ImVec2 size(0.0f, std::floor(ImGui::GetTextLineHeightWithSpacing() * shownRows +
                                     2.0f * ImGui::GetStyle().FramePadding.y));
  if (!ImGui::BeginListBox(" ", size)) return;
  for (int i : rows) {
    GameObject* object = (*list)[static_cast<std::size_t>(i)];
    ImGui::PushID(i);
    if (ImGui::Selectable(names[static_cast<std::size_t>(i)].c_str(), i == SelectedIndex) && object) {
      selectedSerial = Editor->History().SerialOf(*object);
      SelectedIndex = i;
    }
    if (i == SelectedIndex && scrollToSelection) ImGui::SetScrollHereY();
    ImGui::PopID();
  }
  scrollToSelection = false;
  ImGui::EndListBox();
}

void GameObjectList::DrawSceneCombo() {
  if (!ImGui::BeginCombo("Scenes", SelectedScene.c_str())) return;
  for (std::size_t i = 0; i < SceneNames.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));  // the current scene may be one of the overlays' names
    if (ImGui::Selectable(SceneNames[i].c_str(), SceneNames[i] == SelectedScene)) {
      if (SceneNames[i] != SelectedScene) selectedSerial = 0;
      SelectedScene = SceneNames[i];
      SelectedObject();
    }
    ImGui::PopID();
  }
  ImGui::EndCombo();
}

void GameObjectList::DeleteSelected() {
  // Nothing selected, or the selection lies past the end of the list: nothing to delete.
  GameObject* object = SelectedObject();
  if (!object) return;
  Editor->History().Record(SelectedScene);
  object->MarkedForDeletion = true;
  Select(nullptr);
}

void GameObjectList::Save() {
  std::string reason;
  if (objects && objects->SaveScene(SelectedScene, &reason)) {
    SaveFailed = false;
    SaveReport = "Saved to " + GameObjectManager::SavedFile(SelectedScene);
    Editor->History().MarkSaved(SelectedScene);
    return;
  }
  SaveFailed = true;
  SaveReport = "Not saved: " + (reason.empty() ? std::string("the scene could not be written") : reason);
  // The reader and the writer have said why on standard error already; only a missing reader has not.
  if (reason.empty()) std::fprintf(stderr, "editor: %s\n", SaveReport.c_str());
}

}  // namespace Nimb
