/*
 * Pins down which scene lists are updated, sorted, drawn and destroyed in a step, and in what
 * order. The manager holds the lists, the flow's flags choose among them, and the reader fills
 * them from the files queued in PendingFiles. Probes write their name to a shared log when updated
 * and "~name" when destroyed, so most tests set up lists and flags, run a step and compare the log
 * or the draw order. A marked object leaves its list during the update and is deleted at the end
 * of the step unless someone holds it.
 */
#include "scenes/GameObjectManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundEvent.h"
#include "flow/GameFlow.h"
#include "rendering/Camera.h"
#include "objects/EventManager.h"
#include "objects/Transform.h"
#include "rendering/Sprite.h"
#include "scenes/SceneTestSupport.h"

namespace Nimb {
namespace {

using Strings = std::vector<std::string>;

class ManagerTest : public Testing::SceneTest {
 protected:
  void SetUp() override {
    // GoogleTest calls only this override, so the base set-up has to be invoked by hand, before
    // the lines that use the manager.
    SceneTest::SetUp();
    manager->CurrentScene = "Level_1";
    // A fade picture without a sprite counts as transparent: no swap unless a test wants one.
    manager->UnloadScene("Transition_Overlay");
    // The name lets draw order checks recognise the picture. It carries no probe, so it does not
    // show up among the logged updates.
    manager->CreateObject("Transition_Overlay")->SetName("Fade");
  }

  // One probed object in each overlay, named after its list, and one in the current scene.
  void FillEveryList() {
    // Transition_Overlay is left out here, since SetUp already gave it its one picture.
    AddProbed(manager->CurrentScene, "Scene");
    for (const char* list :
         {"UI_Overlay", "PauseMenu_Overlay", "Quitting_Overlay", "Options_Overlay", "HowToPlay_Overlay"})
      AddProbed(list, list);
  }

  // All flags default to false, so a case names only those it sets. Designated initialisers must
  // follow the order of declaration, which new fields and new cases have to respect.
  struct Flags {
    bool paused = false, options = false, quitting = false, howToPlay = false, transition = false;
  };
  // Writes all five flags, so none survives from the previous case. Setting Paused directly also
  // avoids the sounds and the bus change that SetPaused brings.
  void SetFlags(const Flags& f) {
    flow->Paused = f.paused;
    flow->OptionsOpen = f.options;
    flow->Quitting = f.quitting;
    flow->HowToPlayOpen = f.howToPlay;
    flow->TransitionActive = f.transition;
  }

  // Updates seen in one step, without deletions.
  Strings UpdatesOfOneStep() {
    // Clearing first drops entries from the set-up and from earlier steps. Objects deleted within
    // the step appear in the result as "~name".
    log.events.clear();
    harness.Step();
    return log.events;
  }
};

TEST(GameFlowInit, QueuesTheOverlaysThenStartToBlack) {
  // Declared before the harness so that it is destroyed after it: the engine shuts down while the
  // work directory still exists.
  Testing::ScopedWorkDir dir;
  Testing::EngineHarness harness;
  harness.Init();
  auto* flow = harness.Get<GameFlow>();
  EXPECT_TRUE(flow->Fullscreen);
  EXPECT_FALSE(flow->Paused);
  // Init only queues the files; none has been read yet. StartToBlack comes last, so the overlays
  // are read before the first scene.
  EXPECT_EQ(
      harness.Get<Deserializer>()->PendingFiles,
      (Strings{"./Data/UI.json", "./Data/PauseMenu.json", "./Data/Transition.json", "./Data/Quitting.json",
               "./Data/Options.json", "./Data/HowToPlay.json", "./Data/StartToBlack.json"}));
}

TEST_F(ManagerTest, TheCurrentSceneIsSortedByWeightAfterItsFirstUpdateButOverlaysKeepFileOrder) {
  const char* entities =
      R"([{"Name":"Three","Weight":3},{"Name":"One","Weight":1},{"Name":"Two","Weight":2}])";
  // Both files hold the same entities with weights 3, 1, 2, so any difference in order comes from
  // the list they are in.
  dir.WriteFile("Data/Level_2.json",
                std::string(R"({"Scene":{"SceneName":"Level_2","Entities":)") + entities + "}}");
  dir.WriteFile("Data/Hud.json",
                std::string(R"({"Scene":{"SceneName":"UI_Overlay","Entities":)") + entities + "}}");
  // The HUD file first: objects created after Level_2 became current would sort it at once.
  reader->PendingFiles.push_back("Data/Hud.json");
  manager->LoadScene("Level_2");
  // One reader update takes both queued files. No step has run yet, so both lists are still in
  // file order.
  reader->Update(0.0f);
  EXPECT_EQ(manager->CurrentScene, "Level_2");
  EXPECT_EQ(Names(flow->DrawOrder()), (Strings{"Three", "One", "Two", "Three", "One", "Two"}));
  harness.Step();
  // The first three names are the current scene, now in the order 1, 2, 3; the last three are the
  // overlay, which keeps 3, 1, 2.
  EXPECT_EQ(Names(flow->DrawOrder()), (Strings{"One", "Two", "Three", "Three", "One", "Two"}));
  harness.Step(3);
  EXPECT_EQ(Names(flow->DrawOrder()), (Strings{"One", "Two", "Three", "Three", "One", "Two"}));
}

TEST_F(ManagerTest, NewObjectsStayInFileOrderUntilTheSceneIsCurrentAndUpdated) {
  manager->CurrentScene = "Elsewhere";
  AddProbed("Level_3", "Heavy", 5.0f);
  AddProbed("Level_3", "Light", 1.0f);
  // While another scene is current nothing sorts this list, so weight 5 stays ahead of weight 1.
  EXPECT_EQ(Names(manager->Scenes["Level_3"]), (Strings{"Heavy", "Light"}));
  manager->CurrentScene = "Level_3";
  AddProbed("Level_3", "Middle", 3.0f);  // CreateObject sorts the current scene
  EXPECT_EQ(Names(manager->Scenes["Level_3"]), (Strings{"Light", "Middle", "Heavy"}));
}

TEST_F(ManagerTest, OneStepUpdatesSceneThenHudThenOpenMenus) {
  FillEveryList();
  AddProbed("Level_1", "Scene2");
  AddProbed("Elsewhere", "NotCurrent");
  // The menus are closed and "Elsewhere" is not current, so their probes stay silent although they
  // are filled.
  EXPECT_EQ(UpdatesOfOneStep(), (Strings{"Scene", "Scene2", "UI_Overlay"}));
}

// The rules behind the table: pausing stops the scene but not the HUD, a transition stops both,
// and an open page is updated in either state. The pause menu itself runs only while paused with
// no page open over it.
TEST_F(ManagerTest, WhichListsAreUpdatedFollowsThePauseMenuAndTransitionFlags) {
  struct Case {
    Flags flags;
    Strings updated;
  };
  const Case cases[] = {
      {{}, {"Scene", "UI_Overlay"}},
      {{.paused = true}, {"UI_Overlay", "PauseMenu_Overlay"}},
      {{.paused = true, .options = true}, {"UI_Overlay", "Options_Overlay"}},
      {{.paused = true, .howToPlay = true}, {"UI_Overlay", "HowToPlay_Overlay"}},
      {{.paused = true, .quitting = true}, {"UI_Overlay", "Quitting_Overlay"}},
      {{.quitting = true}, {"Scene", "UI_Overlay", "Quitting_Overlay"}},
      {{.options = true, .quitting = true, .howToPlay = true},
       {"Scene", "UI_Overlay", "Quitting_Overlay", "Options_Overlay", "HowToPlay_Overlay"}},
      {{.transition = true}, {}},
      {{.paused = true, .transition = true}, {"PauseMenu_Overlay"}},
      {{.options = true, .transition = true}, {"Options_Overlay"}},
  };
  // Filled once for all cases. That works because the fade picture is transparent: with an opaque
  // one the transition cases would unload the current scene and the later cases would miss it.
  FillEveryList();
  for (const Case& c : cases) {
    SetFlags(c.flags);
    // The loop variable is a reference into the array, so the subtraction gives the zero-based
    // index of the case.
    EXPECT_EQ(UpdatesOfOneStep(), c.updated) << "case " << (&c - cases);
  }
}

// The HUD is drawn only in play: it is missing on menus, logos, end scenes and credits, while
// paused, and during a transition, where the fade takes its place. A logo scene shows no pause
// menu even when Paused is set, though an open page is still drawn there. The quitting page drops
// the pause dim, the other pages keep it.
TEST_F(ManagerTest, WhatIsDrawnFollowsTheSceneAndTheFlags) {
  struct Case {
    const char* scene;
    Flags flags;
    Strings drawn;
  };
  const Case cases[] = {
      {"Level_1", {}, {"Scene", "UI_Overlay"}},
      {"StartToBlack", {}, {"Scene", "UI_Overlay"}},
      {"MainMenu", {}, {"Scene"}},
      {"Lose_Scene", {}, {"Scene"}},
      {"Win_Scene", {}, {"Scene"}},
      {"VarholtLogo", {}, {"Scene"}},
      {"FmodLogo", {}, {"Scene"}},
      {"NimbLogo", {.paused = true}, {"Scene"}},
      {"Credits", {}, {"Scene"}},
      {"Level_1", {.paused = true}, {"Scene", "PauseDim", "PauseMenu_Overlay"}},
      // A page opened from the pause menu keeps only its dim under it, not its panel.
      {"Level_1", {.paused = true, .howToPlay = true}, {"Scene", "PauseDim", "HowToPlay_Overlay"}},
      {"Level_1", {.paused = true, .options = true}, {"Scene", "PauseDim", "Options_Overlay"}},
      {"Level_1",
       {.paused = true, .options = true, .transition = true},
       {"Scene", "Fade", "Options_Overlay"}},
      {"Level_1", {.paused = true, .quitting = true}, {"Scene", "Quitting_Overlay"}},
      {"MainMenu", {.paused = true}, {"Scene", "PauseDim", "PauseMenu_Overlay"}},
      {"NimbLogo", {.paused = true, .options = true}, {"Scene", "Options_Overlay"}},
      {"Level_1", {.transition = true}, {"Scene", "Fade"}},
      {"Level_1", {.paused = true, .transition = true}, {"Scene", "Fade"}},
      {"Level_1", {.quitting = true, .transition = true}, {"Scene", "Fade", "Quitting_Overlay"}},
      {"Level_1",
       {.options = true, .howToPlay = true},
       {"Scene", "UI_Overlay", "Options_Overlay", "HowToPlay_Overlay"}},
  };
  // The pause menu list gets two objects, the dim and then the panel, so the cases can tell a menu
  // drawn whole from one reduced to its dim.
  AddProbed("PauseMenu_Overlay", "PauseDim");
  for (const char* list :
       {"UI_Overlay", "PauseMenu_Overlay", "Quitting_Overlay", "Options_Overlay", "HowToPlay_Overlay"})
    AddProbed(list, list);
  for (const Case& c : cases) {
    manager->CurrentScene = c.scene;
    // Scenes recur in the table, so the object is added only the first time. The subscript creates
    // the list if the scene is new.
    if (manager->Scenes[c.scene].empty()) AddProbed(c.scene, "Scene");
    SetFlags(c.flags);
    EXPECT_EQ(Names(flow->DrawOrder()), c.drawn) << c.scene << " case " << (&c - cases);
    flow->Draw();  // headless: sprites draw nothing, but every listed object is visited safely
  }
}

TEST_F(ManagerTest, WhilePausedOnlyThePlayersControllerRunsAndNothingIsSorted) {
  GameObject* player = AddProbed("Level_1", "Player", 2.0f);
  auto* controller = new Testing::ProbeBehavior(PlayerControllerBehavior, "Controller", &log);
  player->AddComponent(controller);
  AddProbed("Level_1", "Rock", 1.0f);
  AddProbed("UI_Overlay", "Hud");
  // The list is now Rock, Player with weights 1 and 0, so any sort would swap them and be noticed.
  player->LayerWeight = 0.0f;
  flow->Paused = true;
  // Neither the rock nor the player's own probe is updated: within the paused scene only the
  // player's controller runs, followed by the HUD.
  EXPECT_EQ(UpdatesOfOneStep(), (Strings{"Controller:OnUpdate", "Hud"}));
  EXPECT_EQ(controller->CurrState, -1);  // the state machine did not run
  EXPECT_EQ(Names(manager->Scenes["Level_1"]), (Strings{"Rock", "Player"}));
  flow->Paused = false;
  // The update still walks the old order, rock first; the sort comes after it, so the new order
  // shows only in the list below.
  EXPECT_EQ(UpdatesOfOneStep(), (Strings{"Rock", "Controller:OnUpdate", "Player", "Hud"}));
  EXPECT_EQ(Names(manager->Scenes["Level_1"]), (Strings{"Player", "Rock"}));
}

// Another kind of behavior does not count as the controller, so a paused player with only that one
// gets no update at all.
TEST_F(ManagerTest, APausedPlayerWithoutAControllerIsLeftAlone) {
  GameObject* player = AddProbed("Level_1", "Player");
  player->AddComponent(new Testing::ProbeBehavior(PlatformBehavior, "Platform", &log));
  flow->Paused = true;
  EXPECT_EQ(UpdatesOfOneStep(), Strings{});
}

TEST_F(ManagerTest, AMarkedObjectIsSwappedOutAndTheOthersAreAllUpdatedInThatPass) {
  for (const char* name : {"a", "b", "c", "d", "e"}) AddProbed("Level_1", name);
  // Marking the first of five objects moves the last one, "e", into slot 0. That slot has to be
  // visited again, or "e" would miss its update; the pass therefore logs e, b, c, d.
  manager->Scenes["Level_1"][0]->MarkedForDeletion = true;
  const Strings updates = UpdatesOfOneStep();
  EXPECT_EQ(updates, (Strings{"e", "b", "c", "d", "~a"}));  // deleted at the end of the step
  EXPECT_EQ(Names(manager->Scenes["Level_1"]), (Strings{"e", "b", "c", "d"}));
  // Nobody held the object, so the end of the step also emptied the set of removed objects.
  EXPECT_EQ(manager->RemovedObjectCount(), 0u);
}

TEST_F(ManagerTest, MarkedOverlayObjectsAreSwappedOutToo) {
  for (const char* name : {"h1", "h2", "h3"}) AddProbed("UI_Overlay", name);
  manager->Scenes["UI_Overlay"][1]->MarkedForDeletion = true;
  // "h3" fills the slot of "h2" and is still updated in the same pass. The deletion follows the
  // updates, as it does in the current scene.
  EXPECT_EQ(UpdatesOfOneStep(), (Strings{"h1", "h3", "~h2"}));
  EXPECT_EQ(Names(manager->Scenes["UI_Overlay"]), (Strings{"h1", "h3"}));
}

TEST_F(ManagerTest, AHeldObjectOutlivesItsListUntilLetGo) {
  GameObject* effect = AddProbed("Level_1", "Sparkle");
  GameObject* unloaded = AddProbed("Level_1", "Splash");
  manager->HoldObject(effect);
  // Holds are counted: this second one means that two calls of LetGoObject are needed before the
  // effect can go.
  manager->HoldObject(effect);
  manager->HoldObject(unloaded);
  effect->MarkedForDeletion = true;
  harness.Step();
  EXPECT_TRUE(manager->Scenes["Level_1"].size() == 1 && manager->Scenes["Level_1"][0] == unloaded);
  EXPECT_EQ(log.deleted, 0);
  EXPECT_EQ(effect->Name, "Sparkle");  // still a live object: the holder's pointer is good
  // Unloading normally destroys objects at once, but a held one is set aside instead. With the
  // effect that makes two removed objects and still no deletion.
  manager->UnloadScene("Level_1");
  EXPECT_EQ(log.deleted, 0);
  EXPECT_EQ(manager->RemovedObjectCount(), 2u);
  manager->LetGoObject(effect);
  manager->LetGoObject(unloaded);
  // Letting go does not delete by itself; the step does. The splash had one hold and goes now,
  // while the effect is down from two to one.
  harness.Step();
  EXPECT_EQ(log.events.back(), "~Splash");
  EXPECT_EQ(log.deleted, 1);  // the effect is held once more
  manager->LetGoObject(effect);
  manager->LetGoObject(effect);  // letting go of what is not held is harmless
  harness.Step();
  EXPECT_EQ(log.deleted, 2);
  EXPECT_EQ(manager->RemovedObjectCount(), 0u);
}

TEST_F(ManagerTest, ARemovedObjectAddedBackBelongsToItsNewList) {
  GameObject* object = AddProbed("Level_1", "Rock");
  manager->HoldObject(object);
  object->MarkedForDeletion = true;
  harness.Step();
  // The mark must be cleared before adding the object back, or the next step would take it out of
  // the list again.
  object->MarkedForDeletion = false;
  manager->AddToScene(object, "Level_1");
  // The last hold ends here, but the object is back in a list and belongs to it, so the following
  // steps must not delete it as a removed one.
  manager->LetGoObject(object);
  harness.Step(2);
  EXPECT_EQ(log.deleted, 0);
  EXPECT_EQ(Names(manager->Scenes["Level_1"]), Strings{"Rock"});
}

TEST_F(ManagerTest, UnloadSceneDestroysLastFirstAndKeepsTheCurrentName) {
  for (const char* name : {"a", "b", "c"}) AddProbed("Level_1", name);
  manager->UnloadScene("Level_1");
  // Unheld objects are destroyed inside the call, in reverse order and without waiting for a step.
  EXPECT_EQ(log.events, (Strings{"~c", "~b", "~a"}));
  EXPECT_EQ(manager->CurrentScene, "Level_1");
  // The entry itself leaves the map, not just its objects, while CurrentScene goes on naming a
  // scene that has no list.
  EXPECT_EQ(manager->Scenes.count("Level_1"), 0u);
  EXPECT_TRUE(manager->GetSceneObjects("Level_1").empty());
}

TEST_F(ManagerTest, ListLookups) {
  AddProbed("Level_1", "Player");
  AddProbed("Level_1", "Player");
  AddProbed("Elsewhere", "Only");
  // With two objects of the same name the first in the list wins. The search covers the current
  // scene only and compares the exact case.
  EXPECT_EQ(manager->FindObject("Player"), manager->Scenes["Level_1"][0]);
  EXPECT_EQ(manager->FindObject("Only"), nullptr);  // not in the current scene
  EXPECT_EQ(manager->FindObject("player"), nullptr);
  EXPECT_EQ(manager->GetSceneObject("Level_1", 1), manager->Scenes["Level_1"][1]);
  // Indices run from 0 to size - 1; one past the end, a negative one and an unknown scene all give
  // null.
  EXPECT_EQ(manager->GetSceneObject("Level_1", 2), nullptr);
  EXPECT_EQ(manager->GetSceneObject("Level_1", -1), nullptr);
  EXPECT_EQ(manager->GetSceneObject("NeverLoaded", 0), nullptr);
  ObjectList copy = manager->GetSceneObjects("Level_1");
  copy.pop_back();
  EXPECT_EQ(manager->Scenes["Level_1"].size(), 2u);
  EXPECT_TRUE(manager->GetSceneObjects("NeverLoaded").empty());
  GameObject* prototype = factory->NewArchetype();
  prototype->SetName("Crate");
  EXPECT_EQ(factory->LoadedArchetype("Crate"), prototype);
  EXPECT_EQ(factory->LoadedArchetype("Crat"), nullptr);
  // A null object is ignored instead of being put in the list, where later walks would follow it.
  manager->AddToScene(nullptr, "Level_1");
  EXPECT_EQ(manager->Scenes["Level_1"].size(), 2u);
}

// A subscript on the map would create an empty scene, so lookups, sorting, stepping and drawing
// must find lists without it. The final checks use count for the same reason.
TEST_F(ManagerTest, LookupsAndWalksNeverCreateAScene) {
  manager->CurrentScene = "NeverLoaded";
  EXPECT_EQ(manager->FindObject("Player"), nullptr);
  EXPECT_EQ(manager->GetSceneObject("AlsoNeverLoaded", 0), nullptr);
  EXPECT_TRUE(manager->GetSceneObjects("StillNeverLoaded").empty());
  manager->SortCurrentScene();
  harness.Step();
  harness.Draw();
  // The current scene has no list and adds nothing, so what is drawn is exactly the HUD list.
  EXPECT_TRUE(flow->DrawOrder().size() == manager->Scenes["UI_Overlay"].size());
  for (const char* name : {"NeverLoaded", "AlsoNeverLoaded", "StillNeverLoaded"})
    EXPECT_EQ(manager->Scenes.count(name), 0u) << name;
}

TEST_F(ManagerTest, AFileReadIntoTheCurrentSceneEndsSortedWithEqualWeightsInFileOrder) {
  dir.WriteFile("Data/More.json", R"({"Scene":{"SceneName":"Level_1","Entities":[
      {"Name":"a","Weight":2},{"Name":"b","Weight":1},{"Name":"c","Weight":2},{"Name":"d"},
      {"Name":"e","Weight":0.5},{"Name":"f","Weight":2}]}})");
  AddProbed("Level_1", "old", 2.0f);
  Read({"Data/More.json"});
  // The sort must be stable. "e" has 0.5; "b" and "d" share 1, the weight "d" gets by default;
  // "old", "a", "c" and "f" share 2, with "old" first because it was there before the file was
  // read.
  EXPECT_EQ(Names(manager->Scenes["Level_1"]), (Strings{"e", "b", "d", "old", "a", "c", "f"}));
  harness.Step(2);
  EXPECT_EQ(Names(manager->Scenes["Level_1"]), (Strings{"e", "b", "d", "old", "a", "c", "f"}));
}

TEST_F(ManagerTest, AChangedWeightOrASwappedOutRemovalIsSortedOnTheNextStep) {
  for (const char* name : {"a", "b", "c", "d"}) AddProbed("Level_1", name, 1.0f);
  manager->Scenes["Level_1"][0]->MarkedForDeletion = true;  // d moves to the front
  harness.Step();
  EXPECT_EQ(Names(manager->Scenes["Level_1"]), (Strings{"d", "b", "c"}));  // equal weights stay put
  manager->Scenes["Level_1"][0]->LayerWeight = 3.0f;
  // The step sorts b, c and d by weights 1, 1 and 3, so "d" moves to the back and the equal pair
  // keeps its order.
  harness.Step();
  EXPECT_EQ(Names(manager->Scenes["Level_1"]), (Strings{"b", "c", "d"}));
}

TEST_F(ManagerTest, OverlayObjectsArePinnedToTheCameraEveryStep) {
  harness.Get<Camera>()->Position = Vec2(100.0f, 50.0f);
  GameObject* hud = AddProbed("UI_Overlay", "Hud");
  auto* transform = new Transform();
  transform->UI_Offsets = Vec2(10.0f, -20.0f);
  hud->AddComponent(transform);
  // An overlay object without a Transform has nothing to pin and must be passed over.
  AddProbed("UI_Overlay", "NoTransform");
  GameObject* rock = AddProbed("Level_1", "Rock");
  rock->AddComponent(new Transform());
  transform->GetMatrix();
  flow->UpdateObjects(StepDt);
  // The camera's position plus the object's UI offset: 100 + 10 and 50 - 20. The rock in the level
  // below is not pinned and stays at the origin.
  EXPECT_EQ(transform->Translation, Vec2(110.0f, 30.0f));
  // Moving the transform has to mark it dirty, since its matrix was already asked for at the old
  // position.
  EXPECT_TRUE(transform->IsDirty);
  EXPECT_EQ(rock->GetComponentAs<Transform>()->Translation, Vec2(0.0f, 0.0f));
  // The credits are pinned at the end of the step, once the camera has moved.
  manager->CurrentScene = "Credits";
  GameObject* line = AddProbed("Credits", "Line");
  auto* lineTransform = new Transform();
  lineTransform->UI_Offsets = Vec2(0.0f, 7.0f);
  line->AddComponent(lineTransform);
  flow->PinToView();
  EXPECT_EQ(lineTransform->Translation, Vec2(100.0f, 57.0f));
}

// One picture that fails is enough to make the answer false, and with no pictures it is true for
// any target tried here. An opaque picture passes 1 but not 0.5, a transparent one the reverse,
// and both pass 0.7.
TEST_F(ManagerTest, TransitionReachedComparesEveryFadePicturesOpacity) {
  // Without a sprite a picture is transparent (0); a new sprite is opaque (1).
  struct Case {
    Strings pictures;  // "sprite" or "none"
    bool at1, at05, at07;
  };
  const Case cases[] = {
      {{}, true, true, true},
      {{"sprite"}, true, false, true},
      {{"none"}, false, true, true},
      {{"sprite", "none"}, false, false, true},
      {{"sprite", "sprite"}, true, false, true},
  };
  for (const Case& c : cases) {
    // Starts each case with an empty list, or the pictures of earlier cases and the one from SetUp
    // would count too.
    manager->UnloadScene("Transition_Overlay");
    for (const std::string& picture : c.pictures) {
      GameObject* object = manager->CreateObject("Transition_Overlay");
      if (picture == "sprite") object->AddComponent(new Sprite());
    }
    EXPECT_EQ(flow->TransitionReached(1.0f), c.at1) << (&c - cases);
    EXPECT_EQ(flow->TransitionReached(0.5f), c.at05) << (&c - cases);
    EXPECT_EQ(flow->TransitionReached(0.7f), c.at07) << (&c - cases);
  }
}

TEST_F(ManagerTest, AnOpaqueFadeSwapsTheScenesAndSendsTheEndAudio) {
  Strings sent;
  // The cast depends on subscribing to SoundEventType alone, whose events are SoundEvent objects.
  EventManager::Instance().Subscribe(
      SoundEventType, [&sent](IEvent& event) { sent.push_back(static_cast<SoundEvent&>(event).EventPath); });
  // Replaces the transparent picture from SetUp with one whose new sprite is opaque, so the fade
  // counts as complete on the first unpaused step.
  manager->UnloadScene("Transition_Overlay");
  manager->CreateObject("Transition_Overlay")->AddComponent(new Sprite());
  AddProbed("Level_1", "Rock");
  AddProbed("UI_Overlay", "Hud");
  AddProbed("Options_Overlay", "Options");
  manager->SetEndAudio("event:/LevelEnd", "end");
  flow->NextScene = "Level_2";
  flow->OptionsOpen = true;
  flow->TransitionActive = true;
  reader->SceneLoaded = false;  // fading in
  flow->Paused = true;
  // Pausing holds back the swap but not the open options page, which is still updated.
  EXPECT_EQ(UpdatesOfOneStep(), Strings{"Options"});  // paused: the fade holds
  EXPECT_TRUE(reader->PendingFiles.empty());
  flow->Paused = false;
  // The swap comes before the pages are updated, so the rock's destruction is logged ahead of
  // "Options". The HUD is silent because the transition is still on.
  EXPECT_EQ(UpdatesOfOneStep(), (Strings{"~Rock", "Options"}));
  EXPECT_EQ(sent, Strings{"event:/LevelEnd"});
  EXPECT_EQ(reader->PendingFiles, Strings{"./Data/Level_2.json"});
  // The new file is only queued at this point; the current scene's name changes when the file is
  // read, not when the old scene is unloaded.
  EXPECT_EQ(manager->CurrentScene, "Level_1");
  EXPECT_EQ(Names(flow->DrawOrder()), (Strings{"", "Options"}));  // the fade and the page only
  // With no current scene nothing is unloaded and no end audio is sent.
  reader->PendingFiles.clear();
  manager->CurrentScene.clear();
  sent.clear();
  flow->ChangeScene("Level_2");
  flow->Update(StepDt);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(reader->PendingFiles, Strings{"./Data/Level_2.json"});
}

// The fade picture from SetUp has no sprite and counts as transparent, so the level stays loaded
// and no file is queued, although the transition is active and a destination is set.
TEST_F(ManagerTest, AFadeThatIsNotOpaqueYetDoesNotSwap) {
  AddProbed("Level_1", "Rock");
  flow->TransitionActive = true;
  flow->NextScene = "Level_2";
  harness.Step();
  EXPECT_EQ(manager->Scenes["Level_1"].size(), 1u);
  EXPECT_TRUE(reader->PendingFiles.empty());
}

// Needs no engine, as LoadingPicture depends on the destination's name alone. Only the two levels
// with their own picture get one; other gameplay names, such as "Level_3", give an empty name.
TEST(GameObjectManagerStatic, LoadingPictureFollowsTheDestination) {
  struct Case {
    const char* next;
    const char* picture;
  };
  const Case cases[] = {{"MainMenu", "BlackScreen"},
                        {"FmodLogo", "BlackScreen"},
                        {"VarholtLogo", "BlackScreen"},
                        {"NimbLogo", "BlackScreen"},
                        {"Credits", "BlackScreen"},
                        {"Lose_Scene", "BlackScreen"},
                        {"Win_Scene", "BlackScreen"},
                        {"Level_1", "Level1Loading"},
                        {"Level_2", "Level2Loading"},
                        {"Level_3", ""},
                        {"StartToBlack", ""}};
  for (const Case& c : cases) EXPECT_EQ(GameFlow::LoadingPicture(c.next), c.picture) << c.next;
}

TEST_F(ManagerTest, AudioSettersReplaceTheirAudio) {
  manager->SetStartAudio("event:/A", "a");
  // A second call replaces path and label together, and the end audio remains unset.
  manager->SetStartAudio("event:/B", "b");
  EXPECT_TRUE(manager->StartAudio.Set);
  EXPECT_EQ(manager->StartAudio.Path, "event:/B");
  EXPECT_EQ(manager->StartAudio.Label, "b");
  EXPECT_FALSE(manager->EndAudio.Set);
}

TEST(GameObjectManagerShutdown, DestroysTheObjectsOfEveryListAndTheRemovedOnes) {
  // Lives outside the block because the probes write to it from their destructors while the
  // harness shuts down.
  Testing::ProbeLog log;
  {
    Testing::ScopedWorkDir dir;
    Testing::EngineHarness harness;
    harness.Init();
    auto* manager = harness.Get<GameObjectManager>();
    for (const char* scene : {"Level_1", "UI_Overlay", "Elsewhere"})
      manager->CreateObject(scene)->AddComponent(new Testing::Probe(scene, &log));
    GameObject* held = manager->CreateObject("Level_1");
    held->AddComponent(new Testing::Probe("held", &log));
    // The hold keeps this object out of the unload below, so shutdown finds it among the removed
    // objects instead of in a scene list.
    manager->HoldObject(held);
    manager->UnloadScene("Level_1");
    EXPECT_EQ(log.deleted, 1);
    harness.Get<GameObjectFactory>()->NewArchetype()->AddComponent(new Testing::Probe("prototype", &log));
  }
  // One object went with the unload. Shutdown destroys four more: those in UI_Overlay and
  // Elsewhere, the held one, and the factory's prototype, which is in no scene list.
  EXPECT_EQ(log.deleted, 5);
}

}  // namespace
}  // namespace Nimb

#include "audio/SoundSystem.h"
#include "support/SoundProbe.h"

namespace Nimb {
namespace {

using Testing::LastStartedEvent;

TEST_F(ManagerTest, PausingFlipsTheMusicBusAndPlaysTheMenuSounds) {
  auto* sound = harness.Get<SoundSystem>();
  manager->CurrentScene = "MainMenu";
  flow->SetPaused(true);
  EXPECT_TRUE(flow->Paused);
  EXPECT_TRUE(sound->IsBusPaused("bus:/Music"));
  EXPECT_EQ(LastStartedEvent(*sound), "event:/MenuOpen");

  flow->OptionsOpen = true;
  // Resuming also closes the options page, so no page is left open over the running game.
  flow->SetPaused(false);
  EXPECT_FALSE(flow->OptionsOpen);
  EXPECT_FALSE(sound->IsBusPaused("bus:/Music"));
  EXPECT_EQ(LastStartedEvent(*sound), "event:/MenuClose");

  // Each successful call flips the bus, whatever it was.
  flow->SetPaused(false);
  // The bus is toggled, not set from the flag: the calls so far leave it paused, running, then
  // paused again although the flow is not paused.
  EXPECT_TRUE(sound->IsBusPaused("bus:/Music"));

  // Refused on a splash screen: nothing changes, nothing plays.
  const std::int32_t started = SoundSystem::InstanceCounter();
  manager->CurrentScene = "NimbLogo";
  flow->SetPaused(true);
  EXPECT_FALSE(flow->Paused);
  // The refused call must not toggle the bus, so it stays as the previous call left it.
  EXPECT_TRUE(sound->IsBusPaused("bus:/Music"));
  EXPECT_EQ(SoundSystem::InstanceCounter(), started);
}

}  // namespace
}  // namespace Nimb
