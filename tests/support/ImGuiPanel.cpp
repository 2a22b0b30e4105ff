#include "support/ImGuiPanel.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace Nimb::Testing {

namespace {
constexpr const char* WindowName = "Panel";

// A window as large as the display, so that no widget is clipped (a clipped widget cannot act).
void BeginPanel() {
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
  ImGui::Begin(WindowName);
}

ImGuiID ScopedId(const std::string& label, const std::string& scope) {
  if (scope.empty()) return ImGui::GetID(label.c_str());
  ImGui::PushID(scope.c_str());
  const ImGuiID id = ImGui::GetID(label.c_str());
  ImGui::PopID();
  return id;
}
}  // namespace

ImGuiPanel::ImGuiPanel() {
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(1920, 1080);
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
}

ImGuiPanel::~ImGuiPanel() { ImGui::DestroyContext(); }

unsigned ImGuiPanel::Draw(const std::function<void()>& draw) {
  ImGui::NewFrame();
  BeginPanel();
  draw();
  const ImGuiID last = ImGui::GetItemID();
  ImGui::End();
  ImGui::EndFrame();
  return last;
}

void ImGuiPanel::Press(const std::string& label, const std::function<void()>& draw,
                       const std::string& scope) {
  // Remote activation is queued in one frame and taken by the widget in the next.
  ImGui::NewFrame();
  BeginPanel();
  draw();
  ImGui::ActivateItem(ScopedId(label, scope));
  ImGui::End();
  ImGui::EndFrame();
  Draw(draw);
}

unsigned ImGuiPanel::IdOf(const std::string& label, const std::string& scope) {
  ImGui::NewFrame();
  BeginPanel();
  const ImGuiID id = ScopedId(label, scope);
  ImGui::End();
  ImGui::EndFrame();
  return id;
}

}  // namespace Nimb::Testing
