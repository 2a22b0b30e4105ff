/*
 * Shows ImGui's own frame rate figure in a window that is set to the same place on every draw.
 */
#include "editor/FPSWindow.h"

#include <imgui.h>

namespace Nimb {

namespace {
const ImVec2 Place{0.0f, 1000.0f};
}

void FPSWindow::Draw() {
  ImGui::Begin("FPS", nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove);
  ImGui::SetWindowPos(Place);
  ImGui::Text("FPS: %.1f FPS", static_cast<double>(ImGui::GetIO().Framerate));
  ImGui::End();
}

}  // namespace Nimb
