#include "objects/Transform.h"

#include <imgui.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/JsonRead.h"
#include "gameplay/Camera.h"
#include "objects/ComponentRegistry.h"
#include "objects/GameObject.h"
#include "engine/JsonWriter.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(Transform, "Transform")

namespace {
constexpr float DegreesToRadians = 0.017453292f;
constexpr float TranslationStep = 50.0f;
constexpr float UiOffsetStep = 10.0f;
constexpr float ScaleStep = 50.0f;
constexpr float RotationStep = 10.0f;
}  // namespace

Transform::Transform() : IComponent("Transform"), CameraSystem(Engine::Instance().Get<Camera>()) {}

void Transform::Read(const rapidjson::Value& value) {
  if (ReadVec2Member(value, "Translation", Translation)) {
    StartTranslation = Translation;
    IsDirty = true;
  }
  if (ReadVec2Member(value, "UI_Offsets", UI_Offsets)) IsDirty = true;
  if (ReadVec2Member(value, "Scale", Scale)) IsDirty = true;
  if (ReadFloatMember(value, "Rotation", Rotation)) IsDirty = true;
}

IComponent* Transform::Clone() {
  auto* copy = new Transform();
  copy->Translation = Translation;
  copy->UI_Offsets = UI_Offsets;
  copy->StartTranslation = StartTranslation;
  copy->Scale = Scale;
  copy->Rotation = Rotation;
  copy->Matrix = Matrix;
  copy->CameraSystem = CameraSystem;
  copy->IsDirty = IsDirty;
  return copy;
}

void Transform::Write(JsonWriter& writer) {
  writer.WriteKey("Transform");
  writer.StartObject();
  const bool savedAtStart = Owner && (Owner->Name == "Player" || Owner->ArchetypeName == "MovingPlatform");
  if (savedAtStart) {
    writer.WriteVec2("Translation", StartTranslation.x, StartTranslation.y);
    writer.WriteVec2("Scale", std::fabs(Scale.x), Scale.y);
  } else {
    writer.WriteVec2("Translation", Translation.x, Translation.y);
    writer.WriteVec2("UI_Offsets", UI_Offsets.x, UI_Offsets.y);
    writer.WriteVec2("Scale", Scale.x, Scale.y);
  }
  writer.WriteFloat("Rotation", Rotation);
  writer.EndObject();
}

const Mat4& Transform::GetMatrix() {
  if (IsDirty) {
    const float radians = Rotation * DegreesToRadians;
    Matrix = Mat4::AffineRowVector(Scale, radians, Translation).Transposed();
    IsDirty = false;
  }
  return Matrix;
}

void Transform::NudgeTranslation(int axis, float sign) {
  if (Owner && Owner->Name == "UI_Object") {
    (axis == 0 ? UI_Offsets.x : UI_Offsets.y) += sign * UiOffsetStep;
  } else {
    (axis == 0 ? Translation.x : Translation.y) += sign * TranslationStep;
  }
  IsDirty = true;
}

void Transform::NudgeScale(int axis, float sign) {
  (axis == 0 ? Scale.x : Scale.y) += sign * ScaleStep;
  IsDirty = true;
}

void Transform::NudgeRotation(float sign) {
  Rotation += sign * RotationStep;
  IsDirty = true;
}

void Transform::Inspect() {
  // A two-column row of step buttons: the first column's pair, then the second column's.
  auto stepRow = [](const char* a1, const char* a2, const char* b1, const char* b2, auto&& onPress) {
    ImGui::Columns(2, nullptr, false);
    ImGui::SetColumnOffset(1, 150);
    if (ImGui::Button(a1)) onPress(0, +1.0f);
    if (a2 && ImGui::Button(a2)) onPress(0, -1.0f);
    ImGui::NextColumn();
    if (ImGui::Button(b1)) onPress(1, a2 ? +1.0f : -1.0f);
    if (b2 && ImGui::Button(b2)) onPress(1, -1.0f);
    ImGui::Columns(1);
  };

  ImGui::SetNextItemWidth(300);
  ImGui::InputFloat2("Translation", &Translation.x, "%.3f");
  stepRow("+X Translation", "-X Translation", "+Y Translation", "-Y Translation",
          [this](int axis, float sign) { NudgeTranslation(axis, sign); });

  ImGui::SetNextItemWidth(300);
  ImGui::InputFloat2("Scale", &Scale.x, "%.3f");
  stepRow("+X Scale", "-X Scale", "+Y Scale", "-Y Scale",
          [this](int axis, float sign) { NudgeScale(axis, sign); });

  ImGui::SetNextItemWidth(300);
  ImGui::InputFloat("Rotation", &Rotation, 0.0f, 0.0f, "%.3f");
  stepRow("+Degrees", nullptr, "-Degrees", nullptr, [this](int, float sign) { NudgeRotation(sign); });

  IsDirty = true;
}

}  // namespace Nimb
