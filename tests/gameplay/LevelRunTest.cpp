// The shipped levels played through the whole engine with recorded keys (tests/gameplay/runs):
// from the main menu through Level_1 and Level_2 to the win screen, the same run twice giving the
// same final state, and each level saved, read back and played again to the same end.

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <fstream>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "audio/SoundSystem.h"
#include "engine/JsonWriter.h"
#include "engine/Keyboard.h"
#include "flow/GameFlow.h"
#include "gameplay/GameplayWorld.h"
#include "support/EngineHarness.h"
#include "support/InputScript.h"
#include "flow/MenuActions.h"
#include "gameplay/PlayerController.h"
#include "objects/Transform.h"
#include "rendering/Camera.h"

namespace Nimb {
namespace {

constexpr int MenuSteps = 6000;   // enough for the start picture and the three splash screens
constexpr int SceneSteps = 1500;  // enough for a fade, or a win sequence and its fade

class LevelRun {
 public:
  LevelRun() {
    // The run starts as a fresh program does: the unseeded rand() sequence from its beginning.
    std::srand(1);
    harness.Init();
    manager = harness.Get<GameObjectManager>();
    flow = harness.Get<GameFlow>();
  }
  bool StepUntilIn(const std::string& scene, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (manager->CurrentScene == scene && !flow->TransitionActive) return true;
      harness.Step();
    }
    return manager->CurrentScene == scene && !flow->TransitionActive;
  }
  // Plays a level's recording once the level is in, and waits for the scene the win leads to.
  void PlayLevel(const std::string& level, const std::string& next) {
    ASSERT_TRUE(StepUntilIn(level, SceneSteps)) << "in " << manager->CurrentScene << " instead of " << level;
    Testing::InputScript::Load("gameplay/runs/" + level + ".run").Play(harness);
    GameObject* player = manager->FindObject("Player");
    ASSERT_NE(player, nullptr);
    Collected[level] = harness.Get<HudState>()->CollectedCount;
    Health[level] = player->GetComponentAs<HealthComponent>()->CurrentHealth;
    EXPECT_EQ(player->GetComponentAs<Sprite>()->Alpha, 0.0f) << level << ": the win sequence did not start";
    ASSERT_TRUE(StepUntilIn(next, SceneSteps)) << level << " ended in " << manager->CurrentScene;
  }

  Testing::EngineHarness harness;
  GameObjectManager* manager = nullptr;
  GameFlow* flow = nullptr;
  std::map<std::string, int> Collected;
  std::map<std::string, int> Health;
};

// The whole journey: main menu, "SetToLevel1", Level_1, Level_2, the win screen.
std::uint64_t PlayJourney(LevelRun& run) {
  EXPECT_TRUE(run.StepUntilIn("MainMenu", MenuSteps));
  EXPECT_TRUE(run.harness.Get<MenuActions>()->CallAction("SetToLevel1"));
  run.PlayLevel("Level_1", "Level_2");
  run.PlayLevel("Level_2", "Win_Scene");
  return Testing::FinalStateHash(run.harness);
}

TEST(LevelRuns, BothLevelsAreFinishedFromTheMainMenuWithTheDefaultKeysTheSameWayTwice) {
  std::uint64_t first = 0;
  {
    LevelRun run;
    first = PlayJourney(run);
    // Every toy of both levels, without a scratch.
    EXPECT_EQ(run.Collected["Level_1"], 8);
    EXPECT_EQ(run.Collected["Level_2"], 8);
    EXPECT_EQ(run.Health["Level_1"], 5);
    EXPECT_EQ(run.Health["Level_2"], 5);
  }
  LevelRun again;
  EXPECT_EQ(PlayJourney(again), first);
}

TEST(LevelRuns, HurtUntilDeadTheCatReachesTheLoseSceneAndRestartBringsTheLevelBack) {
  LevelRun run;
  ASSERT_TRUE(run.StepUntilIn("MainMenu", MenuSteps));
  run.flow->ChangeScene("Level_2");
  ASSERT_TRUE(run.StepUntilIn("Level_2", SceneSteps));
  auto* player = run.manager->FindObject("Player");
  Testing::InputScript::Load("gameplay/runs/Level_2_lose.run").Play(run.harness);
  EXPECT_LE(player->GetComponentAs<HealthComponent>()->CurrentHealth, 0);
  ASSERT_TRUE(run.StepUntilIn("Lose_Scene", SceneSteps));
  EXPECT_TRUE(run.harness.Get<MenuActions>()->CallAction("Restart"));
  ASSERT_TRUE(run.StepUntilIn("Level_2", SceneSteps));
  player = run.manager->FindObject("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetComponentAs<HealthComponent>()->CurrentHealth, 5) << "a fresh start";
}

// The text an object of the HUD or the current scene shows, once it has been updated.
std::string ShownText(GameObjectManager& manager, const std::string& list, const std::string& name) {
  if (const ObjectList* objects = manager.FindList(list))
    for (GameObject* object : *objects)
      if (object->Name == name) return object->GetComponentAs<Sprite>()->Text;
  return "(no " + name + ")";
}

// Writes `level`'s file into `dir` (a copy of the repository's Data) without its moving platforms.
void WithoutMovingPlatforms(const Testing::ScopedWorkDir& dir, const std::string& level) {
  std::ifstream in(dir.Path() + "/Data/" + level + ".json");
  std::stringstream text;
  text << in.rdbuf();
  rapidjson::Document scene;
  scene.Parse(text.str().c_str());
  ASSERT_FALSE(scene.HasParseError()) << level;
  rapidjson::Value& entities = scene["Scene"]["Entities"];
  int removed = 0;
  for (auto it = entities.Begin(); it != entities.End();) {
    if (it->HasMember("Archetype") && std::string((*it)["Archetype"].GetString()) == "MovingPlatform") {
      it = entities.Erase(it);
      ++removed;
    } else {
      ++it;
    }
  }
  EXPECT_EQ(removed, 2) << level << ": the ferry and the lift";
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  scene.Accept(writer);
  dir.WriteFile("Data/" + level + ".json", buffer.GetString());
}

// A newcomer who rides nothing: Level_1 on foot, through the ferry's ditch under the ferry and up
// the stair beside the lift, reaches the win block unhurt, with the ferry and the lift where they
// are (they never get in the way) and with them taken out (the way needs neither).
TEST(LevelRuns, Level1OnFootIsFinishedUnhurtWithItsMovingPlatformsAndWithout) {
  for (const bool withMovers : {true, false}) {
    SCOPED_TRACE(withMovers ? "with the ferry and the lift" : "without them");
    Testing::ScopedWorkDir dir;
    dir.CopyFromRepo("Data");
    if (!withMovers) WithoutMovingPlatforms(dir, "Level_1");
    LevelRun run;
    ASSERT_TRUE(run.StepUntilIn("MainMenu", MenuSteps));
    run.flow->ChangeScene("Level_1");
    ASSERT_TRUE(run.StepUntilIn("Level_1", SceneSteps));
    ASSERT_EQ(run.manager->FindObject("Ferry") != nullptr, withMovers);
    GameObject* player = run.manager->FindObject("Player");
    ASSERT_NE(player, nullptr);
    auto* health = player->GetComponentAs<HealthComponent>();
    int lowest = health->CurrentHealth;
    Testing::InputScript script = Testing::InputScript::Load("gameplay/runs/Level_1_on_foot.run");
    for (const Testing::ScriptLine& line : script.Lines) {
      run.harness.Input.ReleaseAll();
      for (int key : line.Keys) run.harness.Input.HoldKey(key);
      for (int i = 0; i < line.Steps; ++i) {
        run.harness.Step();
        lowest = std::min(lowest, health->CurrentHealth);
      }
    }
    EXPECT_EQ(lowest, 5);
    // Every toy but the one above the ferry's path.
    EXPECT_EQ(run.harness.Get<HudState>()->CollectedCount, 7);
    EXPECT_EQ(player->GetComponentAs<Sprite>()->Alpha, 0.0f) << "the win sequence did not start";
    EXPECT_TRUE(run.StepUntilIn("Level_2", SceneSteps));
  }
}

// Toys found persist through the run: the basket counts Level_1's eight into Level_2, a lost try
// of Level_2 counts for nothing once the level is restarted, the win screen lists both levels
// (gold, every toy found), and the main menu starts a new run.
TEST(LevelRuns, TheWinScreenListsTheToysOfEachLevelAndTheBasketCountsTheWholeRun) {
  LevelRun run;
  auto* hud = run.harness.Get<HudState>();
  ASSERT_TRUE(run.StepUntilIn("MainMenu", MenuSteps));
  ASSERT_TRUE(run.harness.Get<MenuActions>()->CallAction("SetToLevel1"));
  run.PlayLevel("Level_1", "Level_2");
  run.harness.Step();
  EXPECT_EQ(ShownText(*run.manager, "UI_Overlay", "ToyRunTotal"), "8");

  Testing::InputScript::Load("gameplay/runs/Level_2_lose.run").Play(run.harness);
  const std::int32_t lostTry = hud->CollectedCount;
  ASSERT_TRUE(run.StepUntilIn("Lose_Scene", SceneSteps));
  EXPECT_EQ(hud->Toys.TotalLine(), "Total: " + std::to_string(8 + lostTry) + " of 16");
  EXPECT_GT(lostTry, 0) << "the lose run should find a toy, or the restart proves nothing";
  EXPECT_TRUE(run.harness.Get<MenuActions>()->CallAction("Restart"));
  ASSERT_TRUE(run.StepUntilIn("Level_2", SceneSteps));
  run.harness.Step();
  EXPECT_EQ(ShownText(*run.manager, "UI_Overlay", "ToyRunTotal"), "8");

  run.PlayLevel("Level_2", "Win_Scene");
  run.harness.Step();
  for (const auto& [name, text] :
       {std::pair{"ToyLevel0", "Level 1: 8 of 8"}, std::pair{"ToyLevel1", "Level 2: 8 of 8"},
        std::pair{"ToyTotal", "Total: 16 of 16"}}) {
    EXPECT_EQ(ShownText(*run.manager, "Win_Scene", name), text);
    GameObject* line = run.manager->FindObject(name);
    ASSERT_NE(line, nullptr) << name;
    EXPECT_EQ(line->GetComponentAs<Sprite>()->SpriteSource, "FontMediumGold") << name;
  }

  EXPECT_TRUE(run.harness.Get<MenuActions>()->CallAction("GoToMainMenu"));
  ASSERT_TRUE(run.StepUntilIn("MainMenu", SceneSteps));
  EXPECT_TRUE(hud->Toys.Levels().empty());
  ASSERT_TRUE(run.harness.Get<MenuActions>()->CallAction("SetToLevel1"));
  ASSERT_TRUE(run.StepUntilIn("Level_1", SceneSteps));
  run.harness.Step();
  EXPECT_EQ(ShownText(*run.manager, "UI_Overlay", "ToyRunTotal"), "0");
}

// A newcomer's two complaints, checked over the recorded runs of both levels (the lose run's hurts
// and respawns included): with no key held on ground that does not carry it, the cat does not
// move, and a hop from standing does not move the camera.
TEST(LevelRuns, WithNoKeyHeldOnGroundThatStaysPutTheCatNeverMovesOnItsOwn) {
  struct Case {
    const char* level;
    const char* run;
  };
  for (const Case& c : {Case{"Level_1", "Level_1.run"}, Case{"Level_2", "Level_2.run"},
                        Case{"Level_2", "Level_2_lose.run"}}) {
    SCOPED_TRACE(c.run);
    LevelRun run;
    ASSERT_TRUE(run.StepUntilIn("MainMenu", MenuSteps));
    run.flow->ChangeScene(c.level);
    ASSERT_TRUE(run.StepUntilIn(c.level, SceneSteps));
    GameObject* player = run.manager->FindObject("Player");
    ASSERT_NE(player, nullptr);
    auto* controller = &Testing::GameplayWorld::Controller(*player);
    auto* transform = player->GetComponentAs<Transform>();
    // Standing still on ground that carries nothing across, unhurt.
    const auto standing = [&] {
      return controller->OnPlatform && controller->RideSpeed == 0.0f && !controller->IsHurt;
    };
    int checked = 0, step = 0;
    for (const Testing::ScriptLine& line :
         Testing::InputScript::Load(std::string("gameplay/runs/") + c.run).Lines) {
      run.harness.Input.ReleaseAll();
      for (int key : line.Keys) run.harness.Input.HoldKey(key);
      for (int i = 0; i < line.Steps && run.manager->CurrentScene == c.level; ++i, ++step) {
        const bool before = standing();
        const float x = transform->Translation.x;
        run.harness.Step();
        if (!line.Keys.empty() || !before || !standing()) continue;
        ++checked;
        EXPECT_EQ(transform->Translation.x, x) << "step " << step << " (line " << line.LineNumber << ")";
      }
    }
    EXPECT_GT(checked, 200) << "the run should stand still often enough to show it";
  }
}

TEST(LevelRuns, AHopFromStandingLeavesTheCameraWhereItWas) {
  constexpr int HopSteps = 30, FallSteps = 90;  // held to the top of the arc, then down and settled
  for (const char* level : {"Level_1", "Level_2"}) {
    SCOPED_TRACE(level);
    LevelRun run;
    ASSERT_TRUE(run.StepUntilIn("MainMenu", MenuSteps));
    run.flow->ChangeScene(level);
    ASSERT_TRUE(run.StepUntilIn(level, SceneSteps));
    run.harness.Step(200);  // the camera has settled on the standing cat
    auto* camera = run.harness.Get<Camera>();
    const Vec2 still = camera->Position;
    const float startY = run.manager->FindObject("Player")->GetComponentAs<Transform>()->Translation.y;
    float highest = startY;
    run.harness.Input.HoldKey(Keys::Space);
    for (int i = 0; i < HopSteps + FallSteps; ++i) {
      if (i == HopSteps) run.harness.Input.ReleaseAll();
      run.harness.Step();
      highest =
          std::max(highest, run.manager->FindObject("Player")->GetComponentAs<Transform>()->Translation.y);
      EXPECT_EQ(camera->Position.x, still.x) << "step " << i;
      EXPECT_EQ(camera->Position.y, still.y) << "step " << i;
    }
    EXPECT_GT(highest - startY, 300.0f) << "the cat should have hopped";
  }
}

TEST(LevelRuns, EverySoundTheLevelsAndTheGameplayPlayIsInTheBanks) {
  LevelRun run;
  ASSERT_TRUE(run.StepUntilIn("MainMenu", MenuSteps));
  auto* sound = run.harness.Get<SoundSystem>();
  for (const char* path : {"event:/Fireworks1", "event:/LaserPlatform"})
    EXPECT_TRUE(sound->Events.count(path)) << path;
  for (const char* level : {"Level_1", "Level_2"}) {
    run.flow->ChangeScene(level);
    ASSERT_TRUE(run.StepUntilIn(level, SceneSteps));
    const auto* lists = run.manager->FindObject("Player")->GetComponentAs<SoundEffectRegistry>();
    ASSERT_NE(lists, nullptr) << level;
    for (const auto* list : {&lists->JumpSounds, &lists->LandSounds, &lists->DeathSounds,
                             &lists->CollectSounds, &lists->CollectReactSounds}) {
      EXPECT_FALSE(list->empty()) << level;
      for (const std::string& path : *list) EXPECT_TRUE(sound->Events.count(path)) << level << ": " << path;
    }
  }
}

// Every object of the scene as the scene writer sees it: name, archetype and written components.
std::string SceneText(GameObjectManager& manager, const std::string& scene) {
  std::string text;
  const ObjectList* list = manager.FindList(scene);
  if (!list) return text;
  for (GameObject* object : *list) {
    JsonWriter writer;
    writer.StartObject();
    for (IComponent* component : object->Components) component->Write(writer);
    writer.EndObject();
    text += object->Name + " [" + object->ArchetypeName + "] " + writer.Text() + "\n";
  }
  return text;
}

TEST(LevelRuns, EachLevelSavedAndReadBackHasTheSameObjectsAndPlaysToTheSameEnd) {
  struct Case {
    const char* level;
    const char* next;
  };
  for (const Case& c : {Case{"Level_1", "Level_2"}, Case{"Level_2", "Win_Scene"}}) {
    Testing::ScopedWorkDir dir;
    dir.CopyFromRepo("Data");
    std::string loaded, saved;
    std::uint64_t original = 0;
    {
      LevelRun run;
      ASSERT_TRUE(run.StepUntilIn("MainMenu", MenuSteps));
      run.flow->ChangeScene(c.level);
      ASSERT_TRUE(run.StepUntilIn(c.level, SceneSteps));
      loaded = SceneText(*run.manager, c.level);
      ASSERT_TRUE(run.manager->SaveScene(c.level)) << c.level;
    }
    {
      LevelRun run;
      ASSERT_TRUE(run.StepUntilIn("MainMenu", MenuSteps));
      run.flow->ChangeScene(c.level);
      ASSERT_TRUE(run.StepUntilIn(c.level, SceneSteps));
      saved = SceneText(*run.manager, c.level);
      run.PlayLevel(c.level, c.next);
      original = Testing::FinalStateHash(run.harness);
    }
    EXPECT_EQ(saved, loaded) << c.level;
    // The same level from the repository's own file ends in the same state.
    Testing::ScopedWorkDir shipped;
    shipped.CopyFromRepo("Data");
    LevelRun run;
    ASSERT_TRUE(run.StepUntilIn("MainMenu", MenuSteps));
    run.flow->ChangeScene(c.level);
    run.PlayLevel(c.level, c.next);
    EXPECT_EQ(Testing::FinalStateHash(run.harness), original) << c.level;
  }
}

// The lines of `played` that `loaded` does not have, for a failure message.
std::string LinesNotIn(const std::string& loaded, const std::string& played) {
  std::multiset<std::string> before;
  std::istringstream in(loaded);
  for (std::string line; std::getline(in, line);) before.insert(line);
  std::string out;
  std::istringstream after(played);
  for (std::string line; std::getline(after, line);) {
    const auto found = before.find(line);
    if (found == before.end())
      out += line + "\n";
    else
      before.erase(found);
  }
  return out;
}

// A level saved after playing holds what was designed, not what the play did: 30 s through its
// toys, moving and breaking platforms and hazards (the second level's lose run is hurt by its
// brambles) leave the save equal to the one made straight after loading.
TEST(LevelRuns, ALevelSavedAfterPlayingHoldsWhatASaveStraightAfterLoadingHolds) {
  constexpr int PlaySteps = 3000;  // 30 s
  struct Case {
    const char* level;
    const char* run;
  };
  for (const Case& c : {Case{"Level_1", "Level_1.run"}, Case{"Level_2", "Level_2.run"},
                        Case{"Level_2", "Level_2_lose.run"}}) {
    SCOPED_TRACE(c.run);
    Testing::ScopedWorkDir dir;
    dir.CopyFromRepo("Data");
    LevelRun run;
    ASSERT_TRUE(run.StepUntilIn("MainMenu", MenuSteps));
    run.flow->ChangeScene(c.level);
    ASSERT_TRUE(run.StepUntilIn(c.level, SceneSteps));
    const std::string loaded = run.manager->SnapshotScene(c.level);
    Testing::InputScript script = Testing::InputScript::Load(std::string("gameplay/runs/") + c.run);
    int steps = 0;
    std::vector<Testing::ScriptLine> first;
    for (Testing::ScriptLine line : script.Lines) {
      if (steps >= PlaySteps) break;
      line.Steps = std::min(line.Steps, PlaySteps - steps);
      steps += line.Steps;
      first.push_back(line);
    }
    script.Lines = first;
    script.Play(run.harness);
    ASSERT_EQ(run.manager->CurrentScene, c.level);
    const std::string played = run.manager->SnapshotScene(c.level);
    EXPECT_TRUE(played == loaded) << "lines the play added:\n"
                                  << LinesNotIn(loaded, played) << "lines it took away:\n"
                                  << LinesNotIn(played, loaded);
  }
}

}  // namespace
}  // namespace Nimb
