#include "editor/LevelEditor.h"

#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include "engine/Engine.h"
#include "engine/Window.h"
#include "platform/PlatformSettings.h"
#include "rendering/Graphics.h"

namespace Nimb {

namespace {
constexpr const char* GlslVersion = "#version 330 core";
}

LevelEditor::~LevelEditor() {
  windows.clear();
  if (!hosting) return;
  // At process exit without a shutdown the driver may be tearing down already; the context and
  // the backends' objects go with the process.
  if (Engine::ProcessExiting()) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplGlfw_Shutdown();
  ImGui::DestroyContext();
}

void LevelEditor::Init() {
  GLFWwindow* window = GetWindowHandle();
  if (!GetPlatformSettings().Headless && window && GetGraphicsDevice()) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the editor keeps no layout file in the working directory
    // The game owns the cursor (hidden, or as the menus set it); ImGui must not change it.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui_ImplGlfw_InitForOpenGL(window, true);  // chains to the game's own handlers
    ImGui_ImplOpenGL3_Init(GlslVersion);
    hosting = true;
  }
  for (auto& editorWindow : windows) editorWindow->Init();
}

void LevelEditor::AddWindow(std::unique_ptr<IImGuiWindow> window) {
  if (window) windows.push_back(std::move(window));
}

void LevelEditor::Draw() {
  if (!hosting) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  // The overlay is laid out on the back buffer, which keeps the design size whatever the window's
  // framebuffer is.
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize =
      ImVec2(static_cast<float>(Graphics::BackBufferWidth), static_cast<float>(Graphics::BackBufferHeight));
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  ImGui::NewFrame();
  if (Visible)
    for (auto& editorWindow : windows) editorWindow->Draw();
  ImGui::Render();
  if (GpuContext* context = GetGraphicsContext()) context->OMSetRenderTargets(GetBackBufferView());
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  if (GpuSwapChain* swapChain = GetSwapChain()) swapChain->Present(0, 0);
}

}  // namespace Nimb
