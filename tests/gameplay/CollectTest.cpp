/*
 * Checks what collecting an item does to the HUD count and which sounds it sends out. Collect() is
 * called directly, without a collision, and a subscriber to the sound events writes each one down
 * as "path|label" in the order it arrives. One collect with a full registry gives two entries,
 * first the toy's sound and then the cat's reaction, so the tests read the record in pairs.
 */
#include "gameplay/CollisionSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundEffectRegistry.h"
#include "scenes/HudState.h"
#include "audio/SoundEvent.h"
#include "flow/GameFlow.h"
#include "objects/EventManager.h"
#include "objects/GameObject.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

using Strings = std::vector<std::string>;

class CollectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.Init();
    manager = harness.Get<GameObjectManager>();
    flow = harness.Get<GameFlow>();
    manager->CurrentScene = "Level_1";
    ui = harness.Get<HudState>();
    collisions = harness.Get<CollisionSystem>();
    EventManager::Instance().Subscribe(SoundEventType, [this](IEvent& event) {
      auto& sound = static_cast<SoundEvent&>(event);
      played.push_back(sound.EventPath + "|" + sound.Label);
    });
  }
  SoundEffectRegistry* AddPlayer(const Strings& collect, const Strings& react) {
    GameObject* player = manager->CreateObject("Level_1");
    player->SetName("Player");
    auto* registry = new SoundEffectRegistry();
    registry->CollectSounds = collect;
    registry->CollectReactSounds = react;
    player->AddComponent(registry);
    return registry;
  }

  // Declared before the harness, so the working directory is set up first and outlives the engine.
  Testing::ScopedWorkDir dir;
  Testing::EngineHarness harness;
  GameObjectManager* manager = nullptr;
  GameFlow* flow = nullptr;
  HudState* ui = nullptr;
  CollisionSystem* collisions = nullptr;
  Strings played;
};

// Which of the two toy sounds is drawn is left open; what counts is that entries 2 and 4 repeat
// entry 0. The drawn pair also outlives a scene change, while the count goes back to 0.
TEST_F(CollectTest, EveryCollectCountsAndReplaysThePairDrawnTheFirstTime) {
  SoundEffectRegistry* registry = AddPlayer({"event:/Toy1", "event:/Toy2"}, {"event:/Purr"});
  for (int i = 0; i < 3; ++i) collisions->Collect();
  EXPECT_EQ(ui->CollectedCount, 3);
  ASSERT_EQ(played.size(), 6u);
  for (std::size_t i = 0; i < played.size(); i += 2) {
    EXPECT_EQ(played[i], played[0]);
    EXPECT_EQ(played[i + 1], "event:/Purr|happy_cat_noises");
  }
  EXPECT_TRUE(played[0] == "event:/Toy1|toy_jingle" || played[0] == "event:/Toy2|toy_jingle") << played[0];
  // The lists changing afterwards changes nothing: the drawn pair stays.
  registry->CollectSounds = {"event:/Other"};
  flow->ChangeScene("MainMenu");
  EXPECT_EQ(ui->CollectedCount, 0);
  collisions->Collect();
  EXPECT_EQ(played.back(), "event:/Purr|happy_cat_noises");
  EXPECT_EQ(played[played.size() - 2], played[0]);
}

// The first collect finds no registry and settles no pair, so the purr of the player added later
// is still drawn. An empty list silences its own half of the pair and not the other.
TEST_F(CollectTest, WithoutAPlayerOrWithEmptyListsTheItemCountsAndNothingPlays) {
  collisions->Collect();
  EXPECT_EQ(ui->CollectedCount, 1);
  EXPECT_TRUE(played.empty());
  AddPlayer({}, {"event:/Purr"});
  collisions->Collect();
  EXPECT_EQ(ui->CollectedCount, 2);
  EXPECT_EQ(played, Strings{"event:/Purr|happy_cat_noises"});
}

}  // namespace
}  // namespace Nimb
