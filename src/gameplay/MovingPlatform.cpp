/*
 * Moves a platform by steering its Physics from point to point, alternating between two states.
 * OnUpdate adds up the distance covered and, once the leg's length is reached, requests LegChange.
 * OnInit, on entering that state, picks the next pair of points, writes the new velocity and
 * requests Travel again. Both work on FromIndex, ToIndex and LegDistance, while the movement
 * itself is left to Physics.
 */
#include "gameplay/MovingPlatform.h"

#include <cmath>

#include "engine/DataReport.h"
#include "gameplay/Physics.h"
#include "objects/ComponentRegistry.h"
#include "objects/FieldTable.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(MovingPlatform, "MovingPlatform")

namespace {
constexpr std::int32_t Travel = 0;
constexpr std::int32_t LegChange = 1;
constexpr float SpeedStep = 5.0f;  // editor step

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

void MovingPlatform::OnInit() {
  if (CurrState != LegChange) return;
  const auto count = static_cast<std::int32_t>(Points.size());
  // Requested before the count is checked, so that a path with fewer than two points also leaves
  // the leg change.
  NextState = Travel;
  if (count < 2) return;
  LegDistance = 0.0f;
  FromIndex = ToIndex;
  ToIndex += Reversed ? -1 : 1;
  // With three points and no DirectRestart, ToIndex runs 1, 2, then 3 is outside and becomes 1
  // with Reversed set, then 0, then -1 becomes 1 again. With DirectRestart the 3 becomes 0
  // instead.
  if (ToIndex < 0 || ToIndex >= count) {
    if (DirectRestart) {
      ToIndex = 0;
    } else if (Reversed) {
      Reversed = false;
      ToIndex = 1;
    } else {
      Reversed = true;
      ToIndex = count - 2;
    }
  }
  // The editor may have shortened the path under a leg in progress.
  if (FromIndex < 0 || FromIndex >= count) FromIndex = 0;

  auto* physics = Owner ? Owner->GetComponentAs<Physics>() : nullptr;
  if (!physics) return;
  const Vec2 leg = Points[ToIndex] - Points[FromIndex];
  const float length = Length(leg);
  // Scales the leg to the length MoveSpeed: a leg of (30, 40) at speed 10 gives (6, 8). Two equal
  // points stop the platform instead of dividing by zero.
  physics->Velocity = length > 0.0f ? leg * (MoveSpeed / length) : Vec2{0.0f, 0.0f};
}

void MovingPlatform::OnUpdate(float) {
  const auto count = static_cast<std::int32_t>(Points.size());
  if (count < 2 || !Owner) return;
  const auto* transform = Owner->GetComponentAs<Transform>();
  const auto* physics = Owner->GetComponentAs<Physics>();
  if (!transform || !physics) {
    if (!reportedMissing)
      DataError("object '" + Owner->Name +
                "': a moving platform needs \"Transform\" and \"Physics\"; it stays where it is");
    reportedMissing = true;
    return;
  }
  // Measures the latest Physics step from PrevTranslation, so the sum follows the real movement
  // and not MoveSpeed.
  LegDistance += Length(transform->Translation - physics->PrevTranslation);
  // Only a travelling platform asks for the next leg: asked during the leg change itself (a leg
  // shorter than one step, or of zero length), the request would equal the current state and the
  // platform would never change legs again.
  if (CurrState != Travel) return;
  // The list can shrink between steps; an index outside it asks for a new leg at once, and the
  // short-circuit keeps Points from being read there.
  const bool legKnown = FromIndex >= 0 && FromIndex < count && ToIndex >= 0 && ToIndex < count;
  if (!legKnown || LegDistance >= Length(Points[ToIndex] - Points[FromIndex])) NextState = LegChange;
}

const FieldTable* MovingPlatform::Fields() {
  static const FieldTable table = FieldsOf<MovingPlatform>("MovingPlatform")
                                      .Add("MoveSpeed", &MovingPlatform::MoveSpeed)
                                      .Panel("MoveSpeed")
                                      .Steps(SpeedStep, "+Move Speed", "-MoveSpeed")
                                      .Add("Points", &MovingPlatform::Points)
                                      .Panel("Point List")
                                      .ListButtons("Add Point", "Remove Last Point")
                                      .Add("DirectRestart", &MovingPlatform::DirectRestart)
                                      .Panel("DirectRestart")
                                      .Add("FromIndex", &MovingPlatform::FromIndex)
                                      .NotInFiles()
                                      .Add("ToIndex", &MovingPlatform::ToIndex)
                                      .NotInFiles()
                                      .Add("Reversed", &MovingPlatform::Reversed)
                                      .NotInFiles()
                                      .Add("LegDistance", &MovingPlatform::LegDistance)
                                      .NotInFiles()
                                      .ReadOrder({"Points", "MoveSpeed", "DirectRestart"})
                                      .PanelOrder({"MoveSpeed", "DirectRestart", "Points"});
  return &table;
}

// The table carries the settings and the progress along the path. CurrState is not in it, so the
// copy starts in the state its constructor gives it.
IComponent* MovingPlatform::Clone() {
  auto* copy = new MovingPlatform();
  Fields()->Copy(*this, *copy);
  return copy;
}

}  // namespace Nimb
