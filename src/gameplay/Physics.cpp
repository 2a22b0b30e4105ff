/*
 * Advances an object's position and rotation by one fixed step. Velocity is updated before it is
 * applied, so an acceleration already moves the object in the step it is set. For example, an
 * acceleration of -180 from rest changes the velocity by -30 and the position by -50 in the first
 * step.
 */
#include "gameplay/Physics.h"

#include <bit>
#include <cstdint>

#include "objects/ComponentRegistry.h"
#include "objects/FieldTable.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(Physics, "Physics")

// The exact bit patterns the game's motion was tuned with.
const float Physics::AccelerationPerStep = std::bit_cast<float>(std::uint32_t{0x3e2aaaab});
const float Physics::VelocityPerStep = std::bit_cast<float>(std::uint32_t{0x3fd55556});
const float Physics::RotationPerStep = std::bit_cast<float>(std::uint32_t{0x3c888889});

void Physics::Update(float) {
  Transform* transform = Owner ? Owner->GetComponentAs<Transform>() : nullptr;
  if (!transform) return;
  Velocity = Velocity + Acceleration * AccelerationPerStep;
  // Saved before the move because others compare it with the new Translation: MovingPlatform
  // measures its leg with the difference, and PlayerController reads the direction of travel from
  // it when it places the cat.
  PrevTranslation = transform->Translation;
  transform->Translation = PrevTranslation + Velocity * VelocityPerStep;
  transform->Rotation += RotationalVel * RotationPerStep;
  transform->IsDirty = true;
}

const FieldTable* Physics::Fields() {
  static const FieldTable table = FieldsOf<Physics>("Physics")
                                      .Add("PrevTranslation", &Physics::PrevTranslation)
                                      .Text("Previous Translation: %.3f, %.3f")
                                      .Add("Acceleration", &Physics::Acceleration)
                                      .Text("Current Acceleration: %.3f, %.3f")
                                      .Add("Velocity", &Physics::Velocity)
                                      .Text("Current Velocity: %.3f, %.3f")
                                      .Add("RotationalVel", &Physics::RotationalVel)
                                      .Text("Current Rotational Velocity: %.3f");
  return &table;
}

// A clone keeps the motion of its source, since velocity and acceleration are in the table; the
// owner is not among the copied fields.
IComponent* Physics::Clone() {
  auto* copy = new Physics();
  Fields()->Copy(*this, *copy);
  return copy;
}

bool Physics::CanAttach(GameObject& archetype) { return archetype.GetComponent(Kind) != nullptr; }

}  // namespace Nimb
