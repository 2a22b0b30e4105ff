#include "objects/Timer.h"

#include "engine/JsonRead.h"

namespace Nimb {

void Timer::Update(float dt) {
  TimeLeft -= dt;
  if (TimeLeft <= 0.0f) IsFinished = true;
}

void Timer::Read(const rapidjson::Value& value) {
  if (ReadFloatMember(value, "duration", Duration)) TimeLeft = Duration;
}

IComponent* Timer::Clone() {
  auto* copy = new Timer(Duration);
  copy->IsFinished = IsFinished;
  return copy;
}

}  // namespace Nimb
