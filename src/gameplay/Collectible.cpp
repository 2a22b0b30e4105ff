/*
 * Runs the waiting and collected states of an item. Waiting prepares the sparkle event that
 * CollisionSystem dispatches on contact, so OnInit has to run before the first touch; the
 * collision response then sets CurrState itself, and OnUpdate keeps the picture hidden. The rule
 * for finished sparkles stands apart from the class.
 */
#include "gameplay/Collectible.h"

#include "engine/DataReport.h"
#include "objects/ComponentRegistry.h"
#include "objects/FieldTable.h"
#include "objects/GameNames.h"
#include "objects/GameObject.h"
#include "objects/Timer.h"
#include "objects/Transform.h"
#include "rendering/Sprite.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(Collectible, "Collectible")

const FieldTable* Collectible::Fields() {
  static const FieldTable table = FieldsOf<Collectible>("Collectible")
                                      .Add("CurrState", &Collectible::CurrState)
                                      .NotCloned()
                                      .Add("NextState", &Collectible::NextState)
                                      .NotCloned()
                                      .NotSaved();
  return &table;
}

void Collectible::OnInit() {
  if (CurrState != Waiting || !Owner) return;
  const auto* transform = Owner->GetComponentAs<Transform>();
  if (transform) Effect.Position = transform->Translation;
  // Without a Transform the overlap test fails, and without a Sprite the collision response
  // returns early. The flag limits the report to one per item, however often state 0 is entered.
  if ((!transform || !Owner->GetComponentAs<Sprite>()) && !reportedMissing) {
    reportedMissing = true;
    DataError("object '" + Owner->Name +
              "': a collectible needs \"Transform\" and \"Sprite\"; it cannot be collected");
  }
  Effect.Kind = SparkleEffect;
  Effect.Archetype = Names::CollectibleSparkleArchetype;
}

void Collectible::OnUpdate(float) {
  if (CurrState != Collected || !Owner) return;
  // Written again at each update in state 1, so an Alpha raised elsewhere does not bring the item
  // back into view.
  if (auto* sprite = Owner->GetComponentAs<Sprite>()) sprite->Alpha = 0.0f;
}

void MarkFinishedSparkle(GameObject& object) {
  const auto* timer = object.GetComponentAs<Timer>();
  if (timer && timer->IsFinished && object.Name == Names::CollectibleSparkle) object.MarkedForDeletion = true;
}

}  // namespace Nimb
