/*
 * Keeps the panel functions in a map by class, beside one fallback, and chooses between them by
 * the component's class at the time of drawing.
 */
#include "objects/ComponentPanels.h"

#include <map>

#include "objects/IComponent.h"

namespace Nimb {

namespace {
// Created on first use: registrations run from module-level initialisers in any order.
std::map<std::type_index, ComponentPanels::Panel>& Custom() {
  static std::map<std::type_index, ComponentPanels::Panel> panels;
  return panels;
}
ComponentPanels::Panel& FieldPanel() {
  static ComponentPanels::Panel panel = nullptr;
  return panel;
}
}  // namespace

void ComponentPanels::SetFieldPanel(Panel panel) { FieldPanel() = panel; }

void ComponentPanels::Register(const std::type_info& type, Panel panel) { Custom().emplace(type, panel); }

void ComponentPanels::Draw(IComponent& component) {
  // typeid of the reference gives the object's most derived class, so a class derived from one
  // with a custom panel does not inherit that panel.
  const auto found = Custom().find(typeid(component));
  const Panel panel = found != Custom().end() ? found->second : FieldPanel();
  if (panel) panel(component);
}

}  // namespace Nimb
