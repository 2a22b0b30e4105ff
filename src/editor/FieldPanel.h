#pragma once

#include <functional>

namespace Nimb {

struct Field;
class IComponent;

// The editor panel of a component with a field table: one widget per field with a label, in the
// table's panel order, following the editor's conventions (item width 300 before every input,
// "%.3f" floats, integer steps 1 and 100, checkboxes for booleans, text lines for read-only
// values, step-button pairs stacked or in a row of two 150-pixel columns), then the table's
// after-panel hook. Registered as the panel of every component without a custom one.
class FieldPanel {
 public:
  static void Draw(IComponent& component);
  // What runs right before a panel changes a component, with the widget that changes it as
  // ImGui's last item (the editor's undo history); installed by the editor, none by default.
  static void SetEditHook(std::function<void()> hook);
  // Runs the edit hook, if any.
  static void NoteEdit();

 private:
  static void DrawWidget(IComponent& component, const Field& field);
  static void DrawSteps(IComponent& component, const Field& field);
};

}  // namespace Nimb
