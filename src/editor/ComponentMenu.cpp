#include "editor/ComponentMenu.h"

#include <imgui.h>

#include "editor/ColliderFit.h"
#include "editor/EditHistory.h"
#include "editor/GameObjectList.h"
#include "editor/LevelEditor.h"
#include "engine/Engine.h"
#include "objects/ComponentRegistry.h"
#include "objects/GameObject.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

namespace {
const ImVec2 FirstPlace{1410.0f, 10.0f};  // where the window first opens (picture pixels)
constexpr float WindowSide = 500.0f;
// One window for whichever object is selected; its title shows the object's name, which may be
// empty or hold ImGui's "##" marks.
constexpr const char* WindowId = "###Component Menu";
}  // namespace

void ComponentMenu::Init() {
  objects = Engine::Instance().Get<GameObjectManager>();
  ComponentNames.clear();
  for (const auto& entry : ComponentRegistry::Entries()) ComponentNames.push_back(entry.first);
}

void ComponentMenu::Draw() {
  GameObjectList* list = Editor->ObjectList();
  GameObject* object = list ? list->SelectedObject() : nullptr;
  if (!object || !objects) return;
  const std::string title = object->Name + WindowId;
  // Where it first opens: the windows side by side, the middle of the level left free.
  ImGui::SetNextWindowPos(FirstPlace, ImGuiCond_FirstUseEver);
  // It appears when an object is picked, often by a click in the world right where it would be.
  LevelEditor::OpenAwayFromPointer(WindowId, {FirstPlace.x, FirstPlace.y}, {WindowSide, WindowSide});
  ImGui::Begin(title.c_str());
  ImGui::SetWindowSize(ImVec2(WindowSide, WindowSide));
  if (object->HasArchetype && !object->ArchetypeName.empty())
    ImGui::Text("Archetype: %s", object->ArchetypeName.c_str());
  else
    ImGui::Text("Archetype: None");

  float weight = object->LayerWeight;
  if (ImGui::InputFloat("LayerWeight", &weight, 0.0f, 0.0f, "%.3f")) {
    Editor->NoteEdit();
    object->LayerWeight = weight;
    objects->SortCurrentScene();
    list->Select(object);  // sorting moved it
  }
  float parallax = object->ParallaxStrength;
  if (ImGui::InputFloat("ParallaxStrength", &parallax, 0.0f, 0.0f, "%.3f")) {
    Editor->NoteEdit();
    object->ParallaxStrength = parallax;
  }

  const bool kindChosen =
      SelectedKind >= 0 && SelectedKind < static_cast<std::int32_t>(ComponentNames.size());
  if (ImGui::BeginCombo("Components", kindChosen ? ComponentNames[SelectedKind].c_str() : "")) {
    for (std::size_t i = 0; i < ComponentNames.size(); ++i)
      if (ImGui::Selectable(ComponentNames[i].c_str(), static_cast<std::int32_t>(i) == SelectedKind)) {
        SelectedKind = static_cast<std::int32_t>(i);
        AddReport.clear();
      }
    ImGui::EndCombo();
  }
  if (ImGui::Button("Add Component")) AddComponent(*object);
  if (ColliderFit::CanFit(*object)) {
    ImGui::SameLine();
    if (ImGui::Button("Fit collider to sprite")) {
      Editor->NoteEdit();
      ColliderFit::FitToSprite(*object);
    }
  }
  LevelEditor::DrawReport(AddReport, !AddReport.empty());

  for (std::size_t i = 0; i < object->Components.size(); ++i) {
    IComponent* component = object->Components[i];
    if (!component) continue;
    ImGui::PushID(static_cast<int>(i));  // two components may carry the same name
    if (ImGui::TreeNode(component->Name.c_str())) {
      component->Inspect();
      ImGui::TreePop();
    }
    ImGui::PopID();
  }
  ImGui::End();
}

void ComponentMenu::AddComponent(GameObject& object) {
  // No kind chosen: nothing to add.
  if (SelectedKind < 0 || SelectedKind >= static_cast<std::int32_t>(ComponentNames.size())) return;
  const std::string& kind = ComponentNames[SelectedKind];
  IComponent* component = ComponentRegistry::Create(kind);
  if (!component) return;
  // Components are found by kind, one of each: a second one would never be reached.
  if (IComponent* present = object.GetComponent(component->GetType())) {
    AddReport = "Not added: the object already has a component of this kind (" + present->Name + ")";
    delete component;
    return;
  }
  Editor->NoteEdit();
  object.AddComponent(component);
  AddReport.clear();
}

}  // namespace Nimb
