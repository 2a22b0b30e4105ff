/*
 * Draws a window of archetype buttons and turns a click into a new object in the selected scene.
 * Draw passes the button's archetype to AddFromArchetype, which builds the object, hands it to the
 * object manager and selects it, or leaves a reason in AddReport for Draw to show. Init must have
 * run first, or clicks add nothing.
 */
#include "editor/ArchetypeAdder.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "editor/EditHistory.h"
#include "editor/GameObjectList.h"
#include "editor/LevelEditor.h"
#include "engine/Engine.h"
#include "objects/GameObject.h"
#include "scenes/GameObjectFactory.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

namespace {
const ImVec2 FirstPlace{1410.0f, 520.0f};  // where the window first opens (picture pixels)
struct ArchetypeButton {
  const char* Label;
  const char* Archetype;
};
// ImGui derives a button's id from its label, so the labels must differ from one another.
constexpr ArchetypeButton Buttons[] = {
    {"Add New Platform", "Platform"},           {"Add New MovingPlatform", "MovingPlatform"},
    {"Add New BreakPlatform", "BreakPlatform"}, {"Add New Background", "Background"},
    {"Add New Lose Block", "LoseBlock"},        {"Add New Win Block", "WinBlock"},
    {"Add New Collectible", "Collectible"},     {"Add New Player", "Player"},
};
}  // namespace

void ArchetypeAdder::Init() {
  Engine& engine = Engine::Instance();
  objects = engine.Get<GameObjectManager>();
  factory = engine.Get<GameObjectFactory>();
}

void ArchetypeAdder::Draw() {
  // Where it first opens: the windows side by side, the middle of the level left free.
  ImGui::SetNextWindowPos(FirstPlace, ImGuiCond_FirstUseEver);
  ImGui::Begin("Archetype Adder");
  ImGui::InputText("Name", &Name);
  // Button stands first in the condition because it also draws: with the name tested first, an
  // empty name would hide the buttons.
  for (const ArchetypeButton& button : Buttons)
    if (ImGui::Button(button.Label) && !Name.empty()) AddFromArchetype(button.Archetype);
  LevelEditor::DrawReport(AddReport, !AddReport.empty());
  ImGui::End();
}

void ArchetypeAdder::AddFromArchetype(const std::string& archetype) {
  GameObjectList* list = Editor->ObjectList();
  if (!objects || !factory || !list) return;
  if (list->SelectedScene.empty()) {
    AddReport = "Not added: pick a scene in the GameObject List first";
    return;
  }
  // Owned here until AddToScene takes it, so the failure path below has to delete it.
  auto* object = new GameObject();
  // An archetype that cannot be loaded would give an object without any component.
  if (!factory->ApplyArchetype(*object, archetype)) {
    delete object;
    AddReport = "Not added: the archetype '" + archetype + "' could not be loaded";
    return;
  }
  AddReport.clear();
  // Noted once the archetype has loaded, so a failed add records no edit, and before the scene
  // changes.
  Editor->NoteEdit();
  Editor->PlaceAtViewCentre(*object);
  objects->AddToScene(object, list->SelectedScene);
  object->SetName(Name);
  Editor->Author(*object);
  list->Select(object);
}

}  // namespace Nimb
