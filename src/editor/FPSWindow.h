#pragma once

#include <cstdint>

#include "editor/IImGuiWindow.h"

namespace Nimb {

// The editor window "FPS": the frame rate ImGui measures, fixed at the bottom left.
class FPSWindow : public IImGuiWindow {
 public:
  static constexpr std::int32_t WindowType = 2;

  using IImGuiWindow::IImGuiWindow;

  void Draw() override;
  std::int32_t GetWindowType() override { return WindowType; }
};

}  // namespace Nimb
