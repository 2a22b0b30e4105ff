// The whole game as recorded play (tests/replay/journeys, written by scripts/make-journeys.sh):
// each recording replays through every scene it was recorded through to its final scene and
// state hash, twice in a row, so the test also shows that a replay is exact.
//
// When content changes on purpose, the expected hashes change with it: rerun
// scripts/make-journeys.sh, put its hashes here in the same commit and say why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Window.h"
#include "flow/GameFlow.h"
#include "replay/GameStateHash.h"
#include "replay/InputPlayer.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"
#include "scenes/HudState.h"

namespace Nimb {
namespace {

using Strings = std::vector<std::string>;

struct Journey {
  const char* file;
  Strings scenes;    // every scene the run goes through, in order
  bool opensPages;   // the options page, the pause menu and the quit confirmation are opened
  const char* hash;  // GameStateHashText at the end
};

void PrintTo(const Journey& journey, std::ostream* out) { *out << journey.file; }

// What one replay saw.
struct Replayed {
  Strings scenes;
  bool optionsSeen = false;
  bool pauseSeen = false;
  bool quitConfirmationSeen = false;
  bool quit = false;
  std::string hash;
};

Replayed Replay(const InputRecording& recording) {
  std::srand(1);  // the rand() sequence of a fresh program
  Testing::EngineHarness harness;
  harness.Init();
  auto* manager = harness.Get<GameObjectManager>();
  auto* flow = harness.Get<GameFlow>();
  Replayed seen;
  InputPlayer player(recording, harness.Input);
  player.Play(harness.GetEngine(), [&](std::int64_t) {
    if (!manager->CurrentScene.empty() &&
        (seen.scenes.empty() || seen.scenes.back() != manager->CurrentScene))
      seen.scenes.push_back(manager->CurrentScene);
    seen.optionsSeen |= flow->OptionsOpen;
    seen.pauseSeen |= flow->Paused;
    seen.quitConfirmationSeen |= flow->Quitting;
    return true;
  });
  seen.quit = IsCloseRequested();
  seen.hash = GameStateHashText(GameStateHash(*manager, *harness.Get<GameFlow>(), harness.Get<HudState>()));
  return seen;
}

class JourneyTest : public ::testing::TestWithParam<Journey> {};

TEST_P(JourneyTest, ReplaysThroughEverySceneToTheSameEndTwice) {
  const Journey& journey = GetParam();
  InputRecording recording;
  std::string error;
  ASSERT_TRUE(
      InputRecording::Load(Testing::RepoRoot() + "/tests/replay/journeys/" + journey.file, recording, error))
      << error;
  const Replayed first = Replay(recording);
  EXPECT_EQ(first.scenes, journey.scenes);
  EXPECT_TRUE(first.quit) << "the recording ends with the game quitting";
  EXPECT_EQ(first.optionsSeen, journey.opensPages);
  EXPECT_EQ(first.pauseSeen, journey.opensPages);
  EXPECT_EQ(first.quitConfirmationSeen, journey.opensPages);
  EXPECT_EQ(first.hash, journey.hash);
  const Replayed second = Replay(recording);
  EXPECT_EQ(second.scenes, first.scenes);
  EXPECT_EQ(second.hash, first.hash) << "the same recording must end in the same state";
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, JourneyTest,
    ::testing::Values(Journey{"journey.rec",
                              {"StartToBlack", "VarholtLogo", "FmodLogo", "NimbLogo", "MainMenu", "Level_1",
                               "Level_2", "Win_Scene", "Credits", "MainMenu"},
                              true,
                              "9b2a8840d59b28e1"},
                      Journey{"lose.rec",
                              {"StartToBlack", "VarholtLogo", "FmodLogo", "NimbLogo", "MainMenu", "Level_1",
                               "Level_2", "Lose_Scene", "Level_2", "Win_Scene", "MainMenu"},
                              false,
                              "a96e1576834a8d3c"}),
    [](const ::testing::TestParamInfo<Journey>& info) {
      return std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
    });

}  // namespace
}  // namespace Nimb
