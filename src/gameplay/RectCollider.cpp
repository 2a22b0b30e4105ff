#include "gameplay/RectCollider.h"

#include <imgui.h>

#include "engine/JsonRead.h"
#include "objects/ComponentRegistry.h"
#include "engine/JsonWriter.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(RectCollider, "RectCollider")

namespace {
constexpr float DimensionStep = 50.0f;
constexpr float OffsetStep = 5.0f;
constexpr float InspectorItemWidth = 300.0f;
constexpr float InspectorColumnWidth = 150.0f;

// "+X" and "-X" buttons in the first column, "+Y" and "-Y" in the second.
void StepRow(const char* const labels[4], Vec2& field, float step) {
  ImGui::Columns(2, nullptr, false);
  ImGui::SetColumnOffset(1, InspectorColumnWidth);
  if (ImGui::Button(labels[0])) field.x += step;
  if (ImGui::Button(labels[1])) field.x -= step;
  ImGui::NextColumn();
  if (ImGui::Button(labels[2])) field.y += step;
  if (ImGui::Button(labels[3])) field.y -= step;
  ImGui::Columns(1);
}
}  // namespace

void RectCollider::Read(const rapidjson::Value& value) {
  ReadIntMember(value, "CollisionType", CollisionType);
  ReadVec2Member(value, "Dimensions", Dimensions);
  ReadVec2Member(value, "TranslationOffset", TranslationOffset);
  ReadBoolMember(value, "IsTrigger", IsTrigger);
}

IComponent* RectCollider::Clone() {
  auto* copy = new RectCollider();
  copy->IsTrigger = IsTrigger;
  copy->Dimensions = Dimensions;
  copy->TranslationOffset = TranslationOffset;
  copy->CollisionType = CollisionType;
  return copy;
}

void RectCollider::Write(JsonWriter& writer) {
  writer.WriteKey("RectCollider");
  writer.StartObject();
  writer.WriteInt("CollisionType", CollisionType);
  writer.WriteVec2("Dimensions", Dimensions.x, Dimensions.y);
  writer.WriteVec2("TranslationOffset", TranslationOffset.x, TranslationOffset.y);
  writer.WriteBool("IsTrigger", IsTrigger);
  writer.EndObject();
}

void RectCollider::Inspect() {
  static const char* const dimensionLabels[4] = {"+X Dimension", "-X Dimension", "+Y Dimension",
                                                 "-Y Dimension"};
  static const char* const offsetLabels[4] = {"+X Translation", "-X Translation", "+Y Translation",
                                              "-Y Translation"};
  ImGui::SetNextItemWidth(InspectorItemWidth);
  ImGui::InputFloat2("Collision Dimensions", &Dimensions.x, "%.3f");
  StepRow(dimensionLabels, Dimensions, DimensionStep);
  ImGui::SetNextItemWidth(InspectorItemWidth);
  ImGui::InputFloat2("Translation", &TranslationOffset.x, "%.3f");
  StepRow(offsetLabels, TranslationOffset, OffsetStep);
  ImGui::Checkbox("Is Done", &IsTrigger);
}

}  // namespace Nimb
