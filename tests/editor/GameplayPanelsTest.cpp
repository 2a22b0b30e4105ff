// The editor panels of the gameplay components: each step button and checkbox changes its own
// field by its own step.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gameplay/BreakPlatform.h"
#include "gameplay/MovingPlatform.h"
#include "gameplay/PlayerController.h"
#include "gameplay/RectCollider.h"
#include "support/ImGuiPanel.h"

namespace Nimb {
namespace {

using Testing::ImGuiPanel;

// Table-driven: each row builds a new component, presses one control once and compares how far one
// field moved. A new control needs only a new row, provided its label matches the panel's text
// exactly; note "+Move Speed" beside "-MoveSpeed".
TEST(GameplayPanels, EachButtonChangesItsFieldByItsStep) {
  struct Case {
    std::function<IComponent*()> make;
    const char* button;
    // Reads the field as a float so that one comparison serves all rows: a bool becomes 0 or 1, a
    // list its size.
    std::function<float(IComponent&)> field;
    // The expected difference, not the final value. For a checkbox, -1 means the field starts true
    // and is cleared, and 1 means it starts false and is set.
    float change;
  };
  // These casts aren't checked at run time, so a row's field reader must use the helper for the
  // very type its make creates; a mismatch would be undefined behavior.
  const auto collider = [](IComponent& c) -> RectCollider& { return static_cast<RectCollider&>(c); };
  const auto cat = [](IComponent& c) -> PlayerController& { return static_cast<PlayerController&>(c); };
  const auto plank = [](IComponent& c) -> BreakPlatform& { return static_cast<BreakPlatform&>(c); };
  const auto mover = [](IComponent& c) -> MovingPlatform& { return static_cast<MovingPlatform&>(c); };
  const Case cases[] = {
      {[] { return new RectCollider(); }, "+X Dimension",
       [&](IComponent& c) { return collider(c).Dimensions.x; }, 50},
      {[] { return new RectCollider(); }, "-Y Dimension",
       [&](IComponent& c) { return collider(c).Dimensions.y; }, -50},
      {[] { return new RectCollider(); }, "-X Translation",
       [&](IComponent& c) { return collider(c).TranslationOffset.x; }, -5},
      {[] { return new RectCollider(); }, "+Y Translation",
       [&](IComponent& c) { return collider(c).TranslationOffset.y; }, 5},
      {[] { return new RectCollider(); }, "Is Done",
       [&](IComponent& c) { return float(collider(c).IsTrigger); }, -1},
      {[] { return new PlayerController(); }, "+Speed", [&](IComponent& c) { return cat(c).MoveSpeed; }, 1},
      {[] { return new PlayerController(); }, "-Jump", [&](IComponent& c) { return cat(c).JumpForce; },
       -0.2f},
      {[] { return new PlayerController(); }, "+Gravity", [&](IComponent& c) { return cat(c).GravityForce; },
       0.1f},
      {[] { return new PlayerController(); }, "-MaxVel", [&](IComponent& c) { return cat(c).MaxVelocity; },
       -50},
      {[] { return new PlayerController(); }, "Is Grounded",
       [&](IComponent& c) { return float(cat(c).OnPlatform); }, 1},
      {[] { return new PlayerController(); }, "Gravity Active",
       [&](IComponent& c) { return float(cat(c).GravityActive); }, -1},
      {[] { return new BreakPlatform(); }, "+TimeBeforeBreak",
       [&](IComponent& c) { return plank(c).TimeBeforeBreak; }, 0.5f},
      {[] { return new BreakPlatform(); }, "-TimeBeforeRespawn",
       [&](IComponent& c) { return plank(c).TimeBeforeRespawn; }, -0.5f},
      {[] { return new BreakPlatform(); }, "PlatActive",
       [&](IComponent& c) { return float(plank(c).PlatActive); }, -1},
      {[] { return new MovingPlatform(); }, "+Move Speed", [&](IComponent& c) { return mover(c).MoveSpeed; },
       5},
      {[] { return new MovingPlatform(); }, "-MoveSpeed", [&](IComponent& c) { return mover(c).MoveSpeed; },
       -5},
      {[] { return new MovingPlatform(); }, "Add Point",
       [&](IComponent& c) { return float(mover(c).Points.size()); }, 1},
      {[] { return new MovingPlatform(); }, "DirectRestart",
       [&](IComponent& c) { return float(mover(c).DirectRestart); }, -1},
  };
  for (const Case& c : cases) {
    // A new panel and component for each row keep one press from influencing the next.
    ImGuiPanel panel;
    // make returns a bare new object; the unique_ptr takes ownership and frees it at the end of
    // the row.
    std::unique_ptr<IComponent> component(c.make());
    // Read before the press, so the rows hold whatever default the component starts with.
    const float before = c.field(*component);
    panel.Press(c.button, [&] { component->Inspect(); });
    // The tolerance absorbs float rounding, as steps like 0.1 and 0.2 have no exact binary form.
    // The label in the message tells which row failed.
    EXPECT_NEAR(c.field(*component) - before, c.change, 1e-4f) << c.button;
  }
}

TEST(GameplayPanels, RemovingThePointOfAnEmptyPathChangesNothing) {
  ImGuiPanel panel;
  MovingPlatform platform;
  const auto draw = [&] { platform.Inspect(); };
  // The list is still empty here, so the removal has to be skipped: pop_back on an empty vector is
  // undefined.
  panel.Press("Remove Last Point", draw);
  EXPECT_TRUE(platform.Points.empty());
  panel.Press("Add Point", draw);
  panel.Press("Add Point", draw);
  panel.Press("Remove Last Point", draw);
  // Two added and one removed leave a single point, at the origin.
  EXPECT_EQ(platform.Points, std::vector<Vec2>{Vec2(0.0f, 0.0f)});
}

}  // namespace
}  // namespace Nimb
