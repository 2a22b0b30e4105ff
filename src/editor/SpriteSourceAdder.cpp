#include "editor/SpriteSourceAdder.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <memory>

#include "editor/LevelEditor.h"
#include "engine/Engine.h"
#include "rendering/ResourceManager.h"
#include "rendering/SpriteSource.h"

namespace Nimb {

namespace {
const ImVec2 FirstPlace{1410.0f, 790.0f};  // where the window first opens (picture pixels)
const ImVec2 FirstSize{340.0f, 170.0f};    // its first size, with room for the labels
constexpr int Step = 1;
constexpr int FastStep = 100;
constexpr const char* ArtFolder = "./Assets/Art/";
constexpr const char* PictureEnding = ".png";
}  // namespace

void SpriteSourceAdder::Init() { resources = Engine::Instance().Get<ResourceManager>(); }

void SpriteSourceAdder::Draw() {
  // Where it first opens: the windows side by side, the middle of the level left free.
  ImGui::SetNextWindowPos(FirstPlace, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(FirstSize, ImGuiCond_FirstUseEver);
  ImGui::Begin("Sprite Source Adder");
  ImGui::InputText("Name", &Name);
  ImGui::InputInt("Rows", &Rows, Step, FastStep);
  ImGui::InputInt("Columns", &Columns, Step, FastStep);
  ImGui::InputText("Texture", &Texture);
  if (ImGui::Button("Add Sprite Source") && !Name.empty() && !Texture.empty() && Rows > 0 && Columns > 0)
    AddSpriteSource();
  LevelEditor::DrawReport(AddReport, AddFailed);
  ImGui::End();
}

void SpriteSourceAdder::AddSpriteSource() {
  if (!resources) return;
  auto source = std::make_shared<SpriteSource>();
  source->Load(ArtFolder + Texture + PictureEnding, Columns, Rows, Name);
  // A picture that cannot be loaded would leave a source without texture under the name.
  if (source->LoadResult < 0) {
    AddFailed = true;
    AddReport = "Not added: " + source->LoadError;
    return;
  }
  std::string whyNot;
  if (!resources->SaveSpriteSource(source, whyNot)) {
    AddFailed = true;
    AddReport = "Not added: " + whyNot;
    return;
  }
  AddFailed = false;
  AddReport = "Added sprite source '" + Name + "' to " + ResourceManager::SharedResourcesPath;
}

}  // namespace Nimb
