/*
 * Presses buttons and checkboxes by label on components' inspector panels, then reads the fields
 * back to see what each press did. Every test hands the panel helper a callback that calls
 * Inspect(), so the presses go through the component's own drawing code. Presses within a test act
 * on one object and add up, so each expected value depends on the presses before it.
 */
#include "editor/FieldPanel.h"

#include <gtest/gtest.h>

#include "audio/SoundEffectRegistry.h"
#include "objects/FieldTable.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Anim.h"
#include "support/ImGuiPanel.h"

namespace Nimb {
namespace {

using Testing::ImGuiPanel;

TEST(FieldPanel, StepButtonsChangeTheirFieldByTheirStep) {
  ImGuiPanel panel;
  Anim anim;
  auto draw = [&] { anim.Inspect(); };
  panel.Press("+Delay", draw);
  panel.Press("+Delay", draw);
  panel.Press("-Delay", draw);
  EXPECT_FLOAT_EQ(anim.FrameDelay, 0.05f);
  // The result is below zero, so a step down isn't stopped at 0.
  panel.Press("-Duration", draw);
  EXPECT_FLOAT_EQ(anim.FrameDuration, -0.01f);
  panel.Press("Is Done", draw);
  EXPECT_TRUE(anim.IsDone);
  // The panel ends with the last checkbox of its order.
  EXPECT_EQ(panel.Draw(draw), panel.IdOf("Is Done"));
}

TEST(FieldPanel, TransformStepsGoThroughItsNudgesAndMarkItDirty) {
  ImGuiPanel panel;
  GameObject object;
  object.SetName("UI_Object");
  auto* transform = new Transform();
  object.AddComponent(transform);
  auto draw = [&] { transform->Inspect(); };
  panel.Press("+Y Translation", draw);
  // On this object the step lands in UI_Offsets, and Translation has to stay untouched.
  EXPECT_EQ(transform->UI_Offsets, Vec2(0.0f, 10.0f));
  EXPECT_EQ(transform->Translation, Vec2(0.0f, 0.0f));
  panel.Press("-X Scale", draw);
  EXPECT_EQ(transform->Scale, Vec2(-49.0f, 1.0f));
  panel.Press("-Degrees", draw);
  EXPECT_EQ(transform->Rotation, -10.0f);
  transform->GetMatrix();
  // This draw presses nothing, yet the flag must be set after it.
  panel.Draw(draw);
  EXPECT_TRUE(transform->IsDirty);
}

struct Route : IComponent {
  std::int32_t GetType() override { return 99; }
  IComponent* Clone() override { return new Route(); }
  const FieldTable* Fields() override {
    // Static, so the table is built once, shared by every Route, and the returned pointer stays
    // valid after the call.
    static const FieldTable table = FieldsOf<Route>("Route")
                                        .Add("Speed", &Route::Speed)
                                        .Panel("Speed")
                                        .Steps(5.0f, "+Speed", "-Speed")
                                        .Add("Points", &Route::Points)
                                        .Panel("Point List")
                                        .ListButtons("Add Point", "Remove Last Point");
    return &table;
  }
  float Speed = 1.0f;
  std::vector<Vec2> Points;
};

TEST(FieldPanel, StackedStepsAndPointListButtons) {
  ImGuiPanel panel;
  Route route;
  auto draw = [&] { route.Inspect(); };
  panel.Press("-Speed", draw);
  // 1 - 5 = -4.
  EXPECT_EQ(route.Speed, -4.0f);
  panel.Press("Remove Last Point", draw);  // nothing to remove
  panel.Press("Add Point", draw);
  panel.Press("Add Point", draw);
  EXPECT_EQ(route.Points, (std::vector<Vec2>{{0.0f, 0.0f}, {0.0f, 0.0f}}));
  panel.Press("Remove Last Point", draw);
  EXPECT_EQ(route.Points.size(), 1u);
}

TEST(FieldPanel, ACustomPanelReplacesTheFieldWalk) {
  ImGuiPanel panel;
  SoundEffectRegistry registry;
  registry.JumpSounds = {"event:/Boing"};
  // Select after filling JumpSounds: the working copy is expected to start with its entry.
  registry.SelectList("JumpSounds");
  registry.NewSound = "Land";
  panel.Press(
      "Add Sound", [&] { registry.Inspect(); }, "Effect");
  // The bare "Land" is stored as "event:/Land", behind the existing entry.
  EXPECT_EQ(registry.WorkingCopy, (std::vector<std::string>{"event:/Boing", "event:/Land"}));
}

}  // namespace
}  // namespace Nimb
