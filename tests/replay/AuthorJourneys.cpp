// Writes the journey recordings (tests/replay/journeys): the game played headless through the
// recorder by a script that knows where the menus' buttons are and plays the levels with the key
// runs of tests/gameplay/runs. Each stage waits for what it needs (a scene in and its fade over,
// a page open) and stops with a message if the game does not get there. Run by
// scripts/make-journeys.sh; the recordings are committed, and tests/replay/JourneyTest.cpp
// replays them.
//
//   nimb_author_journeys OUTPUT_FOLDER
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "engine/Keyboard.h"
#include "engine/MainLoop.h"
#include "engine/Mouse.h"
#include "engine/Window.h"
#include "flow/GameFlow.h"
#include "objects/Behavior.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "platform/RegularFile.h"
#include "replay/GameStateHash.h"
#include "replay/InputRecorder.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"
#include "support/InputScript.h"
#include "ui/Button.h"
#include "scenes/HudState.h"

namespace Nimb {
namespace {

constexpr int LeftButton = 0;
constexpr int SceneLimit = 3000;    // steps: a fade in and out, or a win sequence and its fade
constexpr int CreditsLimit = 6000;  // steps: the whole credits roll
constexpr int HoverSteps = 10;      // the pointer rests on a button before pressing it
constexpr int PressSteps = 5;       // the left button held
constexpr int PageSteps = 60;       // a page or menu is looked at for a moment

class Author {
 public:
  explicit Author(std::string name) : name(std::move(name)), recorder(live) {
    // As a fresh program: the unseeded rand() sequence from its start.
    std::srand(1);
    SetInputSource(&recorder);
    harness.Init();
    manager = harness.Get<GameObjectManager>();
    flow = harness.Get<GameFlow>();
    mouse = harness.Get<Mouse>();
    recorder.SetStateSource(
        [this] { return CaptureGameState(*manager, *harness.Get<GameFlow>(), harness.Get<HudState>()); });
    live.SetCursor(DesignWidth / 2.0, DesignHeight / 2.0);
  }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      live.AdvanceMs(StepMs);
      harness.GetEngine().Update();
      recorder.EndStep();
    }
  }
  std::int64_t StepsDone() const { return recorder.Recording().EndStep; }

  [[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "%s: %s (at step %lld, in %s)\n", name.c_str(), what.c_str(),
                 static_cast<long long>(StepsDone()), manager->CurrentScene.c_str());
    std::exit(1);
  }

  bool In(const std::string& scene) const {
    return manager->CurrentScene == scene && !flow->TransitionActive;
  }
  // Steps until the scene is current and its fade has ended; notes the stage.
  void WaitFor(const std::string& scene, int limit = SceneLimit) {
    for (int i = 0; i < limit && !In(scene); ++i) Step();
    if (!In(scene)) Fail("did not reach " + scene);
    Note(scene + " is in");
  }
  // Steps until `done` holds.
  template <class Done>
  void WaitUntil(const std::string& what, Done done, int limit = SceneLimit) {
    for (int i = 0; i < limit && !done(); ++i) Step();
    if (!done()) Fail("did not see: " + what);
    Note(what);
  }

  void TapKey(int key) {
    live.HoldKey(key);
    Step(2);
    live.ReleaseKey(key);
    Step();
  }

  // Points at the button of `action` among the objects drawn now and clicks it.
  void Click(const std::string& action) {
    const GameObject* target = nullptr;
    for (GameObject* object : flow->DrawOrder()) {
      Behavior* behavior = GetBehavior(*object);
      if (behavior && behavior->GetBehaviorType() == Button::BehaviorKind &&
          static_cast<Button*>(behavior)->Action == action)
        target = object;
    }
    const Transform* transform = target ? target->GetComponentAs<Transform>() : nullptr;
    if (!transform || !mouse->View) Fail("no button for " + action + " on the screen");
    // Buttons are screen-fixed: the pointer's offset from the view's centre is the button's UI
    // offset. Mouse::Update maps window pixels to that offset through the inverse view; undo it.
    const Mat4 inverse = mouse->View->Inverted();
    const float det = inverse(0, 0) * inverse(1, 1) - inverse(1, 0) * inverse(0, 1);
    const Vec2 offset = transform->UI_Offsets;
    const float nx = (offset.x * inverse(1, 1) - offset.y * inverse(1, 0)) / det;
    const float ny = (offset.y * inverse(0, 0) - offset.x * inverse(0, 1)) / det;
    live.SetCursor(static_cast<int>((nx + 1.0f) * DesignWidth / 2.0f),
                   static_cast<int>((1.0f - ny) * DesignHeight / 2.0f));
    Note("clicks " + target->Name + " (" + action + ")");
    Step(HoverSteps);
    live.HoldButton(LeftButton);
    Step(PressSteps);
    live.ReleaseButton(LeftButton);
    Step();
  }

  // A level's key run (tests/gameplay/runs), each line's keys held for its steps.
  void PlayRun(const std::string& run) {
    Note("tests/gameplay/runs/" + run + " starts");
    for (const Testing::ScriptLine& line : Testing::InputScript::Load("gameplay/runs/" + run).Lines) {
      if (line.Steps == 0) continue;  // picture checkpoints
      for (int key : line.Keys) live.HoldKey(key);
      Step(line.Steps);
      for (int key : line.Keys) live.ReleaseKey(key);
    }
  }

  void Event(InputEvent event, const std::string& what) {
    Note(what);
    Window::OnLiveEvent(event);
  }

  // A comment before the line of the next step.
  void Note(const std::string& what) { notes[StepsDone() + 1] += "# " + what + "\n"; }

  // The recording with its notes, then a line for what the journey test expects.
  void Write(const std::string& folder, const std::string& description) {
    recorder.CheckpointTheEnd();
    std::istringstream lines(recorder.Recording().Text());
    std::string text = description, line;
    auto note = notes.begin();
    while (std::getline(lines, line)) {
      long long step = 0;
      if (std::sscanf(line.c_str(), "%lld", &step) == 1 || line.rfind("end ", 0) == 0) {
        if (line.rfind("end ", 0) == 0) step = recorder.Recording().EndStep + 1;
        for (; note != notes.end() && note->first <= step; ++note) text += note->second;
      }
      text += line + "\n";
    }
    const std::string path = folder + "/" + name + ".rec";
    if (!WriteFileReplacing(path, text)) std::exit(1);
    std::printf("%s: %lld steps, final scene %s, state hash %s\n", path.c_str(),
                static_cast<long long>(StepsDone()), manager->CurrentScene.c_str(),
                GameStateHashText(GameStateHash(*manager, *harness.Get<GameFlow>(), harness.Get<HudState>()))
                    .c_str());
  }

  std::string name;
  Testing::EngineHarness harness;
  ScriptedInputSource live;
  InputRecorder recorder;
  GameObjectManager* manager = nullptr;
  GameFlow* flow = nullptr;
  Mouse* mouse = nullptr;
  std::map<std::int64_t, std::string> notes;
};

// Boot, every splash screen (the first runs out, space skips the others), the main menu with its
// options page, escape (nothing there, the pause menu in Level_1), both levels to their win blocks, the win
// screen, the credits, the main menu again, and quit through its quit confirmation.
void WriteJourney(const std::string& folder) {
  Author journey("journey");
  journey.WaitFor("VarholtLogo");
  journey.WaitFor("FmodLogo");
  journey.TapKey(Keys::Space);
  journey.WaitFor("NimbLogo");
  journey.TapKey(Keys::Space);
  journey.WaitFor("MainMenu");
  journey.Click("OpenOptions");
  journey.WaitUntil("the options page is open", [&] { return journey.flow->OptionsOpen; });
  journey.Step(PageSteps);
  journey.Click("CloseOptions");
  journey.WaitUntil("the options page is closed", [&] { return !journey.flow->OptionsOpen; });
  journey.Event(InputEvent::EscapePressed, "escape: nothing on the main menu");
  journey.Step(PageSteps);
  if (journey.flow->Paused) journey.Fail("escape paused the main menu");
  journey.Click("SetToLevel1");
  journey.WaitFor("Level_1");
  journey.Event(InputEvent::EscapePressed, "escape: the pause menu");
  journey.WaitUntil("the pause menu is open", [&] { return journey.flow->Paused; });
  journey.Step(PageSteps);
  journey.Click("ResumeGame");
  journey.WaitUntil("the pause menu is closed", [&] { return !journey.flow->Paused; });
  journey.PlayRun("Level_1.run");
  journey.WaitFor("Level_2");
  journey.PlayRun("Level_2.run");
  journey.WaitFor("Win_Scene");
  journey.Step(PageSteps);
  journey.Click("OpenCredits");
  journey.WaitFor("Credits");
  journey.Step(PageSteps);
  journey.TapKey(Keys::Space);  // skips the credits
  journey.WaitFor("MainMenu", CreditsLimit);
  journey.Click("TryToQuit");
  journey.WaitUntil("the quit confirmation is open", [&] { return journey.flow->Quitting; });
  journey.Click("CloseGame");
  if (!IsCloseRequested()) journey.Fail("the game did not quit");
  journey.Write(
      folder,
      "# The whole game: boot, the splash screens, the main menu, its options page and the pause\n"
      "# menu, Level_1 and Level_2 to their win blocks, the win screen, the credits, the main menu\n"
      "# and quit. Written by scripts/make-journeys.sh; replayed by tests/replay/JourneyTest.cpp.\n");
}

// The lose path: Level_1 won, then hurt in Level_2 until dead, the lose screen, "Restart", Level_2
// finished, the main menu, and the window's close button.
void WriteLosePath(const std::string& folder) {
  Author lose("lose");
  for (const char* splash : {"VarholtLogo", "FmodLogo", "NimbLogo"}) {
    lose.WaitFor(splash);
    lose.TapKey(Keys::Space);
  }
  lose.WaitFor("MainMenu");
  lose.Click("SetToLevel1");
  lose.WaitFor("Level_1");
  lose.PlayRun("Level_1.run");
  lose.WaitFor("Level_2");
  lose.PlayRun("Level_2_lose.run");
  lose.WaitFor("Lose_Scene");
  lose.Step(PageSteps);
  lose.Click("Restart");
  lose.WaitFor("Level_2");
  lose.PlayRun("Level_2.run");
  lose.WaitFor("Win_Scene");
  lose.Click("GoToMainMenu");
  lose.WaitFor("MainMenu");
  lose.Event(InputEvent::CloseButton, "the window's close button");
  lose.Step();
  if (!IsCloseRequested()) lose.Fail("the game did not quit");
  lose.Write(
      folder,
      "# The lose path: Level_1 won, hurt in Level_2 until dead, the lose screen, \"Restart\", Level_2\n"
      "# finished, the main menu, and the window's close button. Written by scripts/make-journeys.sh;\n"
      "# replayed by tests/replay/JourneyTest.cpp.\n");
}

}  // namespace
}  // namespace Nimb

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: nimb_author_journeys OUTPUT_FOLDER\n");
    return 2;
  }
  Nimb::WriteJourney(argv[1]);
  Nimb::WriteLosePath(argv[1]);
}
