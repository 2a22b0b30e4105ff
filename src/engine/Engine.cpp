#include "engine/Engine.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "audio/SoundSystem.h"
#include "editor/LevelEditor.h"
#include "engine/DebugSystem.h"
#include "engine/Keyboard.h"
#include "engine/Mouse.h"
#include "engine/ProcessReset.h"
#include "engine/Time.h"
#include "engine/TraceFiles.h"
#include "engine/Window.h"
#include "gameplay/Camera.h"
#include "gameplay/CollisionSystem.h"
#include "platform/InputSource.h"
#include "rendering/Graphics.h"
#include "rendering/ParticleSystem.h"
#include "rendering/ResourceManager.h"
#include "rendering/VFX.h"
#include "scenes/Deserializer.h"
#include "scenes/GameObjectFactory.h"
#include "scenes/GameObjectManager.h"
#include "scenes/SceneManager.h"
#include "ui/FunctionMap.h"
#include "ui/UISystem.h"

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

void Engine::ConstructSystems() {
  // Creation order matters: LevelEditor finds Graphics in the partly built list.
  systems.push_back(new SoundSystem());
  systems.push_back(new Deserializer(*this));
  systems.push_back(new GameObjectFactory(*this));
  systems.push_back(new DebugSystem());
  systems.push_back(new TraceFiles());
  systems.push_back(new Time());
  systems.push_back(new CollisionSystem(*this));
  systems.push_back(new Graphics());
  systems.push_back(new Window(DesignWidth, DesignHeight));
  systems.push_back(new UISystem());
  systems.push_back(new FunctionMap());
  systems.push_back(new Keyboard());
  systems.push_back(new Mouse());
  systems.push_back(new Camera());
  systems.push_back(new SceneManager());
  systems.push_back(new GameObjectManager(*this));
  systems.push_back(new LevelEditor(*this));
  systems.push_back(new ResourceManager());
  systems.push_back(new ParticleSystem(*this));
  systems.push_back(new VFX(*this));
  std::stable_sort(systems.begin(), systems.end(),
                   [](ISystem* a, ISystem* b) { return a->GetType() < b->GetType(); });
}

void Engine::Init() {
  for (ISystem* system : systems) system->Init();
  time = static_cast<Time*>(GetSystem(TimeType));
}

void Engine::Update() {
  InputSource& clock = GetInputSource();
  if (time) time->StepStartNs = clock.NowNs();
  for (ISystem* system : systems)
    if (system) system->Update(StepDt);
  if (time) {
    time->StepEndNs = clock.NowNs();
    time->UpdateMs = static_cast<float>(time->StepEndNs - time->StepStartNs) / 1000000.0f;
  }
}

void Engine::Draw() {
  for (std::int32_t type = 0; type <= ParticleSystemType; ++type)
    if (ISystem* system = GetSystem(type)) system->Draw();
}

void Engine::Shutdown() {
  while (!systems.empty()) {
    ISystem* last = systems.back();
    systems.pop_back();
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

// The engine and its systems exist before the program entry runs.
namespace {
[[maybe_unused]] Engine& StartupEngine = Engine::Instance();
}

}  // namespace Nimb
