// The state hash: the same state gives the same number in any engine, and each thing it covers
// changes it.
#include "replay/GameStateHash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "flow/GameFlow.h"
#include "gameplay/HealthComponent.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"
#include "scenes/HudState.h"

namespace Nimb {
namespace {

// A small known state in an engine of its own, built without calling the harness's Init. Two
// worlds built this way must hash alike, so a test can change one thing and blame any difference
// on it. The harness is a member, so it exists before the constructor body asks it for the
// managers.
struct HashWorld {
  HashWorld() {
    manager = harness.Get<GameObjectManager>();
    flow = harness.Get<GameFlow>();
    hud = harness.Get<HudState>();
    manager->CurrentScene = "Level_1";
    flow->NextScene = "Level_2";
    player = manager->CreateObject("Level_1");
    player->SetName("Player");
    // The components are created with new and handed to the player; the pointers kept here are for
    // changing them later, and nothing in this struct deletes them.
    transform = new Transform();
    transform->Translation = {120.5f, -40.0f};
    player->AddComponent(transform);
    health = new HealthComponent();
    health->CurrentHealth = 3;
    health->MaxHealth = 5;
    player->AddComponent(health);
    // A second object in the current scene, without which swapping first and last would change
    // nothing.
    manager->CreateObject("Level_1")->SetName("Ground");
    manager->CreateObject("MainMenu")->SetName("Elsewhere");  // not in the current scene
    hud->CollectedCount = 2;
  }
  // Computed afresh from the live state on each call, so a change made through the pointers shows
  // in the next result.
  std::uint64_t Hash() const { return GameStateHash(*manager, *flow, hud); }

  Testing::EngineHarness harness;
  GameObjectManager* manager = nullptr;
  GameFlow* flow = nullptr;
  HudState* hud = nullptr;
  GameObject* player = nullptr;
  Transform* transform = nullptr;
  HealthComponent* health = nullptr;
};

TEST(GameStateHash, TheSameStateGivesTheSameNumberInAFreshEngine) {
  std::uint64_t first = 0;
  {
    // The block ends this world before the second is built, so the two engines never exist
    // together and only the number is carried over.
    HashWorld world;
    first = world.Hash();
    EXPECT_EQ(world.Hash(), first);
    world.manager->FindList("MainMenu")->front()->SetName("Other");
    EXPECT_EQ(world.Hash(), first) << "only the current scene counts";
  }
  HashWorld again;
  EXPECT_EQ(again.Hash(), first);
  // The text is zero-padded to 16 digits: the leading 0 of this value must survive.
  EXPECT_EQ(GameStateHashText(0x0123456789abcdefull), "0123456789abcdef");
  EXPECT_EQ(GameStateHashText(first).size(), 16u);
}

TEST(GameStateHash, EachThingItCoversChangesIt) {
  // Each entry must move its field away from what HashWorld set up or left at its default, or the
  // hash would rightly stay the same. The smallest is the translation: nextafter takes x from
  // 120.5 to the next float above it, about 0.0000076 more, with 1e9 giving only the direction.
  const std::vector<std::pair<const char*, std::function<void(HashWorld&)>>> changes = {
      {"scene", [](HashWorld& w) { w.manager->CurrentScene = "Level_2"; }},
      {"next scene", [](HashWorld& w) { w.flow->NextScene = "Win_Scene"; }},
      {"paused", [](HashWorld& w) { w.flow->Paused = true; }},
      {"quitting", [](HashWorld& w) { w.flow->Quitting = true; }},
      {"fade", [](HashWorld& w) { w.flow->TransitionActive = true; }},
      {"name", [](HashWorld& w) { w.player->SetName("Cat"); }},
      {"order",
       [](HashWorld& w) {
         // Swaps the pointers in the list, from Player, Ground to Ground, Player. The objects
         // themselves stay untouched, so only their order can alter the hash.
         std::swap(w.manager->FindList("Level_1")->front(), w.manager->FindList("Level_1")->back());
       }},
      {"one more object", [](HashWorld& w) { w.manager->CreateObject("Level_1"); }},
      {"translation by one bit",
       [](HashWorld& w) { w.transform->Translation.x = std::nextafter(w.transform->Translation.x, 1e9f); }},
      {"scale", [](HashWorld& w) { w.transform->Scale.x = -1.0f; }},
      {"rotation", [](HashWorld& w) { w.transform->Rotation = 10.0f; }},
      {"UI offsets", [](HashWorld& w) { w.transform->UI_Offsets.y = 1500.0f; }},
      {"health", [](HashWorld& w) { w.health->CurrentHealth = 2; }},
      {"collected", [](HashWorld& w) { w.hud->CollectedCount = 3; }},
      {"shown health", [](HashWorld& w) { w.hud->ShownHealth = 1; }},
  };
  for (const auto& [what, change] : changes) {
    // A new world for each change, so that no earlier change can hide or cause a difference.
    HashWorld world;
    const std::uint64_t before = world.Hash();
    change(world);
    EXPECT_NE(world.Hash(), before) << what;
  }
}

}  // namespace
}  // namespace Nimb
