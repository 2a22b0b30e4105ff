/*
 * Registers Draw as the panel of SoundEffectRegistry and edits the component directly. Picking a
 * list goes through SelectList, and the second half works on the component's working copy, so it
 * is left out while that is empty.
 */
#include "editor/SoundEffectRegistryPanel.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "audio/SoundEffectRegistry.h"
#include "objects/ComponentPanels.h"

namespace Nimb {

NIMB_REGISTER_PANEL(SoundEffectRegistry, &SoundEffectRegistryPanel::Draw)

void SoundEffectRegistryPanel::Draw(IComponent& component) {
  auto& registry = static_cast<SoundEffectRegistry&>(component);
  if (ImGui::BeginCombo(" ", registry.SelectedList.c_str())) {
    for (const auto& [name, list] : registry.ListIndex) {
      // A list is highlighted only while the working copy still equals it; after an edit no row
      // is, and picking the name calls SelectList again.
      const bool selected = name == registry.SelectedList && *list == registry.WorkingCopy;
      if (ImGui::Selectable(name.c_str(), selected)) registry.SelectList(name);
    }
    ImGui::EndCombo();
  }
  std::vector<std::string>& workingCopy = registry.WorkingCopy;
  if (workingCopy.empty()) return;
  // Both combos are labelled " ", so this scope is what gives the second one its own ID.
  ImGui::PushID("Effect");
  if (ImGui::BeginCombo(" ", registry.SelectedSound.c_str())) {
    for (std::size_t i = 0; i < workingCopy.size(); ++i) {
      ImGui::PushID(static_cast<int>(i));  // the same path may be listed twice
      if (ImGui::Selectable(workingCopy[i].c_str(), workingCopy[i] == registry.SelectedSound))
        registry.SelectedSound = workingCopy[i];
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  if (ImGui::Button("Delete Selected Sound")) registry.DeleteSelectedSound();
  ImGui::InputText("Sound", &registry.NewSound);
  if (ImGui::Button("Add Sound")) registry.AddSound();
  ImGui::PopID();
}

}  // namespace Nimb
