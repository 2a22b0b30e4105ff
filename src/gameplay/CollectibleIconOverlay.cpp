#include "gameplay/CollectibleIconOverlay.h"

#include "engine/Engine.h"
#include "objects/ComponentRegistry.h"
#include "objects/FieldTable.h"
#include "objects/GameObject.h"
#include "rendering/Anim.h"
#include "rendering/Sprite.h"
#include "scenes/HudState.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(CollectibleIconOverlay, "CollectibleIconOverlay")

namespace {
constexpr std::int32_t IconLevels = 4;
constexpr float IconFrameTime = 0.15f;
}  // namespace

CollectibleIconOverlay::CollectibleIconOverlay() : Hud(Engine::Instance().Get<HudState>()) {
  if (Hud) IconMaximum = Hud->MaxCollectibles;
}

IComponent* CollectibleIconOverlay::Clone() {
  auto* copy = new CollectibleIconOverlay();
  copy->Hud = Hud;
  copy->IconMaximum = IconMaximum;
  return copy;
}

const FieldTable* CollectibleIconOverlay::Fields() {
  static const FieldTable table = FieldsOf<CollectibleIconOverlay>("CollectibleIconOverlay");
  return &table;
}

std::int32_t CollectibleIconOverlay::IconLevel(std::int32_t count, std::int32_t maximum) {
  if (count == maximum) return 3;
  if (count == 0) return 0;
  if (count > 0 && count <= maximum / 2) return 1;
  if (count > maximum / 2 && count < maximum) return 2;
  return -1;
}

void CollectibleIconOverlay::OnInit() {
  if (!Owner || CurrState < 0 || CurrState >= IconLevels) return;
  if (StartAnimation(*Owner, CurrState, 1, false, IconFrameTime))
    if (auto* sprite = Owner->GetComponentAs<Sprite>())
      sprite->FrameIndex = static_cast<std::uint32_t>(CurrState);
}

void CollectibleIconOverlay::OnUpdate(float) {
  if (!Hud) return;
  // The HUD is built once, before any level: the maximum follows the total of the level that is
  // current, or the basket would never fill in a level with another number of items.
  IconMaximum = Hud->MaxCollectibles;
  const std::int32_t level = IconLevel(Hud->CollectedCount, IconMaximum);
  if (level >= 0) NextState = level;
}

}  // namespace Nimb
