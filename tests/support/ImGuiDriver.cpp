#include "support/ImGuiDriver.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <imgui_internal.h>

#include <GLFW/glfw3.h>

#include "engine/Window.h"
#include "support/EngineHarness.h"

namespace Nimb::Testing {

namespace {
constexpr int LeftButton = 0;

// The control keys whose bits GLFW hands with a key, held around it as GLFW would report them.
constexpr struct {
  int Bit;
  int Key;
} Modifiers[] = {{GLFW_MOD_CONTROL, GLFW_KEY_LEFT_CONTROL}, {GLFW_MOD_SHIFT, GLFW_KEY_LEFT_SHIFT}};
}  // namespace

ImGuiDriver::ImGuiDriver(EngineHarness& harness) : harness(harness) {
  if (GLFWwindow* window = GetWindowHandle()) glfwSetWindowFocusCallback(window, nullptr);
}

unsigned ImGuiDriver::Id(const std::string& window, std::initializer_list<IdPart> path) {
  ImGuiID id = ImHashStr(window.c_str());
  for (const IdPart& part : path) {
    if (const int* index = std::get_if<int>(&part))
      id = ImHashData(index, sizeof(int), id);
    else
      id = ImHashStr(std::get<const char*>(part), 0, id);
  }
  return id;
}

bool ImGuiDriver::Find(const std::string& windowName, unsigned id, Vec2& centre) {
  ImGuiWindow* window = ImGui::FindWindowByName(windowName.c_str());
  if (!window) return false;
  ImGuiContext& g = *GImGui;
  // The navigation focus records the rectangle of its item in the next frame that draws it. A
  // window focused for the first time may put the focus on its first item instead: try again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    ImGui::FocusWindow(window);
    ImGui::SetFocusID(id, window);
    harness.Draw();
    if (g.NavId != id || !g.NavIdIsAlive) continue;
    // Kept relative to where the window's content starts.
    const ImRect rect = window->NavRectRel[0];
    const ImVec2 origin = window->DC.CursorStartPos;
    centre = Vec2(origin.x + 0.5f * (rect.Min.x + rect.Max.x), origin.y + 0.5f * (rect.Min.y + rect.Max.y));
    return true;
  }
  return false;
}

void ImGuiDriver::Click(const std::string& window, unsigned id) {
  Vec2 centre;
  if (!Find(window, id, centre)) {
    ADD_FAILURE() << "no widget " << id << " in the window '" << window << "'";
    return;
  }
  MoveTo(centre);
  Press();
  Release();
}

void ImGuiDriver::ClickRow(const std::string& windowName, int row) {
  harness.Draw();
  ImGuiWindow* window = ImGui::FindWindowByName(windowName.c_str());
  if (!window) {
    std::string names;
    for (ImGuiWindow* w : GImGui->Windows) names += std::string(w->Name) + "; ";
    ADD_FAILURE() << "no list '" << windowName << "' among " << names;
    return;
  }
  // One text line a row, from where the list's content starts.
  const float line = ImGui::GetTextLineHeightWithSpacing();
  const ImVec2 origin = window->DC.CursorStartPos;
  MoveTo({origin.x + line,
          origin.y + (static_cast<float>(row) + 0.5f) * line - 0.5f * GImGui->Style.ItemSpacing.y});
  Press();
  Release();
}

void ImGuiDriver::MoveTo(Vec2 point) {
  harness.Input.SetCursor(point.x, point.y);
  Frames();
}

void ImGuiDriver::Press() {
  harness.Input.HoldButton(LeftButton);
  Frames();
}

void ImGuiDriver::Release() {
  harness.Input.ReleaseButton(LeftButton);
  Frames();
}

void ImGuiDriver::Type(const std::string& text) {
  for (char c : text) ImGui_ImplGlfw_CharCallback(GetWindowHandle(), static_cast<unsigned char>(c));
  Frames();
}

void ImGuiDriver::Key(int key, int mods) {
  GLFWwindow* window = GetWindowHandle();
  for (const auto& modifier : Modifiers)
    if (mods & modifier.Bit) ImGui_ImplGlfw_KeyCallback(window, modifier.Key, 0, GLFW_PRESS, mods);
  ImGui_ImplGlfw_KeyCallback(window, key, 0, GLFW_PRESS, mods);
  Frames();
  ImGui_ImplGlfw_KeyCallback(window, key, 0, GLFW_RELEASE, mods);
  for (const auto& modifier : Modifiers)
    if (mods & modifier.Bit) ImGui_ImplGlfw_KeyCallback(window, modifier.Key, 0, GLFW_RELEASE, 0);
  Frames();
}

void ImGuiDriver::Wheel(float notches) {
  ImGui_ImplGlfw_ScrollCallback(GetWindowHandle(), 0.0, static_cast<double>(notches));
  Frames();
}

void ImGuiDriver::Frames(int n) { harness.StepAndDraw(n); }

}  // namespace Nimb::Testing
