#include "gameplay/MovingPlatform.h"

#include <cmath>

#include <imgui.h>
#include <rapidjson/document.h>

#include "engine/DataReport.h"
#include "engine/JsonRead.h"
#include "gameplay/Physics.h"
#include "objects/ComponentRegistry.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "engine/JsonWriter.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(MovingPlatform, "MovingPlatform")

namespace {
constexpr std::int32_t Travel = 0;
constexpr std::int32_t LegChange = 1;
constexpr float SpeedStep = 5.0f;
constexpr float InspectorItemWidth = 300.0f;

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

void MovingPlatform::OnInit() {
  if (CurrState != LegChange) return;
  const auto count = static_cast<std::int32_t>(Points.size());
  NextState = Travel;
  if (count < 2) return;
  LegDistance = 0.0f;
  FromIndex = ToIndex;
  ToIndex += Reversed ? -1 : 1;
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
  physics->Velocity = length > 0.0f ? leg * (MoveSpeed / length) : Vec2{0.0f, 0.0f};
}

void MovingPlatform::OnUpdate(float) {
  const auto count = static_cast<std::int32_t>(Points.size());
  if (count < 2 || !Owner) return;
  const auto* transform = Owner->GetComponentAs<Transform>();
  const auto* physics = Owner->GetComponentAs<Physics>();
  if (!transform || !physics) {
    if (!reportedMissing) DataError("object '" + Owner->Name + "': a moving platform needs \"Transform\" and \"Physics\"; it stays where it is");
    reportedMissing = true;
    return;
  }
  LegDistance += Length(transform->Translation - physics->PrevTranslation);
  const bool legKnown = FromIndex >= 0 && FromIndex < count && ToIndex >= 0 && ToIndex < count;
  if (!legKnown || LegDistance >= Length(Points[ToIndex] - Points[FromIndex])) NextState = LegChange;
}

void MovingPlatform::Read(const rapidjson::Value& value) {
  if (!value.IsObject()) return;
  const auto points = value.FindMember("Points");
  if (points != value.MemberEnd()) {
    if (!points->value.IsArray()) {
      DataError("\"Points\" is not an array of [x, y] points; not read");
    } else {
      Points.clear();
      for (const auto& element : points->value.GetArray()) {
        if (element.IsArray() && element.Size() >= 2 && element[0].IsNumber() && element[1].IsNumber())
          Points.push_back({element[0].GetFloat(), element[1].GetFloat()});
        else
          DataError("\"Points\" holds an element that is not an [x, y] point; skipped");
      }
    }
  }
  ReadFloatMember(value, "MoveSpeed", MoveSpeed);
  ReadBoolMember(value, "DirectRestart", DirectRestart);
}

IComponent* MovingPlatform::Clone() {
  auto* copy = new MovingPlatform();
  copy->MoveSpeed = MoveSpeed;
  copy->Points = Points;
  copy->FromIndex = FromIndex;
  copy->ToIndex = ToIndex;
  copy->DirectRestart = DirectRestart;
  copy->Reversed = Reversed;
  copy->LegDistance = LegDistance;
  return copy;
}

void MovingPlatform::Write(JsonWriter& writer) {
  writer.WriteKey("MovingPlatform");
  writer.StartObject();
  writer.WriteFloat("MoveSpeed", MoveSpeed);
  writer.WriteKey("Points");
  writer.StartArray();
  for (const Vec2& point : Points) {
    writer.StartArray();
    writer.WriteFloatValue(point.x);
    writer.WriteFloatValue(point.y);
    writer.EndArray();
  }
  writer.EndArray();
  writer.WriteBool("DirectRestart", DirectRestart);
  writer.EndObject();
}

void MovingPlatform::Inspect() {
  ImGui::SetNextItemWidth(InspectorItemWidth);
  ImGui::InputFloat("MoveSpeed", &MoveSpeed, 0.0f, 0.0f, "%.3f");
  if (ImGui::Button("+Move Speed")) MoveSpeed += SpeedStep;
  if (ImGui::Button("-MoveSpeed")) MoveSpeed -= SpeedStep;
  ImGui::Checkbox("DirectRestart", &DirectRestart);
  ImGui::Text("Point List");
  for (std::size_t i = 0; i < Points.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    ImGui::SetNextItemWidth(InspectorItemWidth);
    ImGui::InputFloat2(" ", &Points[i].x, "%.3f");
    ImGui::PopID();
  }
  if (ImGui::Button("Add Point")) AddPoint();
  if (ImGui::Button("Remove Last Point")) RemoveLastPoint();
}

}  // namespace Nimb
