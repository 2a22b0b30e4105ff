// A level's collectible total follows the toys it holds, whatever number its file gives.
#include "scenes/CollectibleTotal.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>

#include "scenes/HudState.h"
#include "support/SaveRoundTrip.h"
#include "scenes/SceneTestSupport.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

class CollectibleTotalTest : public Testing::SceneTest {
 protected:
  // A level of `toys` toys, with `keys` (its "MaxCollectibles", or nothing) before its objects.
  void ReadLevel(int toys, const std::string& keys) {
    std::string entities = R"({"Name":"Ground","Transform":{"Translation":[0,0]}})";
    for (int i = 0; i < toys; ++i)
      entities +=
          R"(,{"Archetype":"Collectible","Transform":{"Translation":[)" + std::to_string(100 * i) + ",50]}}";
    manager->UnloadScene("Level_T");
    dir.WriteFile("Data/Level_T.json",
                  R"({"Scene":{"SceneName":"Level_T",)" + keys + R"("Entities":[)" + entities + "]}}");
    Read({"Data/Level_T.json"});
    ASSERT_EQ(manager->CurrentScene, "Level_T");
  }
  std::int32_t Recorded() {
    const std::int32_t* total = manager->GetCollectibleTotal("Level_T");
    return total ? *total : -1;
  }
  HudState& Hud() { return *harness.Get<HudState>(); }
};

TEST_F(CollectibleTotalTest, ALevelsTotalIsItsToysAndASceneWithoutToysKeepsItsFilesNumber) {
  struct Case {
    int toys;
    const char* keys;
    std::int32_t shown;     // the HUD's total once the level is read
    std::int32_t recorded;  // what its save writes; -1: no "MaxCollectibles"
  };
  const Case cases[] = {
      {9, R"("MaxCollectibles":8,)", 9, 9},  // a toy added by hand to a level of eight
      {2, "", 2, 2},                         // a file without a total
      {0, R"("MaxCollectibles":3,)", 3, 3},  // no toys: the file's number stands
      {0, "", 47, -1},                       // nothing at all: the HUD keeps what it had
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.toys) + " toys, " + c.keys);
    Hud().MaxCollectibles = 47;
    ASSERT_NO_FATAL_FAILURE(ReadLevel(c.toys, c.keys));
    EXPECT_EQ(Hud().MaxCollectibles, c.shown);
    EXPECT_EQ(Recorded(), c.recorded);
    if (c.recorded < 0) continue;
    ASSERT_TRUE(manager->SaveScene("Level_T"));
    EXPECT_NE(
        Testing::ReadFileText("Data/Level_T.json").find("\"MaxCollectibles\":" + std::to_string(c.recorded)),
        std::string::npos);
  }
}

// Collected toys still count; toys the game spawned, or being deleted, do not; once the designer
// has taken the last toy away the total is none.
TEST_F(CollectibleTotalTest, TheCountTakesTheLevelsOwnToysCollectedOrNot) {
  ASSERT_NO_FATAL_FAILURE(ReadLevel(3, R"("MaxCollectibles":8,)"));
  ObjectList& list = manager->Scenes["Level_T"];
  ObjectList toys;
  for (GameObject* object : list)
    if (object->HasBehavior(CollectibleBehavior)) toys.push_back(object);
  ASSERT_EQ(toys.size(), 3u);
  GetBehavior(*toys[0])->CurrState = 1;  // collected: it stays in the list
  toys[1]->MarkedForDeletion = true;
  auto* spawned = new GameObject();
  ASSERT_TRUE(factory->ApplyArchetype(*spawned, "Collectible"));
  spawned->SpawnedAtRunTime = true;
  manager->AddToScene(spawned, "Level_T");
  EXPECT_EQ(CollectibleTotal::ToysIn(list), 2);
  CollectibleTotal::Follow(*manager, &Hud(), "Level_T", false);
  EXPECT_EQ(Hud().MaxCollectibles, 2);
  EXPECT_EQ(Recorded(), 2);

  for (GameObject* toy : toys) toy->MarkedForDeletion = true;
  CollectibleTotal::Follow(*manager, &Hud(), "Level_T", false);
  EXPECT_EQ(Hud().MaxCollectibles, 2);  // not edited: a level without toys keeps its number
  CollectibleTotal::Follow(*manager, &Hud(), "Level_T", true);
  EXPECT_EQ(Hud().MaxCollectibles, 0);
  EXPECT_EQ(Recorded(), 0);

  // Overlays are never counted.
  Hud().MaxCollectibles = 5;
  CollectibleTotal::Follow(*manager, &Hud(), "UI_Overlay", true);
  EXPECT_EQ(Hud().MaxCollectibles, 5);
  EXPECT_EQ(manager->GetCollectibleTotal("UI_Overlay"), nullptr);
}

// Objects made without reading a file (as the archetype fuzz target and the editor's adders make
// them) have had no total follow them yet: the save still writes the total that reading it back
// gives, so a second save is the first one again.
TEST_F(CollectibleTotalTest, ALevelBuiltWithoutAFileSavesTheTotalItReadsBackWith) {
  struct Case {
    const char* archetype;
    std::int32_t written;  // the saved "MaxCollectibles"; -1: none
  };
  const Case cases[] = {{"Collectible", 2}, {"Platform", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archetype);
    manager->UnloadScene("Built");
    rapidjson::Document entity(rapidjson::kObjectType);
    entity.AddMember("Archetype", rapidjson::StringRef(c.archetype), entity.GetAllocator());
    entity.AddMember("Name", "Made", entity.GetAllocator());
    ASSERT_NE(factory->BuildEntity(entity, "Built"), nullptr);
    ASSERT_NE(factory->BuildEntity(entity, "Built"), nullptr);
    const Testing::SaveRoundTrip trip =
        Testing::SaveAndReadBack(harness.GetEngine(), "Built", "Data/First.json", "Data/Second.json");
    ASSERT_TRUE(trip.Saved);
    EXPECT_EQ(trip.SecondText, trip.FirstText);
    const std::size_t at = trip.FirstText.find("\"MaxCollectibles\":");
    if (c.written < 0)
      EXPECT_EQ(at, std::string::npos);
    else
      EXPECT_NE(trip.FirstText.find("\"MaxCollectibles\":" + std::to_string(c.written)), std::string::npos);
    manager->UnloadScene("Built");
  }
}

}  // namespace
}  // namespace Nimb
