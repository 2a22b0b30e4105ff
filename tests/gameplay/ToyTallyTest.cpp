// The toy lines of the HUD's basket and the win screen, written from the HUD state's record.

#include "gameplay/ToyTally.h"

#include <gtest/gtest.h>

#include <string>

#include "gameplay/GameplayWorld.h"
#include "objects/Transform.h"
#include "rendering/Sprite.h"
#include "scenes/HudState.h"

namespace Nimb {
namespace {

using Testing::GameplayWorld;

TEST(ToyTally, WritesTheLineItShowsAndTurnsGoldWhileItsToysAreAllFound) {
  struct Case {
    const char* shows;
    std::int32_t entry;
    std::int32_t collectedNow;  // in the current level of 8, after Level_1 6 of 8 and Level_2 8 of 8
    const char* text;
    const char* source;
  };
  const Case cases[] = {
      {"Basket", 0, 3, "17", "Plain"},
      {"Basket", 0, 0, "14", "Plain"},
      {"Level", 0, 3, "Level 1: 6 of 8", "Plain"},
      {"Level", 1, 3, "Level 2: 8 of 8", "Gold"},
      {"Level", 2, 3, "", "Plain"},
      {"Level", -1, 3, "", "Plain"},
      {"Total", 0, 3, "Total: 14 of 16", "Plain"},
      {"Nothing", 0, 3, "", "Plain"},
  };
  for (const Case& c : cases) {
    GameplayWorld world;
    world.hud->Toys.Leave("Level_1", 6, 8);
    world.hud->Toys.Leave("Level_2", 8, 8);
    world.hud->MaxCollectibles = 8;
    world.hud->CollectedCount = c.collectedNow;
    GameObject& object = world.AddObject("Line", "UI_Object", {0.0f, 0.0f}, {0.0f, 0.0f});
    object.GetComponentAs<Sprite>()->SetSpriteSource("Plain");
    auto* tally = new ToyTally();
    tally->Shows = c.shows;
    tally->Entry = c.entry;
    tally->CompleteSprite = "Gold";
    object.AddComponent(tally);
    object.Update(StepDt);
    EXPECT_EQ(object.GetComponentAs<Sprite>()->Text, c.text) << c.shows << " " << c.entry;
    EXPECT_EQ(object.GetComponentAs<Sprite>()->SpriteSource, c.source) << c.shows << " " << c.entry;
  }
}

TEST(ToyTally, TheBasketTurnsGoldWithTheLastToyOfTheRunAndBackWhenANewLevelBegins) {
  GameplayWorld world;
  world.hud->Toys.Leave("Level_1", 8, 8);
  world.hud->MaxCollectibles = 2;
  GameObject& object = world.AddObject("Basket", "UI_Object", {0.0f, 0.0f}, {0.0f, 0.0f});
  object.GetComponentAs<Sprite>()->SetSpriteSource("Plain");
  auto* tally = new ToyTally();
  tally->CompleteSprite = "Gold";
  object.AddComponent(tally);
  auto* sprite = object.GetComponentAs<Sprite>();
  for (const auto& [collected, text, source] :
       {std::tuple{1, "9", "Plain"}, std::tuple{2, "10", "Gold"}, std::tuple{0, "8", "Plain"}}) {
    world.hud->CollectedCount = collected;
    object.Update(StepDt);
    EXPECT_EQ(sprite->Text, text);
    EXPECT_EQ(sprite->SpriteSource, source) << text;
  }
}

// A text line advances half its x scale per character: a centred one of n characters starts
// (n - 1) quarter scales left of its middle, wherever the camera has moved its translation, and
// wherever a save of a line of another length left its offset.
TEST(ToyTally, ACentredLineKeepsItsMiddleWhereItWasReadWhateverItsLength) {
  GameplayWorld world;
  GameObject& object = world.AddObject("Basket", "UI_Object", {0.0f, 0.0f}, {0.0f, 0.0f});
  auto* transform = object.GetComponentAs<Transform>();
  transform->Scale = {40.0f, 40.0f};
  transform->UI_Offsets = {60.0f, 5.0f};
  transform->Translation = {1060.0f, 505.0f};  // a camera at (1000, 500)
  auto* tally = new ToyTally();
  tally->Centred = true;
  tally->Middle = 100.0f;
  object.AddComponent(tally);
  struct Case {
    std::int32_t collected;
    float first;
  };
  for (const Case& c : {Case{3, 100.0f}, Case{12, 90.0f}, Case{123, 80.0f}, Case{4, 100.0f}}) {
    world.hud->CollectedCount = c.collected;
    object.Update(StepDt);
    EXPECT_FLOAT_EQ(transform->UI_Offsets.x, c.first) << c.collected;
    EXPECT_FLOAT_EQ(transform->Translation.x, 1000.0f + c.first) << c.collected;
    EXPECT_FLOAT_EQ(transform->UI_Offsets.y, 5.0f);
  }
}

}  // namespace
}  // namespace Nimb
