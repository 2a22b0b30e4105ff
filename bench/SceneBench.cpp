// Costs of reading, stepping, drawing and saving a level-sized scene. Run from the repository root
// (the engine reads ./Data and ./Assets); the drawing benchmark needs a display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/release/bench/nimb_bench
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchScene.h"
#include "engine/Engine.h"
#include "platform/PlatformSettings.h"
#include "scenes/Deserializer.h"
#include "scenes/GameObjectManager.h"

namespace {

using namespace Nimb;

constexpr const char* ScenePath = "./Data/BenchScene.json";

// A started engine with the bench scene read and current.
struct StartedEngine {
  explicit StartedEngine(bool headless, int count) {
    GetPlatformSettings().Headless = headless;
    Engine::Reset();
    Engine::Instance().Init();
    Bench::WriteGridScene(ScenePath, "BenchScene", count);
    Engine::Instance().Get<Deserializer>()->PendingFiles.push_back(ScenePath);
    Engine::Instance().Update();
    // Queued after the start-up files, it is read before "StartToBlack", which then becomes current.
    Manager().CurrentScene = "BenchScene";
  }
  ~StartedEngine() {
    Engine::Instance().Shutdown();
    std::remove(ScenePath);
    GetPlatformSettings().Headless = false;
  }
  GameObjectManager& Manager() { return *Engine::Instance().Get<GameObjectManager>(); }
};

void BM_ReadScene(benchmark::State& state) {
  StartedEngine engine(true, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine.Manager().UnloadScene("BenchScene");
    Engine::Instance().Get<Deserializer>()->PendingFiles.push_back(ScenePath);
    Engine::Instance().Get<Deserializer>()->Update(StepDt);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadScene)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_StepScene(benchmark::State& state) {
  StartedEngine engine(true, static_cast<int>(state.range(0)));
  for (auto _ : state) Engine::Instance().Update();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepScene)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SaveScene(benchmark::State& state) {
  StartedEngine engine(true, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(engine.Manager().SaveScene("BenchScene"));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveScene)->Arg(1000)->Unit(benchmark::kMillisecond);

// One whole frame (clear, 1000 sprites, editor host, present) on the software rasteriser.
void BM_DrawFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display");
    return;
  }
  mallopt(M_TRIM_THRESHOLD, 256 << 20);  // as the game does at start-up
  StartedEngine engine(false, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Engine::Instance().Update();
    Engine::Instance().Draw();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawFrame)->Arg(0)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
