#include "flow/GameFlow.h"
#include "gameplay/CollisionSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "audio/SoundEvent.h"
#include "audio/SoundSystem.h"
#include "engine/Keyboard.h"
#include "engine/Window.h"
#include "rendering/Camera.h"
#include "objects/EventManager.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Sprite.h"
#include "scenes/Deserializer.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"
#include "flow/MenuActions.h"
#include "scenes/HudState.h"

namespace Nimb {
namespace {

using Strings = std::vector<std::string>;

// A scene file with named objects and optional audio.
std::string SceneFile(const std::string& name, const std::string& entities = "[]",
                      const std::string& audio = "") {
  return R"({"Scene":{"SceneName":")" + name + "\"," + audio + R"("Entities":)" + entities + "}}";
}

// A started engine over small scene files: one fade picture that starts transparent, the start
// scene, the splash screens, the menu, a level with audio, the end screens and credits.
class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteData();
    harness.Init();
    manager = harness.Get<GameObjectManager>();
    flow = harness.Get<GameFlow>();
    EventManager::Instance().Subscribe(
        SoundEventType, [this](IEvent& event) { sent.push_back(static_cast<SoundEvent&>(event).EventPath); });
  }

  virtual void WriteData() {
    dir.WriteFile("Data/Transition.json",
                  SceneFile("Transition_Overlay", R"([{"Name":"Fade","Sprite":{"Alpha":0.0}}])"));
    for (const char* overlay : {"UI", "PauseMenu", "Quitting", "Options", "HowToPlay"})
      dir.WriteFile(std::string("Data/") + overlay + ".json", SceneFile(std::string(overlay) + "_Overlay"));
    for (const char* scene :
         {"StartToBlack", "VarholtLogo", "FmodLogo", "NimbLogo", "MainMenu", "Win_Scene", "Lose_Scene"})
      dir.WriteFile(std::string("Data/") + scene + ".json",
                    SceneFile(scene, R"([{"Name":"Backdrop"}])",
                              std::string(R"("AudioStart":["event:/Start)") + scene +
                                  R"(","s"],"AudioEnd":["event:/End)" + scene + R"(","e"],)"));
    dir.WriteFile("Data/Level_1.json",
                  SceneFile("Level_1", R"([{"Name":"Player"}])",
                            R"("AudioStart":["event:/Level","s"],"AudioEnd":["event:/LevelEnd","e"],)"));
    // Eight lines 100 apart, the sixth (index 5) starting at y = -500.
    std::string lines = "[";
    for (int i = 0; i < 8; ++i)
      lines += std::string(i ? "," : "") + R"({"Name":"Line)" + std::to_string(i) + R"(","Weight":)" +
               std::to_string(i) + R"(,"Transform":{"UI_Offsets":[0,)" + std::to_string(-i * 100) + "]}}";
    dir.WriteFile("Data/Credits.json", SceneFile("Credits", lines + "]"));
  }

  // Steps until `done` holds, at most `limit` steps; the number of steps taken, or -1.
  int StepUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int steps = 1; steps <= limit; ++steps) {
      harness.Step();
      if (done()) return steps;
    }
    return -1;
  }
  // Steps until no fade runs and `scene` is current.
  int ArriveAt(const std::string& scene, int limit = 2000) {
    return StepUntil([&] { return !flow->TransitionActive && manager->CurrentScene == scene; }, limit);
  }
  // Holds a key for one step, then lets it go for one step (a trigger as the game sees it).
  void Tap(int key) {
    harness.Input.HoldKey(key);
    harness.Step();
    harness.Input.ReleaseKey(key);
  }
  // Starts from the start-up files and goes straight to `scene`, all fades finished.
  void GoTo(const std::string& scene) {
    harness.Step();
    flow->ChangeScene(scene);
    ASSERT_GT(ArriveAt(scene), 0) << scene;
    sent.clear();
  }
  Sprite* Fade() { return manager->Scenes["Transition_Overlay"].at(0)->GetComponentAs<Sprite>(); }

  Testing::ScopedWorkDir dir;
  Testing::EngineHarness harness;
  GameObjectManager* manager = nullptr;
  GameFlow* flow = nullptr;
  Strings sent;  // sound events dispatched (scene audio)
};

TEST_F(FlowTest, TheStartSceneLeavesAtOnceAndEverySplashStays300StepsAfterItsFadeIn) {
  harness.Step();
  EXPECT_EQ(manager->CurrentScene, "StartToBlack");
  EXPECT_TRUE(flow->TransitionActive);
  EXPECT_EQ(flow->NextScene, "VarholtLogo");
  EXPECT_EQ(flow->FadeSpeed, 0.25f);
  // From the file's alpha 0 to opaque takes 240 steps, then back to 0.5 another 120 or so.
  EXPECT_EQ(StepUntil([&] { return manager->CurrentScene == "VarholtLogo"; }), 241);
  for (const char* splash : {"VarholtLogo", "FmodLogo", "NimbLogo"}) {
    ASSERT_GT(ArriveAt(splash), 0);
    EXPECT_EQ(StepUntil([&] { return flow->TransitionActive; }), 300) << splash;
  }
  EXPECT_EQ(flow->NextScene, "MainMenu");
  EXPECT_GT(ArriveAt("MainMenu"), 0);
  EXPECT_EQ(StepUntil([&] { return flow->TransitionActive; }, 1000), -1);  // the menu stays
}

TEST_F(FlowTest, SpaceSkipsASplashAtOnceAndDuringItsFadeAsksForTheOneAfterIt) {
  GoTo("VarholtLogo");
  flow->SplashTimer = 0.4f;
  Tap(Keys::Space);
  EXPECT_TRUE(flow->TransitionActive);
  EXPECT_EQ(flow->NextScene, "FmodLogo");
  EXPECT_EQ(flow->SplashTimer, 1.0f);
  // Held space counts once.
  harness.Input.HoldKey(Keys::Space);
  harness.Step(5);
  harness.Input.ReleaseKey(Keys::Space);
  EXPECT_EQ(flow->NextScene, "FmodLogo");
  // Once FmodLogo is read and fading in, space asks for the scene after it.
  ASSERT_GT(StepUntil([&] { return manager->CurrentScene == "FmodLogo"; }), 0);
  ASSERT_TRUE(flow->TransitionActive);
  Tap(Keys::Space);
  EXPECT_EQ(flow->NextScene, "NimbLogo");
  EXPECT_GT(ArriveAt("NimbLogo"), 0);
  Tap(Keys::Space);
  EXPECT_EQ(flow->NextScene, "MainMenu");
  // Elsewhere space does nothing.
  ASSERT_GT(ArriveAt("MainMenu"), 0);
  Tap(Keys::Space);
  EXPECT_FALSE(flow->TransitionActive);
}

TEST_F(FlowTest, EscapeIsIgnoredOnSplashesTheMainMenuAndDuringAFadeAndTogglesThePauseInALevel) {
  GoTo("VarholtLogo");
  Keyboard::OnKey(Keys::Escape, 1);
  EXPECT_FALSE(flow->Paused);
  flow->ChangeScene("Level_1");
  ASSERT_GT(StepUntil([&] { return manager->CurrentScene == "Level_1"; }), 0);
  ASSERT_TRUE(flow->TransitionActive);
  Keyboard::OnKey(Keys::Escape, 1);
  EXPECT_FALSE(flow->Paused);
  ASSERT_GT(ArriveAt("Level_1"), 0);
  Keyboard::OnKey(Keys::Escape, 1);
  EXPECT_TRUE(flow->Paused);
  EXPECT_TRUE(harness.Get<SoundSystem>()->IsBusPaused("bus:/Music"));
  Keyboard::OnKey(Keys::Escape, 1);
  EXPECT_FALSE(flow->Paused);
  EXPECT_FALSE(harness.Get<SoundSystem>()->IsBusPaused("bus:/Music"));
  flow->ChangeScene("MainMenu");
  ASSERT_GT(ArriveAt("MainMenu"), 0);
  Keyboard::OnKey(Keys::Escape, 1);
  harness.Step();
  EXPECT_FALSE(flow->Paused);
  EXPECT_EQ(flow->DrawOrder().size(), manager->Scenes["MainMenu"].size());  // no page drawn
  EXPECT_FALSE(harness.Get<SoundSystem>()->IsBusPaused("bus:/Music"));
}

TEST_F(FlowTest, EscapeOnTheMainMenuClosesAnOpenPageAndNothingElse) {
  GoTo("MainMenu");
  for (const char* page : {"OpenOptions", "OpenHowToPlay"}) {
    ASSERT_TRUE(harness.Get<MenuActions>()->CallAction(page));
    harness.Step();
    ASSERT_TRUE(flow->OptionsOpen || flow->HowToPlayOpen) << page;
    Keyboard::OnKey(Keys::Escape, 1);
    harness.Step();
    EXPECT_FALSE(flow->OptionsOpen || flow->HowToPlayOpen) << page;
    EXPECT_FALSE(flow->Paused) << page;
    EXPECT_EQ(manager->CurrentScene, "MainMenu") << page;
  }
}

TEST_F(FlowTest, EscapeOnAPageOverThePauseMenuGoesBackToThePauseMenu) {
  GoTo("Level_1");
  Keyboard::OnKey(Keys::Escape, 1);
  ASSERT_TRUE(flow->Paused);
  for (const char* page : {"OpenOptions", "OpenHowToPlay"}) {
    ASSERT_TRUE(harness.Get<MenuActions>()->CallAction(page));
    harness.Step();
    Keyboard::OnKey(Keys::Escape, 1);
    harness.Step();
    EXPECT_FALSE(flow->OptionsOpen || flow->HowToPlayOpen) << page;
    EXPECT_TRUE(flow->Paused) << page;
  }
  Keyboard::OnKey(Keys::Escape, 1);
  EXPECT_FALSE(flow->Paused);
}

TEST_F(FlowTest, EscapeClosesTheQuitConfirmationAndLeavesThePauseBehindItAsItWas) {
  for (const char* scene : {"MainMenu", "Level_1"}) {
    GoTo(scene);
    const bool paused = std::string(scene) == "Level_1";  // a level asks from its pause menu
    if (paused) flow->SetPaused(true);
    flow->SetQuitting(true);
    Keyboard::OnKey(Keys::Escape, 1);
    EXPECT_FALSE(flow->Quitting) << scene;
    EXPECT_EQ(flow->Paused, paused) << scene;
    if (paused) flow->SetPaused(false);
  }
}

TEST_F(FlowTest, ClosingTheWindowWhilePausedAsksFirstAndTheAnswerDecides) {
  GoTo("Level_1");
  flow->SetPaused(true);
  Window::OnCloseButton();
  EXPECT_TRUE(flow->Quitting);
  EXPECT_FALSE(IsCloseRequested());
  harness.Step();
  EXPECT_EQ(flow->DrawOrder().size(), 1u + manager->Scenes["Quitting_Overlay"].size());
  harness.Get<MenuActions>()->CallAction("DoNotQuit");
  EXPECT_FALSE(flow->Quitting);
  harness.Get<MenuActions>()->CallAction("CloseGame");
  EXPECT_TRUE(IsCloseRequested());
}

TEST_F(FlowTest, PageFlagsFollowTheActionsThePauseAndTheQuitConfirmation) {
  GoTo("MainMenu");
  MenuActions& actions = *harness.Get<MenuActions>();
  flow->SetPaused(true);
  actions.CallAction("OpenOptions");
  actions.CallAction("OpenHowToPlay");
  EXPECT_TRUE(flow->OptionsOpen && flow->HowToPlayOpen);
  actions.CallAction("CloseOptions");
  EXPECT_FALSE(flow->OptionsOpen);
  actions.CallAction("TryToQuit");  // the quit confirmation closes both pages
  actions.CallAction("OpenOptions");
  EXPECT_TRUE(flow->Quitting);
  actions.CallAction("TryToQuit");
  EXPECT_FALSE(flow->OptionsOpen || flow->HowToPlayOpen);
  actions.CallAction("DoNotQuit");
  actions.CallAction("OpenHowToPlay");
  actions.CallAction("ResumeGame");  // closing the pause closes the pages
  EXPECT_FALSE(flow->Paused || flow->HowToPlayOpen || flow->Quitting);
  // A scene change leaves the pages as they are.
  actions.CallAction("OpenOptions");
  actions.CallAction("GoToMainMenu");
  EXPECT_TRUE(flow->OptionsOpen);
  EXPECT_FALSE(actions.CallAction("resumegame"));
}

TEST_F(FlowTest, TheCursorIsShownOnMenusEndScreensAndWhilePausedAndHeldElsewhere) {
  struct Case {
    const char* scene;
    bool paused, quitting;
    CursorMode mode;
  };
  const Case cases[] = {
      {"MainMenu", false, false, CursorMode::Normal},   {"Win_Scene", false, false, CursorMode::Normal},
      {"Lose_Scene", false, false, CursorMode::Normal}, {"Level_1", false, false, CursorMode::Disabled},
      {"Level_1", true, false, CursorMode::Normal},     {"Level_1", false, true, CursorMode::Normal},
      {"NimbLogo", false, false, CursorMode::Disabled}, {"Credits", false, false, CursorMode::Disabled},
  };
  harness.Step();
  for (const Case& c : cases) {
    manager->CurrentScene = c.scene;
    flow->Paused = c.paused;
    flow->Quitting = c.quitting;
    flow->TransitionActive = true;  // keeps the scene from moving on
    harness.Step();
    EXPECT_EQ(Window::GetCursorMode(), c.mode) << c.scene << (c.paused ? " paused" : "");
  }
}

TEST_F(FlowTest, TheCreditsScrollFasterWithSpaceHeldSinceBeforeAndThenGoBackToTheMainMenu) {
  // Held from the start, space is never pressed on the credits: it speeds them up.
  harness.Input.HoldKey(Keys::Space);
  GoTo("Credits");
  const Transform& sixth = *manager->Scenes["Credits"][5]->GetComponentAs<Transform>();
  const float start = sixth.UI_Offsets.y;
  harness.Step();
  EXPECT_NEAR(sixth.UI_Offsets.y - start, 10.0f, 1e-3f);
  EXPECT_EQ(flow->CreditsSpeed, 10.0f);
  harness.Input.ReleaseKey(Keys::Space);
  harness.Step();
  EXPECT_NEAR(sixth.UI_Offsets.y - start, 10.0f + 50.0f / 60.0f, 1e-3f);
  harness.Input.HoldKey(Keys::Space);
  harness.Step();  // a press: the credits are skipped
  EXPECT_TRUE(flow->TransitionActive);
  harness.Input.ReleaseKey(Keys::Space);
  flow->ChangeScene("Credits");
  ASSERT_GT(ArriveAt("Credits"), 0);
  // Left alone, from -500 to 1500 at 50 per second.
  const int steps = StepUntil([&] { return flow->TransitionActive; }, 3000);
  EXPECT_NEAR(steps, 2400, 1);
  EXPECT_EQ(flow->NextScene, "MainMenu");
  EXPECT_GT(ArriveAt("MainMenu"), 0);
}

TEST_F(FlowTest, APressOfSpaceOrEscapeOrAClickSkipsTheCreditsToTheMainMenu) {
  struct Case {
    const char* press;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"space", [&] { Tap(Keys::Space); }},
      {"escape", [] { Keyboard::OnKey(Keys::Escape, 1); }},
      {"click",
       [&] {
         harness.Input.HoldButton(0);
         harness.Step();
         harness.Input.ReleaseButton(0);
       }},
  };
  for (const Case& c : cases) {
    GoTo("Credits");
    harness.Step(5);
    c.act();
    EXPECT_FALSE(flow->Paused) << c.press;
    EXPECT_TRUE(flow->TransitionActive) << c.press;
    EXPECT_EQ(flow->NextScene, "MainMenu") << c.press;
    EXPECT_GT(ArriveAt("MainMenu", 400), 0) << c.press;
  }
}

// A replay draws fewer pictures than the game (a headless one none): what a step leaves must not
// depend on whether a picture follows it. The credits hang on the camera and scroll every step.
TEST_F(FlowTest, ADrawnPictureMovesNoObjectTheStepLeft) {
  harness.Input.HoldKey(Keys::Space);  // held since before: faster, not skipped
  GoTo("Credits");
  const auto places = [&] {
    std::vector<Vec2> at;
    for (const GameObject* object : flow->DrawOrder())
      if (const auto* transform = object->GetComponentAs<Transform>()) at.push_back(transform->Translation);
    return at;
  };
  for (int step = 0; step < 3; ++step) {
    harness.Step();
    const std::vector<Vec2> stepped = places();
    ASSERT_FALSE(stepped.empty());
    harness.Draw();
    const std::vector<Vec2> drawn = places();
    ASSERT_EQ(drawn.size(), stepped.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].x, stepped[i].x) << "object " << i << " after step " << step;
      EXPECT_EQ(drawn[i].y, stepped[i].y) << "object " << i << " after step " << step;
    }
  }
}

TEST_F(FlowTest, RestartReturnsToTheLostLevelEvenWhenPressedTwice) {
  GoTo("Level_1");
  flow->ChangeScene("Lose_Scene");
  ASSERT_GT(ArriveAt("Lose_Scene"), 0);
  harness.Get<MenuActions>()->CallAction("Restart");
  harness.Step();
  harness.Get<MenuActions>()->CallAction("Restart");  // a second click during the fade
  EXPECT_EQ(flow->NextScene, "Level_1");
  EXPECT_GT(ArriveAt("Level_1"), 0);
}

TEST_F(FlowTest, RestartBeforeAnyLevelWasLostGoesBackToThePreviousScene) {
  GoTo("Level_1");
  flow->ChangeScene("Win_Scene");
  ASSERT_GT(ArriveAt("Win_Scene"), 0);
  harness.Get<MenuActions>()->CallAction("Restart");
  EXPECT_EQ(flow->NextScene, "Level_1");
  EXPECT_GT(ArriveAt("Level_1"), 0);
}

TEST_F(FlowTest, TheFadePictureShowsTheDestinationsLoadingPicture) {
  GoTo("MainMenu");
  flow->ChangeScene("Level_1");
  EXPECT_EQ(Fade()->SpriteSource, "Level1Loading");
  flow->ChangeScene("Win_Scene");
  EXPECT_EQ(Fade()->SpriteSource, "BlackScreen");
  flow->ChangeScene("Level_2");
  flow->ChangeScene("Somewhere");
  EXPECT_EQ(Fade()->SpriteSource, "Level2Loading");
}

TEST_F(FlowTest, EndAudioAtTheSwapAndStartAudioWhenTheFadeOutEndsButNotForSplashesOrCredits) {
  GoTo("MainMenu");
  flow->ChangeScene("Level_1");
  ASSERT_GT(StepUntil([&] { return manager->CurrentScene == "Level_1"; }), 0);
  EXPECT_EQ(sent, Strings{"event:/EndMainMenu"});  // the menu's end audio, once, at the swap
  ASSERT_GT(ArriveAt("Level_1"), 0);
  EXPECT_EQ(sent, (Strings{"event:/EndMainMenu", "event:/Level"}));
  sent.clear();
  flow->ChangeScene("Credits");  // the credits file sets no audio: the level's stays recorded
  ASSERT_GT(ArriveAt("Credits"), 0);
  EXPECT_EQ(sent, Strings{"event:/LevelEnd"});
  sent.clear();
  flow->ChangeScene("NimbLogo");
  ASSERT_GT(ArriveAt("NimbLogo"), 0);
  EXPECT_EQ(sent, Strings{"event:/LevelEnd"});  // no start audio for a splash screen
}

TEST_F(FlowTest, AnUnreadableDestinationFadesBackToWhereTheChangeStartedAndSaysWhy) {
  GoTo("Level_1");
  testing::internal::CaptureStderr();
  flow->ChangeScene("Level_9");
  ASSERT_GT(ArriveAt("Level_1"), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("'Level_9' could not be read"), std::string::npos) << err;
  EXPECT_NE(err.find("going to 'Level_1' instead"), std::string::npos) << err;
  // Asked for again, it is not reported again.
  testing::internal::CaptureStderr();
  flow->ChangeScene("Level_9");
  ASSERT_GT(ArriveAt("Level_1"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  sent.clear();
  flow->ChangeScene("Level_9");
  ASSERT_GT(ArriveAt("Level_1"), 0);
  EXPECT_EQ(sent, (Strings{"event:/LevelEnd", "event:/Level"}));  // end audio once
  EXPECT_EQ(manager->Scenes["Level_1"].size(), 1u);
  // With the starting scene gone too, the main menu; with that gone, the fade still ends.
  std::remove("Data/Level_1.json");
  testing::internal::CaptureStderr();
  flow->ChangeScene("Level_9");
  EXPECT_GT(ArriveAt("MainMenu"), 0);
  std::remove("Data/MainMenu.json");
  flow->ChangeScene("Level_9");
  EXPECT_GT(StepUntil([&] { return !flow->TransitionActive; }), 0);
  testing::internal::GetCapturedStderr();
}

TEST_F(FlowTest, AnUnreadableSplashScreenLeadsOnToTheMainMenu) {
  std::remove("Data/FmodLogo.json");
  GoTo("VarholtLogo");
  testing::internal::CaptureStderr();
  flow->AdvanceSplash();
  EXPECT_GT(ArriveAt("MainMenu"), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("going to 'MainMenu' instead"), std::string::npos);
}

TEST_F(FlowTest, ASceneChangeAskedForWhilePausedClosesThePauseAndGoesThrough) {
  GoTo("Level_1");
  flow->SetPaused(true);
  harness.Get<MenuActions>()->CallAction("GoToMainMenu");
  EXPECT_FALSE(flow->Paused);
  EXPECT_FALSE(harness.Get<SoundSystem>()->IsBusPaused("bus:/Music"));
  EXPECT_GT(ArriveAt("MainMenu"), 0);
}

TEST_F(FlowTest, ASceneChangeResetsTheCollectedCount) {
  GoTo("Level_1");
  auto* ui = harness.Get<HudState>();
  auto* collisions = harness.Get<CollisionSystem>();
  collisions->Collect();
  collisions->Collect();
  EXPECT_EQ(ui->CollectedCount, 2);
  flow->ChangeScene("MainMenu");
  EXPECT_EQ(ui->CollectedCount, 0);
}

TEST_F(FlowTest, TheCameraFollowsThePlayerElseTheWinEffectElseSitsAtTheOrigin) {
  GoTo("Level_1");
  auto* camera = harness.Get<Camera>();
  GameObject* player = manager->FindObject("Player");
  player->GetComponentAs<Transform>()->Translation = Vec2(120.0f, 0.0f);
  camera->Position = Vec2(0.0f, 0.0f);
  harness.Step();
  EXPECT_NEAR(camera->Position.x, 10.0f, 1e-4f);
  player->SetName("Somebody");
  GameObject* effect = manager->CreateObject("Level_1");
  effect->SetName("WinEffect");
  auto* effectTransform = new Transform();
  effectTransform->Translation = Vec2(camera->Position.x, 1200.0f);
  effect->AddComponent(effectTransform);
  manager->SortCurrentScene();
  harness.Step();
  EXPECT_NEAR(camera->Position.y, 100.0f, 1e-3f);
  effect->SetName("Gone");
  harness.Step();
  EXPECT_EQ(camera->Position, Vec2(0.0f, 0.0f));
}

// Credits that cannot say where they are still end.
class ShortCreditsTest : public FlowTest {
 protected:
  void WriteData() override {
    FlowTest::WriteData();
    dir.WriteFile("Data/Credits.json",
                  SceneFile("Credits", R"([{"Name":"A"},{"Name":"B","Transform":{"UI_Offsets":[0,1000]}}])"));
  }
};

TEST_F(ShortCreditsTest, FewerThanSixObjectsEndWithTheLastOne) {
  GoTo("Credits");
  EXPECT_NEAR(StepUntil([&] { return flow->TransitionActive; }), 600, 1);  // 500 at 50/60 a step
}

TEST_F(ShortCreditsTest, CreditsWithoutAnyTransformEndAfterTheSameRoll) {
  harness.Step();
  for (const int objects : {0, 2}) {
    flow->ChangeScene("Credits");
    ASSERT_GT(ArriveAt("Credits"), 0);
    // The full reader gives every object a transform: these are made bare.
    manager->UnloadScene("Credits");
    for (int i = 0; i < objects; ++i) manager->CreateObject("Credits");
    EXPECT_NEAR(StepUntil([&] { return flow->TransitionActive; }), 1800, 1) << objects;
    EXPECT_EQ(flow->NextScene, "MainMenu");
    ASSERT_GT(ArriveAt("MainMenu"), 0);
  }
}

// A transition overlay that cannot fade still changes the scene.
TEST_F(FlowTest, AnEmptyOrSpritelessFadeChangesTheSceneWithoutAFade) {
  GoTo("MainMenu");
  for (const bool withObject : {false, true}) {
    manager->UnloadScene("Transition_Overlay");
    if (withObject) manager->CreateObject("Transition_Overlay")->AddComponent(new Transform());
    const std::string destination = withObject ? "Level_1" : "Lose_Scene";
    flow->ChangeScene(destination);
    EXPECT_EQ(ArriveAt(destination, 10), 2) << withObject;  // the swap, then the read
  }
}

// A win screen whose one line counts the toys of the levels left.
class ToyCardFlowTest : public FlowTest {
 protected:
  void WriteData() override {
    FlowTest::WriteData();
    dir.WriteFile("Data/Win_Scene.json",
                  SceneFile("Win_Scene",
                            R"([{"Name":"ToyTotal","Sprite":{"Text":" "},"ToyTally":{"Shows":"Total"}}])"));
  }
};

TEST_F(ToyCardFlowTest, TheToyLinesAreWrittenWhileTheSceneStillFadesIn) {
  GoTo("MainMenu");
  harness.Get<HudState>()->Toys.Leave("Level_1", 6, 8);
  flow->ChangeScene("Win_Scene");
  // No object steps during the fade: the line must not wait for the first one.
  ASSERT_GT(StepUntil([&] { return manager->FindObject("ToyTotal") != nullptr; }), 0);
  StepUntil([&] { return manager->FindObject("ToyTotal")->GetComponentAs<Sprite>()->Text != " "; }, 1);
  EXPECT_TRUE(flow->TransitionActive);
  EXPECT_EQ(manager->FindObject("ToyTotal")->GetComponentAs<Sprite>()->Text, "Total: 6 of 8");
}

}  // namespace
}  // namespace Nimb
