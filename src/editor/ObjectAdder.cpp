#include "editor/ObjectAdder.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "editor/EditHistory.h"
#include "editor/GameObjectList.h"
#include "editor/LevelEditor.h"
#include "engine/Engine.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Sprite.h"
#include "scenes/GameObjectFactory.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

namespace {
const ImVec2 FirstPlace{10.0f, 560.0f};  // where the window first opens (picture pixels)
const ImVec2 FirstSize{340.0f, 250.0f};  // its first size, with room for the labels
constexpr Vec2 NewObjectPlace{500.0f, 500.0f};

bool NameAt(void* data, int index, const char** text) {
  *text = (*static_cast<std::vector<std::string>*>(data))[static_cast<std::size_t>(index)].c_str();
  return true;
}
}  // namespace

void ObjectAdder::Init() {
  Engine& engine = Engine::Instance();
  objects = engine.Get<GameObjectManager>();
  factory = engine.Get<GameObjectFactory>();
  ArchetypeNames = {"Background", "Collectible",    "LoseBlock",     "Platform", "Player",
                    "WinBlock",   "MovingPlatform", "BreakPlatform", "UI_Object"};
}

void ObjectAdder::Draw() {
  // Where it first opens: the windows side by side, the middle of the level left free.
  ImGui::SetNextWindowPos(FirstPlace, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(FirstSize, ImGuiCond_FirstUseEver);
  ImGui::Begin("Object Adder");
  ImGui::InputText("Name", &Name);
  ImGui::ListBox(" ", &SelectedArchetype, &NameAt, &ArchetypeNames, static_cast<int>(ArchetypeNames.size()));
  if (ImGui::Button("Add Object") && !Name.empty()) AddObject();
  LevelEditor::DrawReport(AddReport, !AddReport.empty());
  ImGui::End();
}

void ObjectAdder::AddObject() {
  GameObjectList* list = Editor->ObjectList();
  if (!objects || !list) return;
  // Without a scene the object would go to a list nobody updates, draws or saves.
  if (list->SelectedScene.empty()) {
    AddReport = "Not added: pick a scene in the GameObject List first";
    return;
  }
  AddReport.clear();
  Editor->NoteEdit();
  auto* object = new GameObject();
  if (SelectedArchetype >= 0 && SelectedArchetype < static_cast<std::int32_t>(ArchetypeNames.size())) {
    const std::string& archetype = ArchetypeNames[SelectedArchetype];
    object->SetArchetype(archetype);
    // Loaded now, so that saving can leave to the archetype what it gives.
    if (factory) factory->FindOrLoadArchetype(archetype);
  }
  auto* transform = new Transform();
  transform->Translation = NewObjectPlace;
  // Players and moving platforms are saved at their start: the new object starts where it is.
  transform->StartTranslation = NewObjectPlace;
  transform->IsDirty = true;
  object->AddComponent(transform);
  object->AddComponent(new Sprite());
  object->SetName(Name);
  objects->AddToScene(object, list->SelectedScene);
}

}  // namespace Nimb
