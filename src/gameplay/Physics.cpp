#include "gameplay/Physics.h"

#include <bit>
#include <cstdint>

#include <imgui.h>

#include "engine/JsonRead.h"
#include "objects/ComponentRegistry.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "engine/JsonWriter.h"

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
  PrevTranslation = transform->Translation;
  transform->Translation = PrevTranslation + Velocity * VelocityPerStep;
  transform->Rotation += RotationalVel * RotationPerStep;
  transform->IsDirty = true;
}

void Physics::Read(const rapidjson::Value& value) {
  ReadVec2Member(value, "PrevTranslation", PrevTranslation);
  ReadVec2Member(value, "Acceleration", Acceleration);
  ReadVec2Member(value, "Velocity", Velocity);
  ReadFloatMember(value, "RotationalVel", RotationalVel);
}

IComponent* Physics::Clone() {
  auto* copy = new Physics();
  copy->PrevTranslation = PrevTranslation;
  copy->Acceleration = Acceleration;
  copy->Velocity = Velocity;
  copy->RotationalVel = RotationalVel;
  return copy;
}

void Physics::Write(JsonWriter& writer) {
  writer.WriteKey("Physics");
  writer.StartObject();
  writer.WriteVec2("PrevTranslation", PrevTranslation.x, PrevTranslation.y);
  writer.WriteVec2("Acceleration", Acceleration.x, Acceleration.y);
  writer.WriteVec2("Velocity", Velocity.x, Velocity.y);
  writer.WriteFloat("RotationalVel", RotationalVel);
  writer.EndObject();
}

bool Physics::CanAttach(GameObject& archetype) {
  return archetype.GetComponent(Kind) != nullptr;
}

void Physics::Inspect() {
  ImGui::Text("Previous Translation: %.3f, %.3f", PrevTranslation.x, PrevTranslation.y);
  ImGui::Text("Current Acceleration: %.3f, %.3f", Acceleration.x, Acceleration.y);
  ImGui::Text("Current Velocity: %.3f, %.3f", Velocity.x, Velocity.y);
  ImGui::Text("Current Rotational Velocity: %.3f", RotationalVel);
}

}  // namespace Nimb
