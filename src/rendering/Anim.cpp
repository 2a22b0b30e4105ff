/*
 * Advances an object's frame animation in fixed steps and writes the resulting frame to the Sprite
 * on the same object. StartAnimation sets up a range on the Anim and shows its first frame at
 * once; each Update then counts the delay down and moves on by at most one frame, wrapping or
 * stopping at the end of the range. The field table drives cloning as well as the editor panel,
 * and StartFrame is not in it.
 */
#include "rendering/Anim.h"

#include <algorithm>
#include <cstdint>

#include "objects/ComponentRegistry.h"
#include "objects/FieldTable.h"
#include "objects/GameObject.h"
#include "rendering/Sprite.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(Anim, "Anim")

namespace {
constexpr float DelayStep = 0.05f;
constexpr float DurationStep = 0.01f;
}  // namespace

void Anim::Update(float) {
  // Cleared before the running check, so the flag drops on the next update even when the animation
  // has just stopped.
  IsDone = false;
  if (!IsRunning) return;
  FrameDelay -= StepSeconds;
  if (FrameDelay > 0.0f) return;
  // 64-bit arithmetic: frame numbers read from a file may sit at the ends of the 32-bit range.
  const std::int64_t next = static_cast<std::int64_t>(FrameIndex) + 1;
  // One past the last frame: start 4 and count 3 give end 7, so leaving frame 6 either wraps to 4
  // or stops at 6.
  const std::int64_t end = static_cast<std::int64_t>(StartFrame) + FrameCount;
  FrameIndex = static_cast<std::int32_t>(std::clamp<std::int64_t>(next, INT32_MIN, INT32_MAX));
  if (next >= end) {
    if (IsLooping) {
      FrameIndex = StartFrame;
    } else {
      IsRunning = false;
      FrameIndex = static_cast<std::int32_t>(std::clamp<std::int64_t>(end - 1, INT32_MIN, INT32_MAX));
    }
    IsDone = true;
    if (!IsRunning) {
      FrameDelay = 0.0f;
      return;  // the sprite keeps the frame it shows
    }
  }
  if (FrameIndex >= 0 && Owner)
    if (auto* sprite = Owner->GetComponentAs<Sprite>())
      sprite->FrameIndex = static_cast<std::uint32_t>(FrameIndex);
  // Added, not assigned, so the overshoot carries over and the average rate holds: a delay of 0.04
  // s falls to about -0.01 after three steps, and the next frame then waits 0.03 s.
  FrameDelay += FrameDuration;
}

bool StartAnimation(GameObject& object, std::int32_t first, std::int32_t count, bool looping,
                    float frameTime) {
  auto* anim = object.GetComponentAs<Anim>();
  if (!anim) return false;
  anim->FrameIndex = first;
  anim->StartFrame = first;
  anim->FrameCount = count;
  anim->FrameDelay = frameTime;
  anim->FrameDuration = frameTime;
  anim->IsLooping = looping;
  anim->IsDone = false;
  anim->IsRunning = true;
  // Update writes the sprite only when the delay runs out, so the first frame has to be set here.
  if (auto* sprite = object.GetComponentAs<Sprite>()) sprite->FrameIndex = static_cast<std::uint32_t>(first);
  return true;
}

const FieldTable* Anim::Fields() {
  static const FieldTable table = FieldsOf<Anim>("Animation")
                                      .Add("FrameIndex", &Anim::FrameIndex)
                                      .Panel("Frame Index")
                                      .Add("FrameCount", &Anim::FrameCount)
                                      .Panel("Frame Count")
                                      .Add("FrameDelay", &Anim::FrameDelay)
                                      .Panel("Frame Delay")
                                      .StepRow(DelayStep, "+Delay", "-Delay")
                                      .Add("FrameDuration", &Anim::FrameDuration)
                                      .Panel("Frame Duration")
                                      .StepRow(DurationStep, "+Duration", "-Duration")
                                      .Add("IsRunning", &Anim::IsRunning)
                                      .Panel("Is Running")
                                      .Add("IsLooping", &Anim::IsLooping)
                                      .Panel("Is Looping")
                                      .Add("IsDone", &Anim::IsDone)
                                      .NotInFiles()
                                      .Panel("Is Done");
  return &table;
}

IComponent* Anim::Clone() {
  auto* copy = new Anim();
  Fields()->Copy(*this, *copy);
  // A negative frame or count is not copied: the copy keeps 0.
  copy->FrameIndex = std::max(FrameIndex, 0);
  copy->FrameCount = std::max(FrameCount, 0);
  return copy;
}

}  // namespace Nimb
