#pragma once

#include "objects/IComponent.h"

namespace Nimb {

// Counts a duration down by dt each step and raises IsFinished once it has run out; the count
// goes on below 0. Not in the component registry: the factory makes it for "Timer" (duration 1)
// and the win sequence gives the win block one of 7.
class Timer : public IComponent {
 public:
  static constexpr ComponentType Kind = TimerKind;
  // The duration of a timer read from a file before its "duration" applies.
  static constexpr float FactoryDuration = 1.0f;

  explicit Timer(float duration) : TimeLeft(duration), Duration(duration) {}

  std::int32_t GetType() override { return Kind; }
  void Update(float dt) override;
  // "duration" sets both TimeLeft and Duration.
  void Read(const rapidjson::Value& value) override;
  // Read from "duration"; never saved, no panel.
  const FieldTable* Fields() override;
  // A fresh count of the same Duration, finished when this one is.
  IComponent* Clone() override;
  bool CanAttach(GameObject&) override { return false; }

  float TimeLeft;  // seconds of dt
  float Duration;  // seconds of dt
  bool IsFinished = false;
};

}  // namespace Nimb
