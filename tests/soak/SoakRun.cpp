// The soak run: the headless game stepped through every scene under Data/ over and over, with a
// player pressing the movement keys and pausing once in each, to show that nothing accumulates. It counts the
// live game objects and the heap in use at every step and fails when the last window of steps needs more of
// either than the first one did. Under the sanitizer build LeakSanitizer checks the exit too. Usage:
// nimb_soak [STEPS [WINDOW]]   (100000 and 10000 by default); run from the repository root.
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Keyboard.h"
#include "flow/GameFlow.h"
#include "platform/JsonFile.h"
#include "platform/PlatformSettings.h"
#include "platform/ScriptedInputSource.h"
#include "scenes/GameObjectFactory.h"
#include "scenes/GameObjectManager.h"

#if defined(__SANITIZE_ADDRESS__)
#define TOVELUNE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVELUNE_ASAN 1
#endif
#endif
#ifdef TOVELUNE_ASAN
#include <sanitizer/allocator_interface.h>
#endif

using namespace Nimb;

namespace {

constexpr int DefaultSteps = 100000;
constexpr int DefaultWindow = 10000;
constexpr int MostStepsPerScene = 400;             // 4 s of game time: a fade in, a while, a fade out
constexpr std::size_t HeapSlackBytes = 64 * 1024;  // allocator rounding, not growth

// The heap in use, bytes: the sanitizer's own count when it replaces malloc.
std::size_t HeapInUse() {
#ifdef TOVELUNE_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

std::size_t LiveObjects(GameObjectManager& manager, GameObjectFactory& factory) {
  std::size_t count = factory.Archetypes.size() + manager.RemovedObjectCount();
  for (const auto& [name, list] : manager.Scenes) count += list.size();
  return count;
}

// The scenes (not overlays) the files under Data/ describe, by name.
std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("Data")) {
    if (entry.path().extension() != ".json") continue;
    rapidjson::Document document;
    std::string whyNot;
    if (!LoadJsonFile(entry.path().string(), document, whyNot) || !document.IsObject()) continue;
    const auto scene = document.FindMember("Scene");
    if (scene == document.MemberEnd() || !scene->value.IsObject()) continue;
    const auto name = scene->value.FindMember("SceneName");
    if (name == scene->value.MemberEnd() || !name->value.IsString()) continue;
    const std::string text = name->value.GetString();
    if (text.find("Overlay") == std::string::npos && entry.path().stem() == text) names.push_back(text);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The player's hands: run right, jump now and then, turn back for a while; in each scene, open
// the pause menu once and close it again (`sceneStep` counts the steps since the scene was asked
// for). Escape acts when the window reports its press, as GLFW's key handler does.
void PressKeys(ScriptedInputSource& input, int step, int sceneStep, int perScene) {
  input.ReleaseAll();
  const int phase = step % 300;
  input.HoldKey(phase < 200 ? Keys::D : Keys::A);
  if (phase % 50 < 8) input.HoldKey(Keys::W);
  if (phase % 70 < 5) input.HoldKey(Keys::Space);
  const int pauseAt = perScene / 2, resumeAt = perScene * 3 / 4;
  if (sceneStep == pauseAt || sceneStep == resumeAt) {
    constexpr int Press = 1, Release = 0;  // GLFW_PRESS, GLFW_RELEASE
    Keyboard::OnKey(Keys::Escape, Press);
    Keyboard::OnKey(Keys::Escape, Release);
  }
}

struct Window {
  std::size_t MostObjects = 0;
  std::size_t MostHeap = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const int steps = argc > 1 ? std::atoi(argv[1]) : DefaultSteps;
  const int window = argc > 2 ? std::atoi(argv[2]) : DefaultWindow;
  if (steps < 2 * window || window <= 0) {
    std::fprintf(stderr, "usage: nimb_soak [STEPS [WINDOW]] with STEPS at least twice WINDOW\n");
    return 2;
  }
  const std::vector<std::string> scenes = SceneNames();
  if (scenes.empty()) {
    std::fprintf(stderr, "soak: no scene files under ./Data (run from the repository root)\n");
    return 2;
  }
  // Each window sees every scene at least twice, so both see the same peaks.
  const int perScene =
      std::max(1, std::min(MostStepsPerScene, window / (2 * static_cast<int>(scenes.size()))));

  GetPlatformSettings().Headless = true;
  ScriptedInputSource input;
  SetInputSource(&input);
  Engine& engine = Engine::Instance();
  engine.Init();
  auto* manager = engine.Get<GameObjectManager>();
  auto* flow = engine.Get<GameFlow>();
  if (!manager) return 2;

  Window first, last;
  std::set<std::string> entered;  // the scenes that became current
  std::set<std::string> paused;   // the scenes the pause menu opened over
  for (int step = 0; step < steps; ++step) {
    if (step % perScene == 0)
      flow->ChangeScene(scenes[static_cast<std::size_t>(step / perScene) % scenes.size()]);
    PressKeys(input, step, step % perScene, perScene);
    input.AdvanceMs(10);
    engine.Update();
    entered.insert(manager->CurrentScene);
    if (flow->Paused) paused.insert(manager->CurrentScene);
    Window* counted = step < window ? &first : step >= steps - window ? &last : nullptr;
    if (!counted) continue;
    counted->MostObjects =
        std::max(counted->MostObjects, LiveObjects(*manager, *engine.Get<GameObjectFactory>()));
    counted->MostHeap = std::max(counted->MostHeap, HeapInUse());
  }
  engine.Shutdown();
  SetInputSource(nullptr);

  std::printf(
      "soak: %d steps through %zu scenes (%d steps each, paused in %zu): objects %zu then %zu, heap %zu then "
      "%zu bytes\n",
      steps, scenes.size(), perScene, paused.size(), first.MostObjects, last.MostObjects, first.MostHeap,
      last.MostHeap);
  bool failed = false;
  for (const std::string& scene : scenes) {
    if (entered.count(scene)) continue;
    std::fprintf(stderr, "soak: scene '%s' never became current\n", scene.c_str());
    failed = true;
  }
  if (last.MostObjects > first.MostObjects) {
    std::fprintf(stderr, "soak: the object count grew from %zu to %zu\n", first.MostObjects,
                 last.MostObjects);
    failed = true;
  }
  if (last.MostHeap > first.MostHeap + HeapSlackBytes) {
    std::fprintf(stderr, "soak: the heap in use grew from %zu to %zu bytes\n", first.MostHeap, last.MostHeap);
    failed = true;
  }
  return failed ? 1 : 0;
}
