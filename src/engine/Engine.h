#pragma once

#include <vector>

#include "engine/ISystem.h"

namespace Nimb {

class Time;

// Seconds passed to every update step: 1/60 as a 32-bit float (bits 0x3C888889).
inline constexpr float StepDt = 1.0f / 60.0f;

// The process-wide engine: owns the systems, keeps them sorted by SystemType (their identity)
// and initialises, steps and draws them in the run order the system builder gives; it destroys
// them in the reverse of that order. The engine knows no system above its own layer: the
// builder, registered by the program's composition root (src/app), makes them.
class Engine {
 public:
  // Makes the systems of a fresh engine: adds them with AddSystem, then gives the run order with
  // SetRunOrder.
  using SystemBuilder = void (*)(Engine&);

  // The engine, created on the first call; its systems are constructed (none initialised) as
  // soon as a builder is registered.
  static Engine& Instance();
  // Registers the one builder; an engine that exists without systems is built at once.
  static void SetSystemBuilder(SystemBuilder builder);

  // For the builder: the engine takes ownership of the system.
  void AddSystem(ISystem* system);
  // For the builder: the order Init, Update and Draw visit the systems in, by SystemType. Systems
  // not named come after, in ascending SystemType.
  void SetRunOrder(const std::vector<std::int32_t>& types);

  // Init every system in run order, then remember the Time system.
  void Init();
  // One fixed step: every system's Update(StepDt) in run order, timed into the Time system.
  void Update();
  // One render pass: every system's Draw in run order.
  void Draw();
  // Delete every system, the last in run order first. The lists are empty afterwards.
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
  // Every system, in run order.
  const std::vector<ISystem*>& RunOrder() const { return order; }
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
  std::vector<ISystem*> order;    // the same systems, in run order
  Time* time = nullptr;           // non-owning, set by Init
};

}  // namespace Nimb
