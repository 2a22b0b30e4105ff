#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/Time.h"
#include "rendering/Camera.h"
#include "support/EngineHarness.h"
#include "flow/MenuActions.h"

namespace Nimb {
namespace {

TEST(Engine, ListsTheTwentyOneSystemsInAscendingTypeOrder) {
  Testing::EngineHarness harness;
  const auto& systems = harness.GetEngine().Systems();
  ASSERT_EQ(systems.size(), 21u);
  const std::int32_t expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
  for (size_t i = 0; i < systems.size(); ++i)
    EXPECT_EQ(systems[i]->GetType(), expected[i]) << "position " << i;
}

TEST(Engine, GetSystemFindsEveryTypeAndNullForTheGaps) {
  Testing::EngineHarness harness;
  Engine& engine = harness.GetEngine();
  EXPECT_NE(dynamic_cast<MenuActions*>(engine.GetSystem(20)), nullptr);
  for (std::int32_t gap : {9, 12, -1, 23, 1000}) EXPECT_EQ(engine.GetSystem(gap), nullptr) << gap;
  for (ISystem* system : engine.Systems()) EXPECT_EQ(engine.GetSystem(system->GetType()), system);
}

TEST(Engine, EveryStepPassesTheSameStepTimeWhateverTheRealTime) {
  Testing::EngineHarness harness;
  harness.Init();
  auto* camera = harness.Get<Camera>();  // remembers the dt of its last update
  for (std::uint32_t realMs : {10u, 1u, 250u, 0u}) {
    harness.Input.AdvanceMs(realMs);
    harness.GetEngine().Update();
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
  EXPECT_EQ(time->StepStartNs, 1234LL * 1000000);
  EXPECT_EQ(time->StepEndNs, time->StepStartNs);  // virtual time does not move during a step
  EXPECT_EQ(time->UpdateMs, 0.0f);
}

}  // namespace
}  // namespace Nimb
