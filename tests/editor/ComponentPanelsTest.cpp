// What the component panels drawn from the field tables let an editor do: an integer input steps
// its field by one (a frame index never below zero), a step row moves its field by its step, and a
// component with nothing to edit offers no widget that could change it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gameplay/HealthComponent.h"
#include "objects/ComponentRegistry.h"
#include "objects/IComponent.h"
#include "rendering/Sprite.h"
#include "support/ImGuiPanel.h"

namespace Nimb {
namespace {

using Testing::ImGuiPanel;

TEST(ComponentPanels, IntegerInputsStepByOneAndAFrameIndexStaysAtZeroOrAbove) {
  ImGuiPanel panel;
  HealthComponent health;
  health.MaxHealth = 3;
  health.CurrentHealth = 3;
  const auto drawHealth = [&] { health.Inspect(); };
  panel.Press("-", drawHealth, "Current Health");
  panel.Press("-", drawHealth, "Current Health");
  panel.Press("+", drawHealth, "Max Health");
  EXPECT_EQ(health.CurrentHealth, 1);
  EXPECT_EQ(health.MaxHealth, 4);

  Sprite sprite;
  const auto drawSprite = [&] { sprite.Inspect(); };
  panel.Press("-", drawSprite, "Frame Index");
  EXPECT_EQ(sprite.FrameIndex, 0u) << "an index below zero is refused";
  panel.Press("+", drawSprite, "Frame Index");
  panel.Press("+", drawSprite, "Frame Index");
  EXPECT_EQ(sprite.FrameIndex, 2u);
}

TEST(ComponentPanels, TheSpritesAlphaRowStepsByFiveHundredths) {
  ImGuiPanel panel;
  Sprite sprite;
  sprite.Alpha = 0.5f;
  const auto draw = [&] { sprite.Inspect(); };
  panel.Press("-Alpha", draw);
  panel.Press("-Alpha", draw);
  panel.Press("+Alpha", draw);
  EXPECT_FLOAT_EQ(sprite.Alpha, 0.45f);
}

TEST(ComponentPanels, AComponentWithNothingToEditDrawsNoWidget) {
  // The id of the last widget of an empty panel: its window's own.
  ImGuiPanel panel;
  const unsigned nothing = panel.Draw([] {});
  for (const char* kind :
       {"Platform", "LoseBlock", "Collectible", "CollectibleOverlay", "CollectibleIconOverlay", "Button"}) {
    std::unique_ptr<IComponent> component(ComponentRegistry::Create(kind));
    ASSERT_NE(component, nullptr) << kind;
    EXPECT_EQ(panel.Draw([&] { component->Inspect(); }), nothing) << kind;
  }
  // A win block's one field is where it leads, so that a level can lead to a new one.
  std::unique_ptr<IComponent> win(ComponentRegistry::Create("WinBlock"));
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(panel.Draw([&] { win->Inspect(); }), panel.IdOf("NextScene"));
  // The physics panel shows the motion as text lines, which cannot be edited.
  std::unique_ptr<IComponent> physics(ComponentRegistry::Create("Physics"));
  ASSERT_NE(physics, nullptr);
  EXPECT_EQ(panel.Draw([&] { physics->Inspect(); }), 0u);
}

}  // namespace
}  // namespace Nimb
