#pragma once

#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "objects/Behavior.h"

namespace Nimb {

class Camera;
class ButtonActions;
class MenuFocus;
class Mouse;
class SoundSystem;

// A menu button: shows its idle, hover or pressed picture as the pointer moves over it and the
// left mouse button goes down, plays a hover and a press sound, and runs its named action when the
// left button is released over it after a press. The keyboard's focus (MenuFocus) shows the hover
// picture too, and Enter on the focused button runs its action. Its object carries a Transform, a
// RectCollider (the hit box) and a Sprite. Read from the JSON member "Button".
class Button : public Behavior {
 public:
  static constexpr std::int32_t BehaviorKind = ButtonBehavior;

  Button();

  std::int32_t GetBehaviorType() override { return BehaviorKind; }
  // Read and written in the order "Action", "IdelSprite", "HoverSprite", "ClickedSprite".
  const FieldTable* Fields() override;
  // The same action and pictures; everything else as constructed.
  IComponent* Clone() override;
  // Always written with its object.
  bool CanAttach(GameObject&) override { return false; }

  // Resolves the sound system, the mouse (unless given), the camera, the action table and the focus.
  void OnInit() override;
  // The hover and click rules, once per step.
  void OnUpdate(float dt) override;
  // Another set of pictures (a toggle showing its state); the one shown now is swapped for its
  // counterpart at once.
  void SetFaces(const std::string& idle, const std::string& hover, const std::string& pressed);

  Mouse* MouseInput = nullptr;  // not owned; resolved in OnInit unless set before
  std::string Action;           // the action table's name of what a click does
  std::string HoverSprite;      // sprite source while the pointer is over the button
  std::string ClickedSprite;    // sprite source while the button is held down over it
  std::string IdelSprite;       // sprite source otherwise
  Vec2 HitExtent{0.0f, 0.0f};   // half width and half height of the hit box, world units
  Vec2 HitCenter{0.0f, 0.0f};   // centre of the hit box, world units
  bool IsPressed = false;
  bool PressSoundPlayed = false;
  bool HoverSoundPlayed = false;
  // Set by the flow while a menu page lies over the button: it shows its idle picture, forgets a
  // press and neither hovers, sounds nor acts (nor takes the keyboard's focus).
  bool Covered = false;
  SoundSystem* Sound = nullptr;  // not owned; resolved in OnInit

 private:
  Camera* camera = nullptr;          // not owned; resolved in OnInit
  ButtonActions* actions = nullptr;  // not owned; resolved in OnInit
  MenuFocus* focus = nullptr;        // not owned; resolved in OnInit
};

}  // namespace Nimb
