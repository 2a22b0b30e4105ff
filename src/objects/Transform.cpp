/*
 * Keeps an object's placement and derives its world matrix on demand. Reading, the editor panel
 * and the Nudge steps change the fields and set IsDirty, and GetMatrix rebuilds the matrix at the
 * next request. One field table drives reading, saving, copying and the panel, with special saving
 * rules for objects stored at their start.
 */
#include "objects/Transform.h"

#include <cmath>

#include "objects/ComponentRegistry.h"
#include "objects/FieldTable.h"
#include "objects/GameNames.h"
#include "objects/GameObject.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(Transform, "Transform")

namespace {
constexpr float DegreesToRadians = 0.017453292f;
constexpr float TranslationStep = 50.0f;
constexpr float UiOffsetStep = 10.0f;
constexpr float ScaleStep = 50.0f;
constexpr float RotationStep = 10.0f;
}  // namespace

Transform::Transform() : IComponent("Transform") {}

// The table is built once and shared by all transforms, so its callbacks take the transform as an
// argument. For an object saved at its start, a Scale of (-50, 80) is written as (50, 80), and
// UI_Offsets is left out.
const FieldTable* Transform::Fields() {
  static const FieldTable table =
      FieldsOf<Transform>("Transform")
          .Add("Translation", &Transform::Translation)
          .SavedAs([](const Transform& t) { return t.SavedAtStart() ? t.StartTranslation : t.Translation; })
          .Panel("Translation")
          .StepRow(TranslationStep, "+X Translation", "-X Translation", "+Y Translation", "-Y Translation")
          .OnStep([](Transform& t, int axis, float sign) { t.NudgeTranslation(axis, sign); })
          .Add("UI_Offsets", &Transform::UI_Offsets)
          .WrittenIf([](const Transform& t) { return !t.SavedAtStart(); })
          .Add("Scale", &Transform::Scale)
          .SavedAs([](const Transform& t) {
            return t.SavedAtStart() ? Vec2(std::fabs(t.Scale.x), t.Scale.y) : t.Scale;
          })
          .Panel("Scale")
          .StepRow(ScaleStep, "+X Scale", "-X Scale", "+Y Scale", "-Y Scale")
          .OnStep([](Transform& t, int axis, float sign) { t.NudgeScale(axis, sign); })
          .Add("Rotation", &Transform::Rotation)
          .Panel("Rotation")
          .StepRow(RotationStep, "+Degrees", "-Degrees")
          .OnStep([](Transform& t, int, float sign) { t.NudgeRotation(sign); })
          .Add("StartTranslation", &Transform::StartTranslation)
          .NotInFiles()
          .AfterPanel([](Transform& t) { t.IsDirty = true; });  // whether or not anything changed
  return &table;
}

void Transform::Read(const rapidjson::Value& value) {
  const FieldsRead read = Fields()->Read(*this, value);
  // Without the key the earlier start position stands, even if other fields were read.
  if (read.Has("Translation")) StartTranslation = Translation;
  if (read.Any()) IsDirty = true;
}

IComponent* Transform::Clone() {
  auto* copy = new Transform();
  Fields()->Copy(*this, *copy);
  // The matrix and its flag are not in the table and are copied as a pair: a clean flag beside a
  // default matrix would keep the copy at the identity.
  copy->Matrix = Matrix;
  copy->IsDirty = IsDirty;
  return copy;
}

bool Transform::SavedAtStart() const {
  // An unattached transform, such as a fresh clone, has no owner and is saved as it is now.
  return Owner && (Owner->Name == Names::Player || Owner->ArchetypeName == Names::MovingPlatformArchetype);
}

const Mat4& Transform::GetMatrix() {
  if (IsDirty) {
    const float radians = Rotation * DegreesToRadians;
    // The matrix is composed for row vectors, so it is transposed into the column-vector form that
    // callers get.
    Matrix = Mat4::AffineRowVector(Scale, radians, Translation).Transposed();
    IsDirty = false;
  }
  return Matrix;
}

// Axis 0 is x and any other value is y; the sign gives the direction, so axis 1 with -1 lowers y
// by one step.
void Transform::NudgeTranslation(int axis, float sign) {
  if (Owner && Owner->Name == Names::UiObject) {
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
  // The angle is not wrapped: a step up from 350 gives 360, not 0.
  Rotation += sign * RotationStep;
  IsDirty = true;
}

}  // namespace Nimb
