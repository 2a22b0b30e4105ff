/*
 * Keeps an object's health and mirrors it to the HUD. CollisionSystem calls TakeDamage on a hazard
 * contact and picks the hurt or dying state itself; this component plays the sound and lowers the
 * number.
 */
#include "gameplay/HealthComponent.h"

#include "audio/SoundEffectRegistry.h"
#include "engine/DataReport.h"
#include "engine/Engine.h"
#include "engine/Keyboard.h"
#include "objects/ComponentRegistry.h"
#include "objects/EventManager.h"
#include "objects/FieldTable.h"
#include "objects/GameObject.h"
#include "scenes/HudState.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(HealthComponent, "HealthComponent")

HealthComponent::HealthComponent() : IComponent("Health"), Hud(Engine::Instance().Get<HudState>()) {}

void HealthComponent::Update(float) {
  if (Keyboard::IsKeyTriggered(Keys::F9)) Invulnerable = !Invulnerable;
  // Copied here and not in TakeDamage, so a hit's new value reaches the HUD state with the next
  // Update.
  if (Hud) {
    Hud->ShownHealth = CurrentHealth;
    Hud->ShownMaxHealth = MaxHealth;
  }
}

void HealthComponent::TakeDamage() {
  if (Invulnerable) return;
  // The sound is drawn on the first hit that counts and replayed afterwards. The flag is set
  // before the search, so a missing sound is looked for and reported just once.
  if (!deathSoundPrepared) {
    deathSoundPrepared = true;
    const auto* sounds = Owner ? Owner->GetComponentAs<SoundEffectRegistry>() : nullptr;
    if (sounds) DeathSound = DrawSoundEvent(sounds->DeathSounds, "dying_cat_noises");
    if (!DeathSound) {
      DataError("object '" + (Owner ? Owner->Name : std::string()) +
                "': no \"Death\" sound in its \"SoundEffect\"; hits are silent");
    }
  }
  if (DeathSound) EventManager::Instance().Dispatch(*DeathSound);
  // CollisionSystem compares the health with 2 before the call: 2 drops to 1 and the cat is hurt,
  // 1 drops to 0 and it dies.
  CurrentHealth -= 1;
}

const FieldTable* HealthComponent::Fields() {
  static const FieldTable table = FieldsOf<HealthComponent>("Health")
                                      .Add("MaxHealth", &HealthComponent::MaxHealth)
                                      .Panel("Max Health")
                                      .Add("CurrentHealth", &HealthComponent::CurrentHealth)
                                      .Panel("Current Health")
                                      .Add("Invulnerable", &HealthComponent::Invulnerable)
                                      .NotInFiles();
  return &table;
}

IComponent* HealthComponent::Clone() {
  auto* copy = new HealthComponent();
  // The drawn sound and its flag are not in the field table, so a copy draws its own on its first
  // hit.
  Fields()->Copy(*this, *copy);
  return copy;
}

}  // namespace Nimb
