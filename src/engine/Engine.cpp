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
  if (order.size() != systems.size()) SetRunOrder({});
}

void Engine::AddSystem(ISystem* system) { systems.push_back(system); }

void Engine::SetRunOrder(const std::vector<std::int32_t>& types) {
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

void Engine::Update() {
  InputSource& clock = GetInputSource();
  if (time) time->StepStartNs = clock.NowNs();
  for (ISystem* system : order) system->Update(StepDt);
  if (time) {
    time->StepEndNs = clock.NowNs();
    time->UpdateMs = static_cast<float>(time->StepEndNs - time->StepStartNs) / 1000000.0f;
  }
}

void Engine::Draw() {
  for (ISystem* system : order) system->Draw();
}

void Engine::Shutdown() {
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
