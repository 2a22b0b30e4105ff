#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/ISystem.h"

namespace Nimb {

class Time;

// Seconds passed to every update step: 1/60 as a 32-bit float (bits 0x3C888889).
inline constexpr float StepDt = 1.0f / 60.0f;

// The phases of one update step, in the order Engine::Update runs them.
enum class UpdatePhase : std::uint8_t { Input, QueuedFiles, Objects, Collisions, Flow, CameraFollow, Sound };
inline constexpr std::size_t UpdatePhaseCount = 7;
// The phases of one frame, in the order Engine::Draw runs them.
enum class DrawPhase : std::uint8_t { Clear, Scenes, EditorOverlay, Present };
inline constexpr std::size_t DrawPhaseCount = 4;

// The process-wide engine: owns the systems and keeps them sorted by SystemType (their identity,
// never an order). It starts them in the start order the system builder gives and destroys them
// in the reverse of it; a step and a frame run the phases written out in Update and Draw, each
// phase the work the builder put in it. The engine knows no system above its own layer: the
// builder, registered by the program's composition root (src/app), makes them.
class Engine {
 public:
  // Makes the systems of a fresh engine: adds them with AddSystem, gives the start order with
  // SetStartOrder and puts their work into the phases with AddToPhase.
  using SystemBuilder = void (*)(Engine&);

  // The engine, created on the first call; its systems are constructed (none initialised) as
  // soon as a builder is registered.
  static Engine& Instance();
  // Registers the one builder; an engine that exists without systems is built at once.
  static void SetSystemBuilder(SystemBuilder builder);

  // For the builder: the engine takes ownership of the system.
  void AddSystem(ISystem* system);
  // For the builder: the order Init visits the systems in (and Shutdown, backwards), by
  // SystemType. Systems not named come after, in ascending SystemType.
  void SetStartOrder(const std::vector<std::int32_t>& types);
  // For the builder: appends work to a phase; work runs in the order added.
  void AddToPhase(UpdatePhase phase, std::function<void(float dt)> work);
  void AddToPhase(DrawPhase phase, std::function<void()> work);

  // Init every system in start order, then remember the Time system.
  void Init();
  // One fixed step of StepDt: the update phases in order, timed into the Time system.
  void Update();
  // One frame: the draw phases in order.
  void Draw();
  // The work of one phase (Update and Draw run them all; a test may run them one by one).
  void RunPhase(UpdatePhase phase);
  void RunPhase(DrawPhase phase);
  // Delete every system, the last in start order first, and forget the phases' work. The lists
  // are empty afterwards.
  void Shutdown();

  // The first system whose GetType() equals type, or null. Outside the engine and tests, use Get.
  ISystem* GetSystem(std::int32_t type) const;
  // Typed lookup for classes that declare `static constexpr SystemType Type`: the one way code
  // reaches a system. Look it up once (in Init, or at a component's construction) and keep it.
  template <class T>
  T* Get() const {
    return static_cast<T*>(GetSystem(T::Type));
  }

  // Every system, in ascending SystemType.
  const std::vector<ISystem*>& Systems() const { return systems; }
  // Every system, in start order.
  const std::vector<ISystem*>& StartOrder() const { return order; }
  Time* GetTime() const { return time; }

  // Tests and replays: destroy the current systems (if any) and process-wide input,
  // window and event state, then construct a fresh set of systems. Not for the game itself.
  static void Reset();

  // True while the process is ending without Shutdown having run (static destruction): systems
  // are then released quietly, without their shutdown lines.
  static bool ProcessExiting();

  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

 private:
  Engine();
  void ConstructSystems();

  std::vector<ISystem*> systems;  // owning, sorted by GetType() once construction is complete
  std::vector<ISystem*> order;    // the same systems, in start order
  std::array<std::vector<std::function<void(float)>>, UpdatePhaseCount> updateWork;
  std::array<std::vector<std::function<void()>>, DrawPhaseCount> drawWork;
  Time* time = nullptr;  // non-owning, set by Init
};

}  // namespace Nimb
