// Every component's editor panel, as its field table gives it to the editor: labels in order,
// the widget each row gets, and its step buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "objects/ComponentRegistry.h"
#include "objects/FieldTable.h"
#include "objects/IComponent.h"
#include "objects/Timer.h"

namespace Nimb {
namespace {

std::string KindName(const Field& field) {
  if (field.ShownAsText) return "text";
  switch (field.Kind) {
    case FieldKind::Float:
      return "float";
    case FieldKind::Int:
    case FieldKind::Index:
      return "int";
    case FieldKind::Bool:
      return "checkbox";
    case FieldKind::String:
      return "text input";
    case FieldKind::Vec2:
      return "two floats";
    case FieldKind::StringList:
      return "strings";
    case FieldKind::Vec2List:
      return "points";
  }
  return "?";
}

// One line a row: "label: widget", then "; row"/"; stacked" with the step and the button labels.
std::vector<std::string> PanelOf(IComponent& component) {
  std::vector<std::string> rows;
  const FieldTable* table = component.Fields();
  if (!table) return rows;
  for (const Field* field : table->InPanelOrder()) {
    std::string row = field->Label + ": " + KindName(*field);
    if (!field->Note.empty()) row += " + \"" + field->Note + "\"";
    const FieldSteps& steps = field->Steps;
    if (steps.Labels[0]) {
      char step[32];
      std::snprintf(step, sizeof step, "%g", static_cast<double>(steps.Step));
      row += std::string(steps.InColumns ? "; row " : "; stacked ") + step;
      for (const char* label : steps.Labels)
        if (label) row += std::string(" ") + label;
    }
    if (field->AddButton) row += std::string("; ") + field->AddButton + ", " + field->RemoveButton;
    rows.push_back(row);
  }
  return rows;
}

struct PanelCase {
  const char* Component;
  std::vector<std::string> Rows;
};

class ComponentPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(ComponentPanel, FollowsTheEditorsConventions) {
  const PanelCase& c = GetParam();
  std::unique_ptr<IComponent> component(
      std::string(c.Component) == "Timer" ? new Timer(1.0f) : ComponentRegistry::Create(c.Component));
  ASSERT_NE(component, nullptr) << c.Component;
  EXPECT_EQ(PanelOf(*component), c.Rows);
}

INSTANTIATE_TEST_SUITE_P(
    EveryComponent, ComponentPanel,
    ::testing::Values(
        PanelCase{
            "Transform",
            {"Translation: two floats; row 50 +X Translation -X Translation +Y Translation -Y Translation",
             "Scale: two floats; row 50 +X Scale -X Scale +Y Scale -Y Scale",
             "Rotation: float; row 10 +Degrees -Degrees"}},
        PanelCase{"Sprite",
                  {"Frame Index: int",
                   "Alpha: float + \"NOTE: Alpha must be between 0.0 and 1.0!\"; row 0.05 +Alpha -Alpha",
                   "SpriteSource: text input"}},
        PanelCase{"Anim",
                  {"Frame Index: int", "Frame Count: int", "Frame Delay: float; row 0.05 +Delay -Delay",
                   "Frame Duration: float; row 0.01 +Duration -Duration", "Is Running: checkbox",
                   "Is Looping: checkbox", "Is Done: checkbox"}},
        PanelCase{"Physics",
                  {"Previous Translation: %.3f, %.3f: text", "Current Acceleration: %.3f, %.3f: text",
                   "Current Velocity: %.3f, %.3f: text", "Current Rotational Velocity: %.3f: text"}},
        PanelCase{
            "RectCollider",
            {"Collision Dimensions: two floats; row 50 +X Dimension -X Dimension +Y Dimension -Y Dimension",
             "Translation: two floats; row 5 +X Translation -X Translation +Y Translation -Y Translation",
             "Is Done: checkbox"}},
        PanelCase{"PlayerController",
                  {"Move Speed: float; row 1 +Speed -Speed", "Jump Force: float; row 0.2 +Jump -Jump",
                   "Gravity Force: float; row 0.1 +Gravity -Gravity",
                   "Max Velocity: float; row 50 +MaxVel -MaxVel", "Gravity Active: checkbox",
                   "Is Grounded: checkbox", "Coyote Steps: int", "Jump Buffer Steps: int",
                   "Jump Cut Scale: float; row 0.05 +Cut -Cut", "Jump On Press: checkbox"}},
        PanelCase{"Platform", {}},
        PanelCase{"MovingPlatform",
                  {"MoveSpeed: float; stacked 5 +Move Speed -MoveSpeed", "DirectRestart: checkbox",
                   "Point List: points; Add Point, Remove Last Point"}},
        PanelCase{"BreakPlatform",
                  {"TimeBeforeBreak: float; stacked 0.5 +TimeBeforeBreak -TimeBeforeBreak",
                   "Time till platform breaks: %f: text",
                   "TimeBeforeRespawn: float; stacked 0.5 +TimeBeforeRespawn -TimeBeforeRespawn",
                   "Time till platform respawns: %f: text", "PlatActive: checkbox"}},
        PanelCase{"HealthComponent", {"Max Health: int", "Current Health: int"}}, PanelCase{"Timer", {}},
        PanelCase{"WinBlock", {}}, PanelCase{"LoseBlock", {}}, PanelCase{"Collectible", {}},
        PanelCase{"CollectibleOverlay", {}}, PanelCase{"CollectibleIconOverlay", {}},
        PanelCase{"Button", {}}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.Component); });

}  // namespace
}  // namespace Nimb
