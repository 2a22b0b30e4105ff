/*
 * Counts down in Update, and restarts the count when a read supplies a duration.
 */
#include "objects/Timer.h"

#include "objects/FieldTable.h"

namespace Nimb {

void Timer::Update(float dt) {
  TimeLeft -= dt;
  if (TimeLeft <= 0.0f) IsFinished = true;
}

const FieldTable* Timer::Fields() {
  static const FieldTable table = FieldsOf<Timer>("Timer")
                                      .Add("duration", &Timer::Duration)
                                      .Add("IsFinished", &Timer::IsFinished)
                                      .NotInFiles()
                                      .NotSaved();
  return &table;
}

void Timer::Read(const rapidjson::Value& value) {
  if (Fields()->Read(*this, value).Has("duration")) TimeLeft = Duration;
}

IComponent* Timer::Clone() {
  auto* copy = new Timer(Duration);
  // TimeLeft is not in the table, so the copy keeps the full count its constructor set: with
  // Duration 7 and TimeLeft 2, it starts at 7.
  Fields()->Copy(*this, *copy);
  return copy;
}

}  // namespace Nimb
