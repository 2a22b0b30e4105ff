#include "rendering/Anim.h"

#include <algorithm>
#include <cstdint>

#include <imgui.h>
#include <rapidjson/document.h>

#include "engine/DataReport.h"
#include "engine/JsonRead.h"
#include "objects/ComponentRegistry.h"
#include "objects/GameObject.h"
#include "rendering/Sprite.h"
#include "engine/JsonWriter.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(Anim, "Anim")

namespace {
constexpr float DelayStep = 0.05f;
constexpr float DurationStep = 0.01f;
constexpr float InspectorItemWidth = 300.0f;
constexpr float InspectorColumnWidth = 150.0f;

// Any value but true reads as false; a value that is not a boolean at all is also reported.
void ReadFlag(const rapidjson::Value& object, const char* key, bool& target) {
  if (!object.IsObject()) return;
  const auto member = object.FindMember(key);
  if (member == object.MemberEnd()) return;
  if (!member->value.IsBool()) DataError(std::string("\"") + key + "\" is not true or false; read as false");
  target = member->value.IsTrue();
}

// A two-column row: one button in each column.
void StepButtons(const char* plus, const char* minus, float& field, float step) {
  ImGui::Columns(2, nullptr, false);
  ImGui::SetColumnWidth(0, InspectorColumnWidth);
  ImGui::SetColumnWidth(1, InspectorColumnWidth);
  if (ImGui::Button(plus)) field += step;
  ImGui::NextColumn();
  if (ImGui::Button(minus)) field -= step;
  ImGui::Columns(1);
}
}  // namespace

void Anim::Update(float) {
  IsDone = false;
  if (!IsRunning) return;
  FrameDelay -= StepSeconds;
  if (FrameDelay > 0.0f) return;
  // 64-bit arithmetic: frame numbers read from a file may sit at the ends of the 32-bit range.
  const std::int64_t next = static_cast<std::int64_t>(FrameIndex) + 1;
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
  FrameDelay += FrameDuration;
}

void Anim::Read(const rapidjson::Value& value) {
  ReadIntMember(value, "FrameIndex", FrameIndex);
  ReadIntMember(value, "FrameCount", FrameCount);
  ReadFloatMember(value, "FrameDelay", FrameDelay);
  ReadFloatMember(value, "FrameDuration", FrameDuration);
  ReadFlag(value, "IsRunning", IsRunning);
  ReadFlag(value, "IsLooping", IsLooping);
}

IComponent* Anim::Clone() {
  auto* copy = new Anim();
  if (FrameIndex >= 0) copy->FrameIndex = FrameIndex;
  if (FrameCount >= 0) copy->FrameCount = FrameCount;
  copy->FrameDelay = FrameDelay;
  copy->FrameDuration = FrameDuration;
  copy->IsRunning = IsRunning;
  copy->IsLooping = IsLooping;
  copy->IsDone = IsDone;
  return copy;
}

void Anim::Write(JsonWriter& writer) {
  writer.WriteKey("Animation");
  writer.StartObject();
  writer.WriteInt("FrameIndex", FrameIndex);
  writer.WriteInt("FrameCount", FrameCount);
  writer.WriteFloat("FrameDelay", FrameDelay);
  writer.WriteFloat("FrameDuration", FrameDuration);
  writer.WriteBool("IsRunning", IsRunning);
  writer.WriteBool("IsLooping", IsLooping);
  writer.EndObject();
}

bool Anim::CanAttach(GameObject& archetype) {
  IComponent* supplied = archetype.GetComponent(Kind);
  return !supplied || supplied == this;
}

void Anim::Inspect() {
  ImGui::SetNextItemWidth(InspectorItemWidth);
  ImGui::InputInt("Frame Index", &FrameIndex, 1, 100);
  ImGui::SetNextItemWidth(InspectorItemWidth);
  ImGui::InputInt("Frame Count", &FrameCount, 1, 100);
  ImGui::SetNextItemWidth(InspectorItemWidth);
  ImGui::InputFloat("Frame Delay", &FrameDelay, 0.0f, 0.0f, "%.3f");
  StepButtons("+Delay", "-Delay", FrameDelay, DelayStep);
  ImGui::SetNextItemWidth(InspectorItemWidth);
  ImGui::InputFloat("Frame Duration", &FrameDuration, 0.0f, 0.0f, "%.3f");
  StepButtons("+Duration", "-Duration", FrameDuration, DurationStep);
  ImGui::Checkbox("Is Running", &IsRunning);
  ImGui::Checkbox("Is Looping", &IsLooping);
  ImGui::Checkbox("Is Done", &IsDone);
}

}  // namespace Nimb
