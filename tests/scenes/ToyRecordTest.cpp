// The run's record of toys per level: what a level left keeps, what entering it again forgets, and
// the summary's words.

#include "scenes/ToyRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nimb {
namespace {

std::string Lines(const ToyRecord& record) {
  std::string text;
  for (const ToyRecord::Level& level : record.Levels()) text += ToyRecord::LevelLine(level) + "; ";
  return text + record.TotalLine();
}

TEST(ToyRecord, KeepsEachLevelLeftInTheOrderFirstLeftAndForgetsALevelEnteredAgain) {
  struct Step {
    char what;  // L: leave, E: enter, C: clear
    const char* scene;
    std::int32_t found, total;
    const char* lines;  // the record afterwards
    std::int32_t sumFound, sumTotal;
  };
  const Step steps[] = {
      {'L', "Level_1", 6, 8, "Level 1: 6 of 8; Total: 6 of 8", 6, 8},
      {'E', "Level_2", 0, 0, "Level 1: 6 of 8; Total: 6 of 8", 6, 8},
      {'L', "Level_2", 3, 8, "Level 1: 6 of 8; Level 2: 3 of 8; Total: 9 of 16", 9, 16},
      // Lost, restarted: every toy is back in the level, and its three no longer count.
      {'E', "Level_2", 0, 0, "Level 1: 6 of 8; Total: 6 of 8", 6, 8},
      {'L', "Level_2", 8, 8, "Level 1: 6 of 8; Level 2: 8 of 8; Total: 14 of 16", 14, 16},
      // A level left again takes its new count where it stood.
      {'L', "Level_1", 7, 8, "Level 1: 7 of 8; Level 2: 8 of 8; Total: 15 of 16", 15, 16},
      {'E', "Win_Scene", 0, 0, "Level 1: 7 of 8; Level 2: 8 of 8; Total: 15 of 16", 15, 16},
      {'C', "", 0, 0, "Total: 0 of 0", 0, 0},
      {'L', "My_Own_Level", 2, 3, "My Own Level: 2 of 3; Total: 2 of 3", 2, 3},
  };
  ToyRecord record;
  for (const Step& step : steps) {
    if (step.what == 'L') record.Leave(step.scene, step.found, step.total);
    if (step.what == 'E') record.Enter(step.scene);
    if (step.what == 'C') record.Clear();
    EXPECT_EQ(Lines(record), step.lines) << step.what << " " << step.scene;
    EXPECT_EQ(record.Found(), step.sumFound) << step.what << " " << step.scene;
    EXPECT_EQ(record.Total(), step.sumTotal) << step.what << " " << step.scene;
  }
}

TEST(ToyRecord, CompleteOnlyWhenEveryToyOfSomeWasFound) {
  struct Case {
    std::int32_t found, total;
    bool complete;
  };
  for (const Case& c : {Case{8, 8, true}, Case{7, 8, false}, Case{0, 0, false}, Case{0, 8, false}})
    EXPECT_EQ(ToyRecord::Complete(c.found, c.total), c.complete) << c.found << " of " << c.total;
}

}  // namespace
}  // namespace Nimb
