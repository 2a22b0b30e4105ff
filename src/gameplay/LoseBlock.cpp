/*
 * Aims the effect a hazard block sends and decides its kind from the block's picture. Each state
 * entry fills in Effect again: vines are dispatched at once, while a splash is just kept in Effect
 * for the contact to send.
 */
#include "gameplay/LoseBlock.h"

#include "engine/DataReport.h"
#include "objects/ComponentRegistry.h"
#include "objects/EventManager.h"
#include "objects/FieldTable.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Sprite.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(LoseBlock, "LoseBlock")

const FieldTable* LoseBlock::Fields() {
  static const FieldTable table = FieldsOf<LoseBlock>("LoseBlock")
                                      .Add("CurrState", &LoseBlock::CurrState)
                                      .NotCloned()
                                      .Add("NextState", &LoseBlock::NextState)
                                      .NotCloned()
                                      .NotSaved();
  return &table;
}

void LoseBlock::OnInit() {
  if (!Owner) return;
  const auto* transform = Owner->GetComponentAs<Transform>();
  const auto* sprite = Owner->GetComponentAs<Sprite>();
  // State entries recur, so the flag keeps this to one message per block. A block without a Sprite
  // still gets the splash.
  if ((!transform || !sprite) && !reportedMissing) {
    reportedMissing = true;
    DataError("object '" + Owner->Name +
              "': a lose block needs \"Transform\" and \"Sprite\" to place its effect");
  }
  // The position comes first because the vines below are sent as Effect stands: a block at y 400
  // puts it at 250.
  if (transform) Effect.Position = {transform->Translation.x, transform->Translation.y - EffectDrop};
  if (sprite && sprite->SpriteSource == "LV2Spikes") {
    Effect.Kind = VineEffect;
    Effect.Archetype = "Vine_effect";
    if (transform) EventManager::Instance().Dispatch(Effect);
  } else {
    Effect.Kind = SplashEffect;
    Effect.Archetype = "Poison_Splash";
  }
}

}  // namespace Nimb
