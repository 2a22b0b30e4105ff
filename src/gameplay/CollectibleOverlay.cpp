#include "gameplay/CollectibleOverlay.h"

#include <string>

#include "engine/Engine.h"
#include "objects/ComponentRegistry.h"
#include "objects/GameObject.h"
#include "rendering/Sprite.h"
#include "engine/JsonWriter.h"
#include "ui/UISystem.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(CollectibleOverlay, "CollectibleOverlay")

CollectibleOverlay::CollectibleOverlay() : Hud(Engine::Instance().Get<UISystem>()) { CurrState = 0; }

IComponent* CollectibleOverlay::Clone() {
  auto* copy = new CollectibleOverlay();
  copy->Hud = Hud;
  return copy;
}

void CollectibleOverlay::Write(JsonWriter& writer) {
  writer.WriteKey("CollectibleOverlay");
  writer.StartObject();
  writer.EndObject();
}

void CollectibleOverlay::OnUpdate(float) {
  if (!Owner || !Hud) return;
  if (auto* sprite = Owner->GetComponentAs<Sprite>()) sprite->SetText(std::to_string(Hud->CollectedCount));
}

}  // namespace Nimb
