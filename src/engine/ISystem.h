#pragma once

#include <cstdint>

namespace Nimb {

// The number by which each engine system is known: its identity, not its place in any order. 9 and
// 12 name no system.
enum SystemType : std::int32_t {
  TimeType = 0,
  WindowType = 1,
  DeserializerType = 2,
  DebugSystemType = 3,
  GraphicsType = 4,
  CameraType = 5,
  GameObjectFactoryType = 6,
  GameObjectManagerType = 7,
  KeyboardType = 8,
  MouseType = 10,
  LevelEditorType = 11,
  TraceFilesType = 13,
  SoundSystemType = 14,
  CollisionSystemType = 15,
  ResourceManagerType = 16,
  HudStateType = 17,
  VFXType = 18,
  CameraFollowType = 19,
  MenuActionsType = 20,
  ParticleSystemType = 21,
  GameFlowType = 22,
  MenuFocusType = 23,
};

// Base of the engine systems. The engine owns every system and deletes it through this base.
class ISystem {
 public:
  virtual ~ISystem() = default;
  // One-time start-up, after every system has been constructed.
  virtual void Init() = 0;
  // One fixed step; dt is in seconds and is always 1/60 (steps are 10 ms of real time apart).
  virtual void Update(float dt) = 0;
  // One render pass.
  virtual void Draw() = 0;
  // The system's SystemType; never changes.
  virtual std::int32_t GetType() = 0;
};

}  // namespace Nimb
