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
const ImVec2 FirstPlace{10.0f, 560.0f};           // where the window first opens (picture pixels)
const ImVec2 FirstSize{340.0f, 250.0f};           // its first size, with room for the labels
constexpr Vec2 PlainObjectScale{100.0f, 100.0f};  // an object without archetype, world units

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
  auto* object = new GameObject();
  // The archetype's components come with it (its picture, its collider), so that the object is
  // the same after an undo and a redo rebuilt it from the archetype.
  if (SelectedArchetype >= 0 && SelectedArchetype < static_cast<std::int32_t>(ArchetypeNames.size())) {
    const std::string& archetype = ArchetypeNames[SelectedArchetype];
    if (!factory || !factory->ApplyArchetype(*object, archetype)) {
      delete object;
      AddReport = "Not added: the archetype '" + archetype + "' could not be loaded";
      return;
    }
  }
  AddReport.clear();
  Editor->NoteEdit();
  auto* transform = object->GetComponentAs<Transform>();
  if (!transform) {
    transform = new Transform();
    transform->Scale = PlainObjectScale;
    object->AddComponent(transform);
  }
  if (!object->GetComponentAs<Sprite>()) object->AddComponent(new Sprite());
  Editor->PlaceAtViewCentre(*object);
  object->SetName(Name);
  objects->AddToScene(object, list->SelectedScene);
  Editor->Author(*object);
  list->Select(object);
}

}  // namespace Nimb
