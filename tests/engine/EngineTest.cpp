/*
 * Checks the engine's promises to the systems it owns: lookup by type number, one fixed step time,
 * recorded step times and an orderly shutdown. The first test plays a real fall through the whole
 * engine, while the others look at single calls. Time comes from the harness's scripted clock, so
 * it moves only when a test advances it or steps the harness.
 */
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/Time.h"
#include "gameplay/GameplayWorld.h"
#include "flow/GameFlow.h"
#include "gameplay/RectCollider.h"
#include "objects/Transform.h"
#include "scenes/GameObjectManager.h"
#include "rendering/Camera.h"
#include "support/EngineHarness.h"
#include "flow/MenuActions.h"

namespace Nimb {
namespace {

// The order of a step that play relies on: the objects move first and their collisions are
// resolved after, so that no step ends with the falling cat sunk into the ground it lands on.
TEST(Engine, EveryStepResolvesTheCollisionsOfTheObjectsItMoved) {
  Testing::ScopedWorkDir dir;
  dir.CopyFromRepo("Data/Archetypes");
  // The cat starts 400 units above the ground's centre, so it needs many steps to fall and the
  // check below sees it in the air as well as at the landing.
  dir.WriteFile("Data/Own_Fall.json", R"({"Scene": {"SceneName": "Own_Fall", "Entities": [
    {"Archetype": "Player", "Transform": {"Translation": [0, 400]}},
    {"Archetype": "Platform", "Name": "Ground", "Transform": {"Translation": [0, 0]}}]}})");
  Testing::EngineHarness harness;
  harness.Init();
  auto* objects = harness.Get<GameObjectManager>();
  auto* flow = harness.Get<GameFlow>();
  flow->ChangeScene("Own_Fall");
  // A scene change takes many steps, and the new scene is current before the transition has ended;
  // both must be waited for. The bound of 2000 keeps a change that never completes from hanging
  // the test.
  for (int i = 0; i < 2000 && (objects->CurrentScene != "Own_Fall" || flow->TransitionActive); ++i)
    harness.Step();
  ASSERT_EQ(objects->CurrentScene, "Own_Fall");
  GameObject* cat = objects->FindObject("Player");
  GameObject* ground = objects->FindObject("Ground");
  ASSERT_TRUE(cat && ground);
  // The lower and the upper edge of an object's box.
  const auto edge = [](GameObject& object, float side) {
    const auto* box = object.GetComponentAs<RectCollider>();
    return object.GetComponentAs<Transform>()->Translation.y + box->TranslationOffset.y +
           side * box->Dimensions.y;
  };
  const float groundTop = edge(*ground, +1.0f);
  bool landed = false;
  for (int step = 0; step < 1000 && !landed; ++step) {
    harness.Step();
    // Checked after each step, the landing one included, because a single sunken step is the
    // failure looked for. The small allowance is for float rounding.
    ASSERT_GE(edge(*cat, -1.0f), groundTop - 1e-3f) << "after step " << step;
    landed = Testing::GameplayWorld::Controller(*cat).OnPlatform;
  }
  EXPECT_TRUE(landed);
  EXPECT_FLOAT_EQ(edge(*cat, -1.0f), groundTop);
}

TEST(Engine, GetSystemFindsEveryTypeAndNullForTheGaps) {
  Testing::EngineHarness harness;
  Engine& engine = harness.GetEngine();
  EXPECT_NE(dynamic_cast<MenuActions*>(engine.GetSystem(20)), nullptr);
  // 9 and 12 lie between numbers in use; the others lie outside the range. Each must give null and
  // not a neighbour.
  for (std::int32_t gap : {9, 12, -1, 24, 1000}) EXPECT_EQ(engine.GetSystem(gap), nullptr) << gap;
  // Also catches two systems that share a number, since the lookup could return just one of them.
  for (ISystem* system : engine.Systems()) EXPECT_EQ(engine.GetSystem(system->GetType()), system);
}

TEST(Engine, EveryStepPassesTheSameStepTimeWhateverTheRealTime) {
  Testing::EngineHarness harness;
  harness.Init();
  auto* camera = harness.Get<Camera>();  // remembers the dt of its last update
  for (std::uint32_t realMs : {10u, 1u, 250u, 0u}) {
    harness.Input.AdvanceMs(realMs);
    harness.GetEngine().Update();
    // Compares the bits, so not even a rounding difference passes. 0x3C888889 is the float nearest
    // to 1/60, expected even when 250 ms or no time at all has gone by.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &camera->LastDt, sizeof bits);
    EXPECT_EQ(bits, 0x3C888889u) << realMs;
  }
}

TEST(Engine, ShutdownDestroysHighestTypeFirstAndPrintsTheDiagnosticLines) {
  Testing::EngineHarness harness;
  testing::internal::CaptureStdout();
  harness.GetEngine().Shutdown();
  const std::string printed = testing::internal::GetCapturedStdout();
  // TraceFiles (13) goes before DebugSystem (3).
  EXPECT_EQ(printed, "The file 'trace.log' failed to open\nThe file 'DebugSystems.log' failed to open\n");
  // After the shutdown a lookup gives null, not a pointer to a destroyed system.
  EXPECT_TRUE(harness.GetEngine().Systems().empty());
  EXPECT_EQ(harness.GetEngine().GetSystem(0), nullptr);
}

TEST(Engine, UpdateRecordsTheStepTimesInTheTimeSystem) {
  Testing::EngineHarness harness;
  harness.Init();
  harness.Input.AdvanceMs(1234);
  harness.GetEngine().Update();
  Time* time = harness.GetEngine().GetTime();
  ASSERT_NE(time, nullptr);
  // The clock starts at zero and Init does not move it, so 1234 ms become 1,234,000,000 ns.
  EXPECT_EQ(time->StepStartNs, 1234LL * 1000000);
  EXPECT_EQ(time->StepEndNs, time->StepStartNs);  // virtual time does not move during a step
  EXPECT_EQ(time->UpdateMs, 0.0f);
}

}  // namespace
}  // namespace Nimb
