#pragma once

#include "engine/Math.h"
#include "objects/IComponent.h"

namespace Nimb {

// Places an object in the world: translation, scale, rotation in degrees and, for screen-fixed
// objects, an offset from the camera. Caches the world matrix and rebuilds it only when dirty.
// Every writer of Translation, Scale or Rotation sets IsDirty afterwards.
class Transform : public IComponent {
 public:
  static constexpr ComponentType Kind = TransformKind;

  Transform();

  std::int32_t GetType() override { return Kind; }
  // No step: objects leave it out of theirs (a class below cannot give it one).
  void Update(float) final {}
  bool HasStep() const final { return false; }
  // Applies "Translation" (also StartTranslation), "UI_Offsets", "Scale" and "Rotation".
  void Read(const rapidjson::Value& value) override;
  IComponent* Clone() override;
  // The file keys, in writing order; the player and moving platforms are saved at their start
  // position and never mirrored. The editor panel edits Translation, Scale and Rotation, with
  // the Nudge steps, and marks the transform dirty.
  const FieldTable* Fields() override;

  // The world matrix in column-vector form, rebuilt first when dirty.
  const Mat4& GetMatrix();

  // Whether Write saves the start of play (the player and moving platforms) instead of now.
  bool SavedAtStart() const;

  // Editor steps: the translation buttons move 50 world units, or the UI offsets 10 on an
  // object named "UI_Object"; the scale buttons 50; the rotation buttons 10 degrees.
  void NudgeTranslation(int axis, float sign);
  void NudgeScale(int axis, float sign);
  void NudgeRotation(float sign);

  Vec2 Translation{0.0f, 0.0f};       // world units, y up
  Vec2 UI_Offsets{0.0f, 0.0f};        // screen-fixed objects: offset from the camera position
  Vec2 StartTranslation{0.0f, 0.0f};  // the translation last read from a file
  Vec2 Scale{1.0f, 1.0f};             // world units; negative x mirrors the picture
  float Rotation = 0.0f;              // degrees, counter-clockwise
  Mat4 Matrix = Mat4::Identity();     // cached world matrix (column-vector form)
  bool IsDirty = true;
  // Set by the camera's Pin in every step for an object that hangs on the view (HUD, menu pages,
  // fade picture, credits): it is drawn and clicked on the screen's scale, whatever the free
  // camera's zoom. Play state: never read or written with the fields.
  bool PinnedToView = false;
};

}  // namespace Nimb
