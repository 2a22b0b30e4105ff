/*
 * Shows the number of collected items as text: CollisionSystem::Collect raises the count in the
 * shared HudState, and each update here hands it to the owner's sprite.
 */
#include "gameplay/CollectibleOverlay.h"

#include <string>

#include "engine/Engine.h"
#include "objects/ComponentRegistry.h"
#include "objects/FieldTable.h"
#include "objects/GameObject.h"
#include "rendering/Sprite.h"
#include "scenes/HudState.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(CollectibleOverlay, "CollectibleOverlay")

CollectibleOverlay::CollectibleOverlay() : Hud(Engine::Instance().Get<HudState>()) { CurrState = 0; }

IComponent* CollectibleOverlay::Clone() {
  auto* copy = new CollectibleOverlay();
  // Makes the copy use this object's HudState, even if Hud was changed after construction.
  copy->Hud = Hud;
  return copy;
}

const FieldTable* CollectibleOverlay::Fields() {
  static const FieldTable table = FieldsOf<CollectibleOverlay>("CollectibleOverlay");
  return &table;
}

void CollectibleOverlay::OnUpdate(float) {
  if (!Owner || !Hud) return;
  if (auto* sprite = Owner->GetComponentAs<Sprite>()) sprite->SetText(std::to_string(Hud->CollectedCount));
}

}  // namespace Nimb
