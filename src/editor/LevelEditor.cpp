#include "editor/LevelEditor.h"

#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/Window.h"
#include "platform/PlatformSettings.h"
#include "rendering/Graphics.h"

namespace Nimb {

namespace {
constexpr const char* GlslVersion = "#version 330 core";

// The span in picture units of `pixels` framebuffer pixels at `scale` pixels a unit, nudged up so
// that the backend, which multiplies back and truncates, gets all of the pixels.
float SpanOf(int pixels, float scale) {
  float span = static_cast<float>(pixels) / scale;
  while (static_cast<int>(span * scale) < pixels)
    span = std::nextafter(span, std::numeric_limits<float>::max());
  return span;
}
}  // namespace

LevelEditor::LevelEditor(Engine& engine) : engine(engine), graphics(engine.Get<Graphics>()) {}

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

Vec2 LevelEditor::PictureFromFramebuffer(Vec2 pixel, const GpuRect& placement, int framebufferHeight) {
  if (placement.Width <= 0 || placement.Height <= 0) return pixel;
  const float scale = static_cast<float>(placement.Width) / static_cast<float>(Graphics::BackBufferWidth);
  const float left = static_cast<float>(placement.X);
  const float top = static_cast<float>(framebufferHeight - placement.Y - placement.Height);
  return {(pixel.x - left) / scale, (pixel.y - top) / scale};
}

void LevelEditor::Draw() {
  if (!hosting) return;
  // The overlay goes over every sprite drawn so far.
  if (graphics) graphics->Flush();
  if (Visible) {
    DrawOverlay();
  } else {
    // Hidden, the overlay would show nothing: no ImGui frame is run (its backends would ask the
    // display server for the window's sizes and the pointer, and set up and restore the drawing
    // state, every frame). What the input handlers queued meanwhile is dropped, so that showing
    // the windows does not replay it.
    ImGuiIO& io = ImGui::GetIO();
    io.ClearInputCharacters();
    io.MouseWheel = io.MouseWheelH = 0.0f;
  }
  if (GpuSwapChain* swapChain = GetSwapChain()) swapChain->Present(0, 0);
}

void LevelEditor::DrawOverlay() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // The overlay is laid out on the 1920 × 1080 picture and drawn where the picture lies in the
  // window (letterboxed when the window has another size).
  const std::shared_ptr<GpuRenderTargetView> target = GetBackBufferView();
  const GpuRect placed = target ? target->Placement() : GpuRect{};
  const int framebufferHeight = target ? target->FramebufferHeight() : 0;
  if (ImGui::IsMousePosValid(&io.MousePos)) {
    // Window coordinates to framebuffer pixels (the same on most systems), then into the picture.
    const Vec2 picture = PictureFromFramebuffer(
        {io.MousePos.x * io.DisplayFramebufferScale.x, io.MousePos.y * io.DisplayFramebufferScale.y}, placed,
        framebufferHeight);
    io.MousePos = ImVec2(picture.x, picture.y);
  }
  io.DisplaySize =
      ImVec2(static_cast<float>(Graphics::BackBufferWidth), static_cast<float>(Graphics::BackBufferHeight));
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  ImGui::NewFrame();
  for (auto& editorWindow : windows) editorWindow->Draw();
  ImGui::Render();
  GpuContext* context = GetGraphicsContext();
  if (context) context->OMSetRenderTargets(target);
  ImDrawData* drawData = ImGui::GetDrawData();
  if (drawData && target && placed.Width > 0 && placed.Height > 0) {
    // The backend draws over the whole framebuffer: seen from the picture, the framebuffer starts
    // left of and above it by the bars and is as large as the window.
    const float scale = static_cast<float>(placed.Width) / static_cast<float>(Graphics::BackBufferWidth);
    const Vec2 origin = PictureFromFramebuffer({0.0f, 0.0f}, placed, framebufferHeight);
    drawData->DisplayPos = ImVec2(origin.x, origin.y);
    drawData->DisplaySize =
        ImVec2(SpanOf(target->FramebufferWidth(), scale), SpanOf(framebufferHeight, scale));
    drawData->FramebufferScale = ImVec2(scale, scale);
    ImGui_ImplOpenGL3_RenderDrawData(drawData);
    // The backend puts back most of what it changes, but the renderer does not rely on it.
    if (context) context->ForgetAppliedState();
  }
}

}  // namespace Nimb
