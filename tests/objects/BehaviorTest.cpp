/*
 * Pins down the order in which Update calls the hooks of a Behavior when CurrState and NextState
 * differ and when they match. A recording subclass logs each hook with the CurrState it saw, so
 * one list shows both the order and the moment of the change: after OnExit, before OnInit.
 */
#include "objects/Behavior.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nimb {
namespace {

// Records the state machine's calls with the state they saw.
class Recorder : public Behavior {
 public:
  IComponent* Clone() override { return new Recorder(); }
  void Write(JsonWriter&) override {}
  bool CanAttach(GameObject&) override { return false; }
  std::int32_t GetBehaviorType() override { return PlatformBehavior; }
  void OnInit() override { calls.push_back("init " + std::to_string(CurrState)); }
  void OnExit() override { calls.push_back("exit " + std::to_string(CurrState)); }
  void OnUpdate(float) override {
    calls.push_back("update " + std::to_string(CurrState));
    // Cleared once used, so one request makes one change; 0 is a real state, hence -1 for none.
    if (requestOnUpdate >= 0) {
      NextState = requestOnUpdate;
      requestOnUpdate = -1;
    }
  }
  std::vector<std::string> calls;
  std::int32_t requestOnUpdate = -1;
};

TEST(Behavior, FirstUpdateExitsTheUnsetStateThenInitsThenUpdates) {
  Recorder behavior;
  behavior.Update(1.0f / 60.0f);
  EXPECT_EQ(behavior.calls, (std::vector<std::string>{"exit -1", "init 0", "update 0"}));
  EXPECT_EQ(behavior.GetType(), 1);
}

TEST(Behavior, AStateRequestedDuringUpdateTakesEffectNextStep) {
  Recorder behavior;
  behavior.Update(1.0f / 60.0f);
  behavior.calls.clear();
  behavior.requestOnUpdate = 1;
  behavior.Update(1.0f / 60.0f);
  EXPECT_EQ(behavior.calls, (std::vector<std::string>{"update 0"}));
  behavior.calls.clear();
  behavior.Update(1.0f / 60.0f);
  EXPECT_EQ(behavior.calls, (std::vector<std::string>{"exit 0", "init 1", "update 1"}));
}

TEST(Behavior, EqualStatesAtConstructionGetNoInit) {
  Recorder behavior;
  // A fresh behavior holds -1 and 0, which differ and force a change; with 1 in both, only updates
  // are logged.
  behavior.CurrState = 1;
  behavior.NextState = 1;
  behavior.Update(1.0f / 60.0f);
  behavior.Update(1.0f / 60.0f);
  EXPECT_EQ(behavior.calls, (std::vector<std::string>{"update 1", "update 1"}));
}

}  // namespace
}  // namespace Nimb
