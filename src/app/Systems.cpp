// The composition root: the one place that knows every system. It registers the engine's system
// builder before the program entry runs, so that the engine and its systems exist from then on,
// and Engine::Reset (tests, replays) builds a fresh set the same way.
#include "audio/SoundSystem.h"
#include "editor/LevelEditor.h"
#include "engine/DebugSystem.h"
#include "engine/Engine.h"
#include "engine/Keyboard.h"
#include "engine/Mouse.h"
#include "engine/Time.h"
#include "engine/TraceFiles.h"
#include "engine/Window.h"
#include "flow/GameFlow.h"
#include "flow/MenuActions.h"
#include "gameplay/CameraFollow.h"
#include "gameplay/CollisionSystem.h"
#include "platform/DesignResolution.h"
#include "rendering/Camera.h"
#include "rendering/Graphics.h"
#include "rendering/ParticleSystem.h"
#include "rendering/ResourceManager.h"
#include "rendering/VFX.h"
#include "scenes/Deserializer.h"
#include "scenes/GameObjectFactory.h"
#include "scenes/GameObjectManager.h"
#include "scenes/HudState.h"

namespace Nimb {

namespace {

void BuildSystems(Engine& engine) {
  // Creation order matters: LevelEditor finds Graphics in the partly built list.
  engine.AddSystem(new SoundSystem());
  engine.AddSystem(new Deserializer(engine));
  engine.AddSystem(new GameObjectFactory(engine));
  engine.AddSystem(new DebugSystem());
  engine.AddSystem(new TraceFiles());
  engine.AddSystem(new Time());
  engine.AddSystem(new CollisionSystem(engine));
  engine.AddSystem(new Graphics());
  engine.AddSystem(new Window(DesignWidth, DesignHeight));
  engine.AddSystem(new HudState());
  engine.AddSystem(new MenuActions());
  engine.AddSystem(new Keyboard());
  engine.AddSystem(new Mouse());
  engine.AddSystem(new Camera());
  engine.AddSystem(new CameraFollow());
  auto* objects = new GameObjectManager(engine);
  engine.AddSystem(objects);
  engine.AddSystem(new GameFlow(engine, *objects));
  engine.AddSystem(new LevelEditor(engine));
  engine.AddSystem(new ResourceManager());
  engine.AddSystem(new ParticleSystem(engine));
  engine.AddSystem(new VFX(engine));
  engine.SetRunOrder({TimeType,
                      WindowType,
                      DeserializerType,
                      DebugSystemType,
                      GraphicsType,
                      CameraType,
                      GameObjectFactoryType,
                      GameFlowType,
                      GameObjectManagerType,
                      KeyboardType,
                      MouseType,
                      LevelEditorType,
                      TraceFilesType,
                      SoundSystemType,
                      CollisionSystemType,
                      ResourceManagerType,
                      HudStateType,
                      VFXType,
                      CameraFollowType,
                      MenuActionsType,
                      ParticleSystemType});
}

[[maybe_unused]] const bool SystemsRegistered = (Engine::SetSystemBuilder(&BuildSystems), true);

}  // namespace

}  // namespace Nimb
