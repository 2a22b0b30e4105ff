/*
 * Registers a panel for MovingPlatform that draws its fields, then two buttons that edit its
 * points.
 */
#include "editor/MovingPlatformPanel.h"

#include <imgui.h>

#include "editor/FieldPanel.h"
#include "gameplay/MovingPlatform.h"
#include "objects/ComponentPanels.h"

namespace Nimb {

NIMB_REGISTER_PANEL(MovingPlatform, &MovingPlatformPanel::Draw)

void MovingPlatformPanel::Draw(IComponent& component) {
  // The cast is unchecked: `component` must be of the type registered above.
  auto& platform = static_cast<MovingPlatform&>(component);
  FieldPanel::Draw(platform);
  if (ImGui::Button("Add Point")) platform.AddPoint();
  if (ImGui::Button("Remove Last Point")) platform.RemoveLastPoint();
}

}  // namespace Nimb
