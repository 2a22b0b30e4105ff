#pragma once

#include <functional>
#include <vector>

#include "engine/Math.h"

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
  // The read-only text line of a field shown as text.
  static void DrawText(const Field& field, void* value);
  // The input widget of an editable single value.
  static void DrawInput(const Field& field, void* value);
  // A list of points: one input per point, then the field's add and remove buttons.
  static void DrawPointList(const Field& field, std::vector<Vec2>& points);
  static void DrawSteps(IComponent& component, const Field& field);
};

}  // namespace Nimb
