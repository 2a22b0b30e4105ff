#pragma once

#include <memory>
#include <vector>

#include "editor/IImGuiWindow.h"
#include "engine/ISystem.h"
#include "engine/Math.h"
#include "platform/Gpu.h"

namespace Nimb {

class Engine;
class Graphics;

// Hosts the in-game editor on Dear ImGui (GLFW and OpenGL 3 backends) and ends every rendered
// frame: its draw runs one ImGui frame over the scene while Visible, drawing the windows, and
// presents the swap chain without vertical sync in every frame. Headless runs host nothing.
class LevelEditor : public ISystem {
 public:
  static constexpr SystemType Type = LevelEditorType;

  // The engine under construction; only its system list may be used before Init. Finds the
  // renderer there, which is created before the editor.
  explicit LevelEditor(Engine& engine);
  // Shuts the OpenGL 3 backend down, then the GLFW one (restoring the window's callbacks), then
  // destroys the ImGui context.
  ~LevelEditor() override;

  // Creates the ImGui context (writing no imgui.ini) and starts both backends on the game window,
  // then initialises the windows in list order.
  void Init() override;
  void Update(float) override {}
  // While Visible one ImGui frame with the windows, drawn into the back buffer; then the present.
  void Draw() override;
  std::int32_t GetType() override { return Type; }

  // Appends a window (owned from now on); the windows are drawn in list order.
  void AddWindow(std::unique_ptr<IImGuiWindow> window);
  const std::vector<std::unique_ptr<IImGuiWindow>>& Windows() const { return windows; }

  Engine& GetEngine() { return engine; }

  // A framebuffer pixel (from the top left) as a point of the 1920 × 1080 picture, which lies at
  // `placement` (from the bottom left) in a framebuffer `framebufferHeight` pixels tall: how the
  // pointer reaches the overlay through the letterbox.
  static Vec2 PictureFromFramebuffer(Vec2 pixel, const GpuRect& placement, int framebufferHeight);

  bool Visible = false;  // nothing in the game sets it

 private:
  // The ImGui frame: both backends' frames, the windows, the overlay drawn through the letterbox.
  void DrawOverlay();

  Engine& engine;
  Graphics* graphics;  // not owned; looked up at construction; flushed before the overlay
  std::vector<std::unique_ptr<IImGuiWindow>> windows;
  bool hosting = false;  // context and backends are up
};

}  // namespace Nimb
