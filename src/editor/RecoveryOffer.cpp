/*
 * Turns the copies found at start into a list of questions and carries out the answers over
 * several frames. Pressing "Restore" only stores the copy; each following Draw first checks
 * whether its scene is ready, asks for the scene change if needed, and then lets FinishRestore
 * swap the objects in. The question itself is drawn after that, from what is still offered. Only
 * one restore can wait at a time, as there is a single slot for it.
 */
#include "editor/RecoveryOffer.h"

#include <imgui.h>

#include "editor/GameObjectList.h"
#include "editor/LevelEditor.h"
#include "engine/Engine.h"
#include "flow/GameFlow.h"
#include "objects/GameNames.h"
#include "platform/InputSource.h"
#include "rendering/Graphics.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

namespace {
constexpr const char* Question = "Recovered edits";
}  // namespace

bool RecoveryOffer::Find() {
  offered = copies.Left();
  return !offered.empty();
}

void RecoveryOffer::Restore(const RecoveryCopies::Copy& copy) {
  restoring = copy;
  changeAsked = false;
  Report.clear();
}

void RecoveryOffer::FinishRestore() {
  auto* objects = editor.GetEngine().Get<GameObjectManager>();
  const std::string scene = restoring.Scene;
  // Recorded before the objects change, so that the restore can be undone, and so that the Undo
  // below takes the record back when the text cannot be read.
  editor.History().Record(scene);
  if (!objects || !objects->RestoreScene(scene, restoring.Text)) {
    editor.History().Undo();
    Report = "Not restored: the copy " + restoring.File + " could not be read as a scene; it is kept";
  } else {
    // Adopted only after success; a copy that failed to restore stays on disk unadopted.
    copies.Adopt(scene, GetInputSource().NowNs());
    Report = "Restored the unsaved edits of " + scene + " (not saved yet)";
    if (GameObjectList* list = editor.ObjectList()) {
      list->SelectedScene = scene;
      // The selection may point at an object from before the restore, so it is dropped.
      list->Select(nullptr);
    }
  }
  restoring = {};
}

void RecoveryOffer::Draw() {
  if (Restoring()) {
    auto* objects = editor.GetEngine().Get<GameObjectManager>();
    auto* flow = editor.GetEngine().Get<GameFlow>();
    const std::string& scene = restoring.Scene;
    if (!objects) {
      restoring = {};
    } else if (Names::IsOverlay(scene)) {
      // The overlays are read at start and stay: they only have to be there.
      const ObjectList* list = objects->FindList(scene);
      // An overlay without objects yet is simply looked at again in the next frame.
      if (list && !list->empty()) FinishRestore();
    } else if (!(flow && flow->TransitionActive) && !editor.LeavingHeld()) {
      // While a transition runs or leaving is held, nothing is decided and the restore keeps
      // waiting.
      if (objects->CurrentScene == scene) {
        FinishRestore();
      } else if (!changeAsked && flow) {
        // Asked for once. If a later frame finds no transition and still another scene, the last
        // branch gives up and keeps the file.
        flow->ChangeScene(scene);
        changeAsked = true;
      } else {
        Report = "Not restored: " + scene + " could not be opened; its copy " + restoring.File + " is kept";
        restoring = {};
      }
    }
  }
  if (offered.empty()) return;
  // Opened again whenever it is closed with offers left, so the question ends only when each one
  // is answered.
  if (!ImGui::IsPopupOpen(Question)) ImGui::OpenPopup(Question);
  ImGui::SetNextWindowPos(ImVec2(static_cast<float>(Graphics::BackBufferWidth) / 2.0f,
                                 static_cast<float>(Graphics::BackBufferHeight) / 2.0f),
                          ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal(Question, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGui::TextUnformatted("The editor was left with unsaved edits:");
  for (std::size_t i = 0; i < offered.size(); ++i) {
    // The buttons have the same labels in every row; the index keeps their ImGui IDs apart.
    ImGui::PushID(static_cast<int>(i));
    const RecoveryCopies::Copy copy = offered[i];
    ImGui::Text("%s", copy.Scene.c_str());
    ImGui::SameLine();
    bool answered = false;
    // One restore at a time: the next waits until the scene of this one is there.
    ImGui::BeginDisabled(Restoring());
    if (ImGui::Button("Restore")) {
      Restore(copy);
      answered = true;
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (!answered && ImGui::Button("Discard")) {
      copies.Remove(copy.Scene);
      Report = "Discarded the recovered edits of " + copy.Scene;
      answered = true;
    }
    ImGui::PopID();
    if (answered) {
      // Erasing shifts the later entries, so the loop stops here and the remaining rows are drawn
      // in the next frame.
      offered.erase(offered.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  if (offered.empty()) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

}  // namespace Nimb
