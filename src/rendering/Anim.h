#pragma once

#include <cstdint>

#include "objects/IComponent.h"

namespace Nimb {

// Steps the object's sprite through a range of frames at a fixed rate, once or in a loop. Code
// that starts an animation sets FrameIndex and StartFrame to the first frame, FrameCount,
// FrameDelay, FrameDuration, IsLooping, IsDone false and IsRunning true, and the sprite's
// FrameIndex to the first frame.
class Anim : public IComponent {
 public:
  static constexpr ComponentType Kind = AnimKind;

  // Each step counts as 1/60 s whatever dt says (bits 0x3C888889).
  static constexpr float StepSeconds = 1.0f / 60.0f;

  Anim() : IComponent("Animation") {}

  std::int32_t GetType() override { return Kind; }
  // One step: counts FrameDelay down and moves to the next frame of the range when it runs out.
  void Update(float dt) override;
  // Copies the state (a negative FrameIndex or FrameCount becomes 0); StartFrame 0.
  IComponent* Clone() override;
  // The common rule: left out of a saved object only when the archetype supplies this very one.
  // (Leaving it out also when the archetype has none lost the animation an entity added to an
  // archetype's object at every save.)
  // "FrameIndex" (also negative), "FrameCount", "FrameDelay", "FrameDuration", "IsRunning",
  // "IsLooping", read and written in that order; the two flags are true only for the JSON value
  // true. The editor panel also shows IsDone.
  const FieldTable* Fields() override;

  std::int32_t FrameIndex = 0;  // current frame
  std::int32_t FrameCount = 0;  // frames in the running range
  float FrameDelay = 0.0f;      // seconds left before the next frame
  float FrameDuration = 0.0f;   // seconds each frame is shown
  bool IsRunning = false;
  bool IsLooping = false;
  bool IsDone = false;          // true only for the step in which the range ended
  std::int32_t StartFrame = 0;  // first frame of the running range; not stored in files
};

// Starts the frames first .. first + count - 1 on the object's Anim, frameTime seconds each, once
// or looping, and shows the first one on its Sprite. False, and nothing changes, without an Anim.
bool StartAnimation(GameObject& object, std::int32_t first, std::int32_t count, bool looping,
                    float frameTime);

}  // namespace Nimb
