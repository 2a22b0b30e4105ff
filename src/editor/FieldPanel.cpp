/*
 * Draws a component's editing widgets from its field table. Draw goes through the fields in panel
 * order and gives each its widget, its note and its step buttons; the value is reached through an
 * untyped pointer that is cast by the field's Kind. Widgets and buttons call NoteEdit before they
 * change a value, so the hook set with SetEditHook runs while the component still holds the old
 * one.
 */
#include "editor/FieldPanel.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ProcessReset.h"
#include "objects/ComponentPanels.h"
#include "objects/FieldTable.h"
#include "objects/IComponent.h"

namespace Nimb {

namespace {
constexpr float ItemWidth = 300.0f;
constexpr float ColumnWidth = 150.0f;
constexpr int IntStep = 1;
constexpr int IntFastStep = 100;

// Initialising this constant registers Draw with ComponentPanels before any call to the panel is
// needed; the comma expression only supplies a value to store.
const bool Registered = (ComponentPanels::SetFieldPanel(&FieldPanel::Draw), true);

// The hook is a local static, built on the first call, so it can be used whatever order the static
// initialisers of different source files run in.
std::function<void()>& EditHook() {
  static std::function<void()> hook;
  return hook;
}
// Drops the hook on a process reset, so that nothing it captured is called afterwards.
const bool resetHookAdded = (AddProcessResetHook([] { EditHook() = nullptr; }), true);

// Stores what a widget produced, telling the editor first.
template <class T>
void Apply(bool edited, T& member, const T& value) {
  if (!edited) return;
  // Has to stay ahead of the assignment: a snapshot taken by the hook would otherwise already
  // contain the new value.
  FieldPanel::NoteEdit();
  member = value;
}
}  // namespace

void FieldPanel::SetEditHook(std::function<void()> hook) { EditHook() = std::move(hook); }

void FieldPanel::NoteEdit() {
  // Calling an empty std::function throws, so without a hook an edit simply goes unannounced.
  if (EditHook()) EditHook()();
}

void FieldPanel::Draw(IComponent& component) {
  (void)Registered;
  const FieldTable* table = component.Fields();
  if (!table) return;
  for (const Field* field : table->InPanelOrder()) {
    DrawWidget(component, *field);
    if (!field->Note.empty()) ImGui::TextUnformatted(field->Note.c_str());
    DrawSteps(component, *field);
  }
  table->FinishPanel(component);
}

void FieldPanel::DrawWidget(IComponent& component, const Field& field) {
  // The pointer carries no type. Kind must match the member's real type, since the casts in
  // DrawText, DrawInput and DrawPointList rely on it.
  void* value = field.Access(component);
  // Tested before the list case, so a point list marked as text goes to DrawText, which draws
  // nothing for lists.
  if (field.ShownAsText) {
    DrawText(field, value);
    return;
  }
  if (field.Kind == FieldKind::Vec2List) {
    DrawPointList(field, *static_cast<std::vector<Vec2>*>(value));
    return;
  }
  DrawInput(field, value);
}

void FieldPanel::DrawText(const Field& field, void* value) {
  // The label is the printf format here, so its conversions must fit the Kind: one floating-point
  // value for Float, two for Vec2, a string for Bool and String.
  const char* label = field.Label.c_str();
  switch (field.Kind) {
    case FieldKind::Float:
      ImGui::Text(label, static_cast<double>(*static_cast<float*>(value)));
      return;
    case FieldKind::Vec2: {
      const Vec2& v = *static_cast<Vec2*>(value);
      ImGui::Text(label, static_cast<double>(v.x), static_cast<double>(v.y));
      return;
    }
    case FieldKind::Int:
      ImGui::Text(label, *static_cast<std::int32_t*>(value));
      return;
    case FieldKind::Index:
      ImGui::Text(label, *static_cast<std::uint32_t*>(value));
      return;
    case FieldKind::Bool:
      ImGui::Text(label, *static_cast<bool*>(value) ? "true" : "false");
      return;
    case FieldKind::String:
      ImGui::Text(label, static_cast<std::string*>(value)->c_str());
      return;
    case FieldKind::StringList:
    case FieldKind::Vec2List:
      return;
  }
}

// Every widget works on a copy: the editor hears of an edit before the component changes, so
// that its undo history can keep the scene as it was.
void FieldPanel::DrawInput(const Field& field, void* value) {
  const char* label = field.Label.c_str();
  switch (field.Kind) {
    case FieldKind::Float: {
      float typed = *static_cast<float*>(value);
      ImGui::SetNextItemWidth(ItemWidth);
      // Steps of 0 make ImGui leave out the plus and minus buttons.
      Apply(ImGui::InputFloat(label, &typed, 0.0f, 0.0f, "%.3f"), *static_cast<float*>(value), typed);
      return;
    }
    case FieldKind::Int: {
      std::int32_t typed = *static_cast<std::int32_t*>(value);
      ImGui::SetNextItemWidth(ItemWidth);
      Apply(ImGui::InputInt(label, &typed, IntStep, IntFastStep), *static_cast<std::int32_t*>(value), typed);
      return;
    }
    case FieldKind::Index: {
      auto& index = *static_cast<std::uint32_t*>(value);
      int typed = static_cast<int>(index);
      ImGui::SetNextItemWidth(ItemWidth);
      // The input is signed while the index is not. Pressing minus at 0 gives -1, which is
      // dropped: the index stays 0 and no edit is noted.
      if (ImGui::InputInt(label, &typed, IntStep, IntFastStep) && typed >= 0)
        Apply(true, index, static_cast<std::uint32_t>(typed));
      return;
    }
    case FieldKind::Bool: {
      bool ticked = *static_cast<bool*>(value);
      Apply(ImGui::Checkbox(label, &ticked), *static_cast<bool*>(value), ticked);
      return;
    }
    case FieldKind::String: {
      std::string typed = *static_cast<std::string*>(value);
      ImGui::SetNextItemWidth(ItemWidth);
      // This overload, from imgui_stdlib, resizes the string as the user types, so no fixed buffer
      // limits the length.
      Apply(ImGui::InputText(label, &typed), *static_cast<std::string*>(value), typed);
      return;
    }
    case FieldKind::Vec2: {
      Vec2 typed = *static_cast<Vec2*>(value);
      ImGui::SetNextItemWidth(ItemWidth);
      // InputFloat2 reads and writes two floats starting at x, so y must directly follow x in
      // Vec2.
      Apply(ImGui::InputFloat2(label, &typed.x, "%.3f"), *static_cast<Vec2*>(value), typed);
      return;
    }
    case FieldKind::StringList:  // string lists have custom panels
    case FieldKind::Vec2List:    // drawn by DrawPointList
      return;
  }
}

void FieldPanel::DrawPointList(const Field& field, std::vector<Vec2>& points) {
  ImGui::TextUnformatted(field.Label.c_str());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // ImGui tells widgets apart by label and ID stack; the index keeps equal labels distinct, and
    // each PushID needs its PopID.
    ImGui::PushID(static_cast<int>(i));  // every input is labelled " "
    Vec2 typed = points[i];
    ImGui::SetNextItemWidth(ItemWidth);
    Apply(ImGui::InputFloat2(" ", &typed.x, "%.3f"), points[i], typed);
    ImGui::PopID();
  }
  if (field.AddButton && ImGui::Button(field.AddButton)) {
    NoteEdit();
    points.emplace_back(0.0f, 0.0f);
  }
  // The button is drawn for an empty list too; the empty test comes after it and turns the press
  // into nothing.
  if (field.RemoveButton && ImGui::Button(field.RemoveButton) && !points.empty()) {
    NoteEdit();
    points.pop_back();
  }
}

void FieldPanel::DrawSteps(IComponent& component, const Field& field) {
  const FieldSteps& steps = field.Steps;
  // A null first label means that the field has no step buttons.
  if (!steps.Labels[0]) return;
  // Axis 0 is x and 1 is y. With a Step of 10, a sign of -1 takes an x of 50 to 40. A Press
  // callback replaces this arithmetic altogether.
  auto press = [&](int axis, float sign) {
    NoteEdit();
    if (steps.Press) {
      steps.Press(component, axis, sign);
    } else if (field.Kind == FieldKind::Vec2) {
      Vec2& v = *static_cast<Vec2*>(field.Access(component));
      (axis == 0 ? v.x : v.y) += sign * steps.Step;
    } else if (field.Kind == FieldKind::Float) {
      *static_cast<float*>(field.Access(component)) += sign * steps.Step;
    }
  };
  if (steps.InColumns) {
    ImGui::Columns(2, nullptr, false);
    ImGui::SetColumnWidth(0, ColumnWidth);
    ImGui::SetColumnWidth(1, ColumnWidth);
  }
  // With a third label the order is x up, x down, y up, y down, one pair per column, and the
  // fourth may be null. Without it the two labels are up and down of a single value, one in each
  // column.
  const bool pairs = steps.Labels[2] != nullptr;  // an x pair and a y pair
  if (ImGui::Button(steps.Labels[0])) press(0, +1.0f);
  if (pairs && ImGui::Button(steps.Labels[1])) press(0, -1.0f);
  if (steps.InColumns) ImGui::NextColumn();
  if (pairs) {
    if (ImGui::Button(steps.Labels[2])) press(1, +1.0f);
    if (steps.Labels[3] && ImGui::Button(steps.Labels[3])) press(1, -1.0f);
  } else if (ImGui::Button(steps.Labels[1])) {
    press(0, -1.0f);
  }
  // Returns to a single column, or the fields drawn next would continue in the two-column layout.
  if (steps.InColumns) ImGui::Columns(1);
}

}  // namespace Nimb
