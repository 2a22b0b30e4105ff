/*
 * Exercises the editor's undo history on a real scene of the engine's object manager, using the
 * number of objects in the scene to tell its states apart. Record is called before a change, so
 * that Undo can bring back the scene as it was then, and Redo goes forward again. MarkSaved fixes
 * the state that the unsaved mark is measured against.
 */
#include "editor/EditHistory.h"

#include <gtest/gtest.h>

#include "objects/GameObject.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

class EditHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.Init();
    manager = harness.Get<GameObjectManager>();
    manager->CurrentScene = "Level_E";
    Add("First");
  }
  void Add(const std::string& name) { manager->CreateObject("Level_E")->SetName(name); }
  std::size_t Count() { return manager->GetSceneObjects("Level_E").size(); }

  // Declared before the harness, so it is made first and outlives it.
  Testing::ScopedWorkDir dir;
  Testing::EngineHarness harness;
  GameObjectManager* manager = nullptr;
};

TEST_F(EditHistoryTest, UndoAndRedoWalkTheStepsAndTheUnsavedMarkFollowsTheSavedState) {
  EditHistory history(manager);
  EXPECT_FALSE(history.Undo());
  EXPECT_FALSE(history.HasUnsavedChanges("Level_E"));
  // The two Records see one and two objects, and the scene ends with three. Undo thus gives 2,
  // then 1, then has nothing left.
  history.Record("Level_E");
  Add("Second");
  history.MarkSaved("Level_E");
  history.Record("Level_E");
  Add("Third");
  EXPECT_TRUE(history.HasUnsavedChanges("Level_E"));

  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(Count(), 2u);
  EXPECT_FALSE(history.HasUnsavedChanges("Level_E"));  // back as saved
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(Count(), 1u);
  // Undone past the save: one object now, two when saved.
  EXPECT_TRUE(history.HasUnsavedChanges("Level_E"));
  EXPECT_FALSE(history.Undo());
  ASSERT_TRUE(history.Redo());
  ASSERT_TRUE(history.Redo());
  EXPECT_EQ(Count(), 3u);
  EXPECT_FALSE(history.Redo());

  // A new edit after an undo drops what could have been redone.
  ASSERT_TRUE(history.Undo());
  // Recording alone ends the redo; no object has to change.
  history.Record("Level_E");
  EXPECT_FALSE(history.CanRedo());
}

TEST_F(EditHistoryTest, TypingIntoOneFieldIsOneStepAndTheOldestStepsGo) {
  EditHistory history(manager);
  history.Record("Level_E", 7);
  Add("Typed");
  // The same key as the step before adds no second step, so one Undo goes back to before "Typed"
  // was added.
  history.Record("Level_E", 7);  // the same field, still being typed into
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(Count(), 1u);
  EXPECT_FALSE(history.Undo());

  // Without a key each call is a step of its own, even with the scene unchanged. The five beyond
  // MaxSteps cannot be undone.
  for (std::size_t i = 0; i < EditHistory::MaxSteps + 5; ++i) history.Record("Level_E");
  std::size_t undone = 0;
  while (history.Undo()) ++undone;
  EXPECT_EQ(undone, EditHistory::MaxSteps);
}

TEST_F(EditHistoryTest, AForgottenSceneKeepsNoStepsAndNoMark) {
  EditHistory history(manager);
  history.Record("Level_E");
  Add("Second");
  history.Forget("Level_E");
  EXPECT_FALSE(history.HasUnsavedChanges("Level_E"));
  EXPECT_FALSE(history.Undo());
  // Forgetting drops the history but leaves the scene's objects as they are.
  EXPECT_EQ(Count(), 2u);
}

}  // namespace
}  // namespace Nimb
