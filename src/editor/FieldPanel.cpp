#include "editor/FieldPanel.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "objects/ComponentPanels.h"
#include "objects/FieldTable.h"
#include "objects/IComponent.h"

namespace Nimb {

namespace {
constexpr float ItemWidth = 300.0f;
constexpr float ColumnWidth = 150.0f;
constexpr int IntStep = 1;
constexpr int IntFastStep = 100;

const bool Registered = (ComponentPanels::SetFieldPanel(&FieldPanel::Draw), true);
}  // namespace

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
  void* value = field.Access(component);
  const char* label = field.Label.c_str();
  if (field.ShownAsText) {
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
    return;
  }
  switch (field.Kind) {
    case FieldKind::Float:
      ImGui::SetNextItemWidth(ItemWidth);
      ImGui::InputFloat(label, static_cast<float*>(value), 0.0f, 0.0f, "%.3f");
      return;
    case FieldKind::Int:
      ImGui::SetNextItemWidth(ItemWidth);
      ImGui::InputInt(label, static_cast<std::int32_t*>(value), IntStep, IntFastStep);
      return;
    case FieldKind::Index: {
      ImGui::SetNextItemWidth(ItemWidth);
      auto& index = *static_cast<std::uint32_t*>(value);
      int typed = static_cast<int>(index);
      if (ImGui::InputInt(label, &typed, IntStep, IntFastStep) && typed >= 0)
        index = static_cast<std::uint32_t>(typed);
      return;
    }
    case FieldKind::Bool:
      ImGui::Checkbox(label, static_cast<bool*>(value));
      return;
    case FieldKind::String:
      ImGui::SetNextItemWidth(ItemWidth);
      ImGui::InputText(label, static_cast<std::string*>(value));
      return;
    case FieldKind::Vec2:
      ImGui::SetNextItemWidth(ItemWidth);
      ImGui::InputFloat2(label, &static_cast<Vec2*>(value)->x, "%.3f");
      return;
    case FieldKind::StringList:
      return;  // string lists have custom panels
    case FieldKind::Vec2List: {
      auto& points = *static_cast<std::vector<Vec2>*>(value);
      ImGui::TextUnformatted(label);
      for (std::size_t i = 0; i < points.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));  // every input is labelled " "
        ImGui::SetNextItemWidth(ItemWidth);
        ImGui::InputFloat2(" ", &points[i].x, "%.3f");
        ImGui::PopID();
      }
      if (field.AddButton && ImGui::Button(field.AddButton)) points.emplace_back(0.0f, 0.0f);
      if (field.RemoveButton && ImGui::Button(field.RemoveButton) && !points.empty()) points.pop_back();
      return;
    }
  }
}

void FieldPanel::DrawSteps(IComponent& component, const Field& field) {
  const FieldSteps& steps = field.Steps;
  if (!steps.Labels[0]) return;
  auto press = [&](int axis, float sign) {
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
  if (steps.InColumns) ImGui::Columns(1);
}

}  // namespace Nimb
