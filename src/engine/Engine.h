#pragma once

#include <vector>

#include "engine/ISystem.h"

namespace Nimb {

class Time;

// Seconds passed to every update step: 1/60 as a 32-bit float (bits 0x3C888889).
inline constexpr float StepDt = 1.0f / 60.0f;

// The process-wide engine: owns the twenty systems, keeps them sorted by SystemType and
// steps, draws and destroys them in that order.
class Engine {
 public:
  // The engine, created (with all systems constructed, none initialised) on the first call.
  static Engine& Instance();

  // Init every system in ascending SystemType order, then remember the Time system.
  void Init();
  // One fixed step: every system's Update(StepDt) in list order, timed into the Time system.
  void Update();
  // One render pass: Draw of the system of each SystemType from 0 to 21.
  void Draw();
  // Delete every system, last (highest SystemType) first. The list is empty afterwards.
  void Shutdown();

  // The first system whose GetType() equals type, or null. Outside the engine and tests, use Get.
  ISystem* GetSystem(std::int32_t type) const;
  // Typed lookup for classes that declare `static constexpr SystemType Type`: the one way code
  // reaches a system. Look it up once (in Init, or at a component's construction) and keep it.
  template <class T>
  T* Get() const {
    return static_cast<T*>(GetSystem(T::Type));
  }

  const std::vector<ISystem*>& Systems() const { return systems; }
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
  Time* time = nullptr;           // non-owning, set by Init
};

}  // namespace Nimb
