/*
 * Runs the naming question as a small state machine over frames. Open only notes what is wanted;
 * Draw opens the popup, shows the fields and calls Act on a button press. Act hands the work to
 * LevelFiles and turns the outcome into flags that choose what Draw shows next: the replace
 * question, the reason of a failure, or nothing once done. A new level has one more stage, which
 * outlives the popup: Draw waits for it to become the current scene and then selects it.
 */
#include "editor/SaveAsDialog.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "editor/GameObjectList.h"
#include "editor/LevelEditor.h"
#include "editor/LevelFiles.h"
#include "engine/Engine.h"
#include "flow/GameFlow.h"
#include "rendering/Graphics.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

void SaveAsDialog::Open(Mode newMode) {
  mode = newMode;
  // Fixed at opening, so picking another scene later does not change which one is saved; without a
  // selection the current scene is taken. The name typed last time is kept.
  scene = list.SelectedScene;
  if (scene.empty())
    if (auto* objects = list.Editor->GetEngine().Get<GameObjectManager>()) scene = objects->CurrentScene;
  Report.clear();
  Failed = false;
  askReplace = false;
  opening = true;
}

const char* SaveAsDialog::Title() const { return mode == Mode::NewLevel ? "New Level" : "Save As"; }

void SaveAsDialog::Act(bool replace) {
  LevelEditor& editor = *list.Editor;
  auto* objects = editor.GetEngine().Get<GameObjectManager>();
  if (!objects) return;
  const LevelFiles::Outcome outcome =
      mode == Mode::NewLevel ? LevelFiles::NewLevel(Name, replace, Report)
                             : LevelFiles::SaveAs(*objects, editor.History(), scene, Name, replace, Report);
  // An existing file is a question and not a failure, so the two flags are never set together.
  askReplace = outcome == LevelFiles::Outcome::Exists;
  Failed = outcome == LevelFiles::Outcome::Failed;
  if (outcome != LevelFiles::Outcome::Done) return;
  open = false;
  // Closes the popup being drawn, so Act has to run between BeginPopupModal and EndPopup.
  ImGui::CloseCurrentPopup();
  if (mode == Mode::SaveAs) {
    // The list follows the new name only if it still shows the scene that was saved.
    if (list.SelectedScene == scene) list.SelectedScene = Name;
    list.SaveReport = Report;
    list.SaveFailed = false;
    return;
  }
  list.SaveReport = Report;
  list.SaveFailed = false;
  openWhenMade = Name;
  if (auto* flow = editor.GetEngine().Get<GameFlow>()) flow->ChangeScene(Name);
}

void SaveAsDialog::Draw() {
  if (!openWhenMade.empty()) {
    auto* objects = list.Editor->GetEngine().Get<GameObjectManager>();
    auto* flow = list.Editor->GetEngine().Get<GameFlow>();
    // The current scene may already have the name while the transition still runs, so both are
    // checked before selecting.
    if (objects && objects->CurrentScene == openWhenMade && !(flow && flow->TransitionActive)) {
      list.SelectedScene = openWhenMade;
      list.Select(nullptr);
      openWhenMade.clear();
    }
  }
  const char* title = Title();
  if (opening) {
    // ImGui derives a popup's ID from the window and ID stack, so it is opened here, where
    // BeginPopupModal looks for it.
    ImGui::OpenPopup(title);
    opening = false;
    open = true;
  }
  if (!open) return;
  ImGui::SetNextWindowPos(ImVec2(static_cast<float>(Graphics::BackBufferWidth) / 2.0f,
                                 static_cast<float>(Graphics::BackBufferHeight) / 2.0f),
                          ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    open = false;
    return;
  }
  if (mode == Mode::SaveAs) ImGui::Text("Saves %s under a new name.", scene.c_str());
  // The replace question was about the old name; typing withdraws it, and the new name is tried
  // without replacing first.
  if (ImGui::InputText("Level name", &Name)) askReplace = false;
  if (askReplace) {
    LevelEditor::DrawReport(Report + ". Replace it?", true);
    if (ImGui::Button("Replace")) Act(true);
    ImGui::SameLine();
    if (ImGui::Button("Keep it")) askReplace = false;
  } else {
    LevelEditor::DrawReport(Failed ? Report : std::string(), true);
    if (ImGui::Button(mode == Mode::NewLevel ? "Make" : "Save")) Act(false);
  }
  ImGui::SameLine();
  if (ImGui::Button("Cancel")) {
    open = false;
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

}  // namespace Nimb
