#pragma once

#include "engine/Math.h"
#include "objects/IComponent.h"

namespace Nimb {

// Moves its object: integrates Acceleration into Velocity and Velocity into the Transform's
// Translation, and RotationalVel into its Rotation, once per update step. The scale factors are
// fixed per step; the dt the engine passes is not used. Knows nothing of collisions, gravity or
// input: the player controller, moving platforms and the collision responses write its fields.
class Physics : public IComponent {
 public:
  static constexpr ComponentType Kind = PhysicsKind;

  // Velocity gains Acceleration times this per step (the float 1/6).
  static const float AccelerationPerStep;
  // Translation gains Velocity times this per step (the float 1.6666667).
  static const float VelocityPerStep;
  // Rotation gains RotationalVel times this per step, in degrees (the float 1/60).
  static const float RotationPerStep;

  Physics() : IComponent("Physics") {}

  std::int32_t GetType() override { return Kind; }
  // One integration step; without a Transform nothing changes.
  void Update(float dt) override;
  // "PrevTranslation", "Acceleration", "Velocity", "RotationalVel", read and written in this order.
  const FieldTable* Fields() override;
  IComponent* Clone() override;
  // Archetype objects never save their physics: true whenever the prototype has a Physics.
  bool CanAttach(GameObject& archetype) override;

  Vec2 PrevTranslation{0.0f, 0.0f};  // the Transform's Translation before the latest step
  Vec2 Acceleration{0.0f, 0.0f};     // world units per step, per step (scaled, see above)
  Vec2 Velocity{0.0f, 0.0f};         // world units per step (scaled, see above)
  float RotationalVel = 0.0f;        // degrees per step (scaled, see above)
};

}  // namespace Nimb
