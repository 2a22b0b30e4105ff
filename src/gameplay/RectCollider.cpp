/*
 * Puts the box collider's loading, saving, cloning and editor panel on one field table, so that
 * each member is described once.
 */
#include "gameplay/RectCollider.h"

#include "objects/ComponentRegistry.h"
#include "objects/FieldTable.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(RectCollider, "RectCollider")

namespace {
constexpr float DimensionStep = 50.0f;  // world units per editor button press
constexpr float OffsetStep = 5.0f;
}  // namespace

const FieldTable* RectCollider::Fields() {
  // Built on the first call and shared by every collider: the entries name members, not values.
  static const FieldTable table =
      FieldsOf<RectCollider>("RectCollider")
          .Add("CollisionType", &RectCollider::CollisionType)
          .Add("Dimensions", &RectCollider::Dimensions)
          .Panel("Collision Dimensions")
          .StepRow(DimensionStep, "+X Dimension", "-X Dimension", "+Y Dimension", "-Y Dimension")
          .Add("TranslationOffset", &RectCollider::TranslationOffset)
          .Panel("Translation")
          .StepRow(OffsetStep, "+X Translation", "-X Translation", "+Y Translation", "-Y Translation")
          .Add("IsTrigger", &RectCollider::IsTrigger)
          .Panel("Is Done");
  return &table;
}

IComponent* RectCollider::Clone() {
  auto* copy = new RectCollider();
  // Only members in the table are copied. One added to the class without an entry would keep its
  // constructor value in clones.
  Fields()->Copy(*this, *copy);
  return copy;
}

}  // namespace Nimb
