/*
 * Builds the coming frame's signature in next by running the drawing phases with the renderer set
 * to signing, then compares it with shown, the last frame let through.
 */
#include "rendering/FrameWatch.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/Window.h"
#include "rendering/Graphics.h"

namespace Nimb {

FrameWatch::FrameWatch(Engine& engine) : engine(engine), graphics(engine.Get<Graphics>()) {}

bool FrameWatch::NextFrameDiffers() {
  const bool overlay = OverlayShown && OverlayShown();
  next.Clear();
  const std::shared_ptr<GpuRenderTargetView> target = GetBackBufferView();
  next.AddWindow(target ? target->FramebufferWidth() : 0, target ? target->FramebufferHeight() : 0,
                 Window::PictureLosses(), overlay);
  if (graphics) {
    // The phases that put the picture together; the overlay's and the present are not run.
    graphics->Signing = &next;
    engine.RunPhase(DrawPhase::Clear);
    engine.RunPhase(DrawPhase::Scenes);
    graphics->Signing = nullptr;
  }
  if (anyShown && !overlay && next == shown) return false;
  // A false answer never gets here and leaves shown alone, so slow changes are measured against
  // the last frame let through, not the last one examined.
  std::swap(shown, next);
  anyShown = true;
  return true;
}

}  // namespace Nimb
