// The composition root: the one place that knows every system. It registers the engine's system
// builder before the program entry runs, so that the engine and its systems exist from then on,
// and Engine::Reset (tests, replays) builds a fresh set the same way.
#include <functional>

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
#include "ui/MenuFocus.h"

namespace Nimb {

namespace {

// Each system's own Update or Draw as phase work.
std::function<void(float)> Step(ISystem* system) {
  return [system](float dt) { system->Update(dt); };
}
std::function<void()> Frame(ISystem* system) {
  return [system] { system->Draw(); };
}

void BuildSystems(Engine& engine) {
  // Creation order matters: LevelEditor finds Graphics in the partly built list.
  auto* sound = new SoundSystem();
  auto* reader = new Deserializer(engine);
  auto* collisions = new CollisionSystem(engine);
  auto* graphics = new Graphics();
  auto* window = new Window(DesignWidth, DesignHeight);
  auto* keyboard = new Keyboard();
  auto* mouse = new Mouse();
  auto* focus = new MenuFocus();
  auto* camera = new Camera();
  auto* follow = new CameraFollow();
  auto* objects = new GameObjectManager(engine);
  auto* flow = new GameFlow(engine, *objects);
  auto* actions = new MenuActions();
  engine.AddSystem(sound);
  engine.AddSystem(reader);
  engine.AddSystem(new GameObjectFactory(engine));
  engine.AddSystem(new DebugSystem());
  engine.AddSystem(new TraceFiles());
  engine.AddSystem(new Time());
  engine.AddSystem(collisions);
  engine.AddSystem(graphics);
  engine.AddSystem(window);
  engine.AddSystem(new HudState());
  engine.AddSystem(actions);
  engine.AddSystem(keyboard);
  engine.AddSystem(mouse);
  engine.AddSystem(focus);
  engine.AddSystem(camera);
  engine.AddSystem(follow);
  engine.AddSystem(objects);
  engine.AddSystem(flow);
  auto* editor = new LevelEditor(engine);
  engine.AddSystem(editor);
  auto* resources = new ResourceManager();
  engine.AddSystem(resources);
  auto* particles = new ParticleSystem(engine);
  engine.AddSystem(particles);
  engine.AddSystem(new VFX(engine));

  // Init in this order (Shutdown goes backwards): the flow queues the start-up files after the
  // reader and the manager exist, and before anything reads them; the sound system starts before
  // the window, so that a start in the background runs beside the window's.
  engine.SetStartOrder({TimeType,
                        SoundSystemType,  // its start may run beside the window's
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
                        MenuFocusType,
                        LevelEditorType,
                        TraceFilesType,
                        CollisionSystemType,
                        ResourceManagerType,
                        HudStateType,
                        VFXType,
                        CameraFollowType,
                        MenuActionsType,
                        ParticleSystemType});

  // Who does the work of each phase (Engine::Update and Engine::Draw run the phases in order).
  engine.AddToPhase(UpdatePhase::Input, Step(window));    // window events, the stop signal
  engine.AddToPhase(UpdatePhase::Input, Step(keyboard));  // the last step's keys become the history
  engine.AddToPhase(UpdatePhase::Input, Step(mouse));     // the pointer, through the view, in the world
  engine.AddToPhase(UpdatePhase::Input, Step(focus));     // the last step's buttons are the ones shown
  engine.AddToPhase(UpdatePhase::Input, Step(editor));    // the editor notes the mouse buttons
  engine.AddToPhase(UpdatePhase::QueuedFiles, Step(reader));
  engine.AddToPhase(UpdatePhase::QueuedFiles, Step(resources));  // pictures decoded in the background
  engine.AddToPhase(UpdatePhase::Objects, Step(actions));  // the Options page shows mute and window mode
  engine.AddToPhase(UpdatePhase::Objects, [flow](float dt) { flow->StepObjects(dt); });
  engine.AddToPhase(UpdatePhase::Collisions, [flow](float) { flow->StepCollisions(); });
  engine.AddToPhase(UpdatePhase::Flow, [flow](float dt) { flow->StepFlow(dt); });
  engine.AddToPhase(UpdatePhase::Flow, Step(objects));  // objects removed in the step are deleted
  engine.AddToPhase(UpdatePhase::CameraFollow, Step(follow));
  engine.AddToPhase(UpdatePhase::CameraFollow, Step(camera));  // free-camera keys, then the view
  engine.AddToPhase(UpdatePhase::CameraFollow,
                    [flow](float) { flow->PinToView(); });  // the overlays, the credits
  engine.AddToPhase(UpdatePhase::Sound, Step(sound));

  engine.AddToPhase(DrawPhase::Clear, Frame(graphics));
  engine.AddToPhase(DrawPhase::Clear, Frame(camera));  // the view into the shader constants
  engine.AddToPhase(DrawPhase::Scenes, Frame(flow));
  engine.AddToPhase(DrawPhase::Scenes, Frame(particles));
  engine.AddToPhase(DrawPhase::EditorOverlay, Frame(editor));
  engine.AddToPhase(DrawPhase::Present, [graphics] { graphics->Present(); });
}

[[maybe_unused]] const bool SystemsRegistered = (Engine::SetSystemBuilder(&BuildSystems), true);

}  // namespace

}  // namespace Nimb
