#pragma once

#include <typeindex>
#include <typeinfo>

namespace Nimb {

class IComponent;

// The editor panels of the components, drawn by IComponent::Inspect. The editor registers them
// (src/editor), so the object model never includes the editor: one panel that walks a component's
// field table for every component, and custom panels for the classes that need their own.
class ComponentPanels {
 public:
  using Panel = void (*)(IComponent&);

  // The panel of every component without a custom one. Safe in module-level initialisers.
  static void SetFieldPanel(Panel panel);
  // The panel of one component class; the first registration of a class wins.
  static void Register(const std::type_info& type, Panel panel);
  // Draws the component's panel: its class's custom panel, else the field panel, else nothing.
  static void Draw(IComponent& component);
};

// Registers `function` (void(IComponent&)) as the panel of `Class` before the program entry runs.
// Use once, in the panel's source file under src/editor.
#define NIMB_REGISTER_PANEL(Class, function)                              \
  namespace {                                                             \
  [[maybe_unused]] const bool Class##PanelRegistered =                    \
      (::Nimb::ComponentPanels::Register(typeid(Class), function), true); \
  }

}  // namespace Nimb
