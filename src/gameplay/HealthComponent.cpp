#include "gameplay/HealthComponent.h"

#include <cstdlib>

#include <imgui.h>

#include "audio/SoundEffectRegistry.h"
#include "engine/DataReport.h"
#include "engine/Engine.h"
#include "engine/JsonRead.h"
#include "engine/Keyboard.h"
#include "objects/ComponentRegistry.h"
#include "objects/EventManager.h"
#include "objects/GameObject.h"
#include "engine/JsonWriter.h"
#include "ui/UISystem.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(HealthComponent, "HealthComponent")

namespace {
constexpr int InputStep = 1;
constexpr int InputFastStep = 100;
constexpr float InspectorItemWidth = 300.0f;
}  // namespace

HealthComponent::HealthComponent() : IComponent("Health"), Hud(Engine::Instance().Get<UISystem>()) {}

void HealthComponent::Update(float) {
  if (Keyboard::IsKeyTriggered(Keys::F9)) Invulnerable = !Invulnerable;
  if (Hud) Hud->ShownHealth = CurrentHealth;
}

void HealthComponent::TakeDamage() {
  if (Invulnerable) return;
  if (!deathSoundPrepared) {
    deathSoundPrepared = true;
    const auto* sounds = Owner ? Owner->GetComponentAs<SoundEffectRegistry>() : nullptr;
    if (sounds && !sounds->DeathSounds.empty()) {
      const auto& paths = sounds->DeathSounds;
      DeathSound = std::make_unique<SoundEvent>(paths[static_cast<std::size_t>(std::rand()) % paths.size()],
                                                "dying_cat_noises");
      EventManager::Instance().Post(*DeathSound);
    } else {
      DataError("object '" + (Owner ? Owner->Name : std::string()) +
                "': no \"Death\" sound in its \"SoundEffect\"; hits are silent");
    }
  }
  if (DeathSound) EventManager::Instance().Dispatch(*DeathSound);
  CurrentHealth -= 1;
}

void HealthComponent::Read(const rapidjson::Value& value) {
  ReadIntMember(value, "MaxHealth", MaxHealth);
  ReadIntMember(value, "CurrentHealth", CurrentHealth);
}

IComponent* HealthComponent::Clone() {
  auto* copy = new HealthComponent();
  copy->MaxHealth = MaxHealth;
  copy->CurrentHealth = CurrentHealth;
  copy->Invulnerable = Invulnerable;
  return copy;
}

void HealthComponent::Write(JsonWriter& writer) {
  writer.WriteKey("Health");
  writer.StartObject();
  writer.WriteInt("MaxHealth", MaxHealth);
  writer.WriteInt("CurrentHealth", CurrentHealth);
  writer.EndObject();
}

void HealthComponent::Inspect() {
  ImGui::SetNextItemWidth(InspectorItemWidth);
  ImGui::InputInt("Max Health", &MaxHealth, InputStep, InputFastStep);
  ImGui::SetNextItemWidth(InspectorItemWidth);
  ImGui::InputInt("Current Health", &CurrentHealth, InputStep, InputFastStep);
}

}  // namespace Nimb
