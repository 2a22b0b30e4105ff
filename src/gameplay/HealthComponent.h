#pragma once

#include <cstdint>
#include <memory>

#include "audio/SoundEvent.h"
#include "objects/IComponent.h"

namespace Nimb {

class HudState;

// The player's hit points. Hazards take one away with TakeDamage, which plays a dying-cat sound
// drawn once from the owner's "Death" list; F9 toggles invulnerability; every step the heads-up
// display is told the current value.
class HealthComponent : public IComponent {
 public:
  static constexpr ComponentType Kind = HealthKind;

  HealthComponent();

  std::int32_t GetType() override { return Kind; }
  // F9 toggles Invulnerable; the HUD's ShownHealth becomes CurrentHealth.
  void Update(float dt) override;
  // "Health" with "MaxHealth" and "CurrentHealth", read and written, so that a saved level keeps
  // its health settings.
  const FieldTable* Fields() override;
  // Same settings; the clone draws its own death sound when it first needs one.
  IComponent* Clone() override;
  bool CanAttach(GameObject& archetype) override { return IComponent::CanAttach(archetype); }

  // One hit: nothing while Invulnerable; otherwise the death sound and one point less.
  void TakeDamage();

  std::int32_t MaxHealth = 0;  // edited and saved; the game logic does not use it
  std::int32_t CurrentHealth = 0;
  bool Invulnerable = false;
  std::unique_ptr<SoundEvent> DeathSound;  // made at the first damage
  HudState* Hud = nullptr;                 // non-owning; resolved at construction

 private:
  bool deathSoundPrepared = false;
};

}  // namespace Nimb
