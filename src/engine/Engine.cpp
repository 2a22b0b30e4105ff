#include "engine/Engine.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "engine/ProcessReset.h"
#include "engine/Time.h"
#include "platform/InputSource.h"

namespace Nimb {

namespace {

std::unique_ptr<Engine>& EngineHolder() {
  static std::unique_ptr<Engine> holder;
  return holder;
}

}  // namespace

Engine& Engine::Instance() {
  static std::once_flag once;
  std::call_once(once, [] { EngineHolder().reset(new Engine()); });
  return *EngineHolder();
}

Engine::Engine() { ConstructSystems(); }

namespace {
bool processExiting = false;
}

bool Engine::ProcessExiting() { return processExiting; }

Engine::~Engine() {
  // The game shuts down before it exits; systems left here belong to a process that ends
  // another way (a test program, for instance). Release them without their shutdown lines.
  processExiting = true;
  Shutdown();
}

namespace {
// Function-local, so that registering from another file's static initialiser is safe.
Engine::SystemBuilder& Builder() {
  static Engine::SystemBuilder builder = nullptr;
  return builder;
}
}  // namespace

void Engine::SetSystemBuilder(SystemBuilder builder) {
  Builder() = builder;
  Engine& engine = Instance();
  if (engine.systems.empty()) engine.ConstructSystems();
}

void Engine::ConstructSystems() {
  if (SystemBuilder build = Builder()) build(*this);
  std::stable_sort(systems.begin(), systems.end(),
                   [](ISystem* a, ISystem* b) { return a->GetType() < b->GetType(); });
  if (order.size() != systems.size()) SetStartOrder({});
}

void Engine::AddSystem(ISystem* system) { systems.push_back(system); }

void Engine::SetStartOrder(const std::vector<std::int32_t>& types) {
  order.clear();
  for (std::int32_t type : types)
    for (ISystem* system : systems)
      if (system->GetType() == type && std::find(order.begin(), order.end(), system) == order.end())
        order.push_back(system);
  std::vector<ISystem*> rest;
  for (ISystem* system : systems)
    if (std::find(order.begin(), order.end(), system) == order.end()) rest.push_back(system);
  std::stable_sort(rest.begin(), rest.end(),
                   [](ISystem* a, ISystem* b) { return a->GetType() < b->GetType(); });
  order.insert(order.end(), rest.begin(), rest.end());
}

void Engine::Init() {
  for (ISystem* system : order) system->Init();
  time = static_cast<Time*>(GetSystem(TimeType));
}

void Engine::AddToPhase(UpdatePhase phase, std::function<void(float dt)> work) {
  updateWork[static_cast<std::size_t>(phase)].push_back(std::move(work));
}

void Engine::AddToPhase(DrawPhase phase, std::function<void()> work) {
  drawWork[static_cast<std::size_t>(phase)].push_back(std::move(work));
}

void Engine::RunPhase(UpdatePhase phase) {
  for (const auto& work : updateWork[static_cast<std::size_t>(phase)]) work(StepDt);
}

void Engine::RunPhase(DrawPhase phase) {
  for (const auto& work : drawWork[static_cast<std::size_t>(phase)]) work();
}

void Engine::Update() {
  InputSource& clock = GetInputSource();
  if (time) time->StepStartNs = clock.NowNs();
  // One step, top to bottom. What does each phase's work is the builder's (src/app) to say.
  RunPhase(UpdatePhase::Input);         // window events, the keys' history, the pointer in the world
  RunPhase(UpdatePhase::QueuedFiles);   // the scene files asked for, the pictures preloaded
  RunPhase(UpdatePhase::Objects);       // the current scene (or the paused player), the HUD, menus
  RunPhase(UpdatePhase::Collisions);    // the player's pairs in the scene just updated
  RunPhase(UpdatePhase::Flow);          // splash, fades and scene swaps; removed objects go
  RunPhase(UpdatePhase::CameraFollow);  // the camera eases after the player; then the view
  RunPhase(UpdatePhase::Sound);         // the sound studio's step
  if (time) {
    time->StepEndNs = clock.NowNs();
    time->UpdateMs = static_cast<float>(time->StepEndNs - time->StepStartNs) / 1000000.0f;
  }
}

void Engine::Draw() {
  RunPhase(DrawPhase::Clear);          // the frame's GPU state and cleared back buffer; the view
  RunPhase(DrawPhase::Scenes);         // scene, HUD, fade picture, menu pages, particles
  RunPhase(DrawPhase::EditorOverlay);  // the editor's outline and windows, when shown
  RunPhase(DrawPhase::Present);        // the finished frame to the window
}

void Engine::Shutdown() {
  // The work holds pointers to the systems: it goes first.
  for (auto& work : updateWork) work.clear();
  for (auto& work : drawWork) work.clear();
  // Each system leaves both lists before it is deleted: a destructor that looks another system
  // up finds only those still alive.
  while (!order.empty()) {
    ISystem* last = order.back();
    order.pop_back();
    systems.erase(std::find(systems.begin(), systems.end(), last));
    delete last;
  }
  time = nullptr;
}

ISystem* Engine::GetSystem(std::int32_t type) const {
  for (ISystem* system : systems)
    if (system && system->GetType() == type) return system;
  return nullptr;
}

void Engine::Reset() {
  Engine& engine = Instance();
  engine.Shutdown();
  RunProcessResetHooks();
  engine.ConstructSystems();
}

}  // namespace Nimb
