/*
 * Turns the pointer's place, the left mouse button and the keyboard focus into a button's picture,
 * sounds and action. OnInit fetches the shared systems; OnUpdate then works in a fixed order: a
 * covered button resets and stops, the hit box is tested, the focus is asked, and only a button
 * under the pointer goes on to the mouse press. The release latch lives on the mouse and is
 * shared, while the press and sound flags belong to each button.
 */
#include "ui/Button.h"

#include "audio/SoundSystem.h"
#include "engine/Engine.h"
#include "engine/Mouse.h"
#include "rendering/Camera.h"
#include "gameplay/RectCollider.h"
#include "objects/ComponentRegistry.h"
#include "objects/FieldTable.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Sprite.h"
#include "objects/GameNames.h"
#include "ui/ButtonActions.h"
#include "ui/MenuFocus.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(Button, "Button")

namespace {

constexpr int LeftMouseButton = 0;

// Interface objects are fixed to the screen: their archetype names say so.
bool IsScreenFixed(const GameObject& object) { return object.ArchetypeName.find("UI") != std::string::npos; }

}  // namespace

Button::Button() {
  CurrState = -1;
  NextState = 1;  // so that the first update runs OnInit
}

const FieldTable* Button::Fields() {
  static const FieldTable table = FieldsOf<Button>("Button")
                                      .Add("Action", &Button::Action)
                                      .Add("IdelSprite", &Button::IdelSprite)
                                      .Add("HoverSprite", &Button::HoverSprite)
                                      .Add("ClickedSprite", &Button::ClickedSprite);
  return &table;
}

IComponent* Button::Clone() {
  auto* copy = new Button();
  Fields()->Copy(*this, *copy);
  return copy;
}

void Button::OnInit() {
  Engine& engine = Engine::Instance();
  Sound = engine.Get<SoundSystem>();
  if (!MouseInput) MouseInput = engine.Get<Mouse>();
  camera = engine.Get<Camera>();
  actions = engine.Get<ButtonActions>();
  focus = engine.Get<MenuFocus>();
  HoverSoundPlayed = false;
}

void Button::SetFaces(const std::string& idle, const std::string& hover, const std::string& pressed) {
  // The picture shown is matched against the old names, so the fields may be replaced only
  // afterwards; a sprite showing none of the three stays as it is.
  if (auto* sprite = Owner ? Owner->GetComponentAs<Sprite>() : nullptr) {
    if (sprite->SpriteSource == IdelSprite)
      sprite->SetSpriteSource(idle);
    else if (sprite->SpriteSource == HoverSprite)
      sprite->SetSpriteSource(hover);
    else if (sprite->SpriteSource == ClickedSprite)
      sprite->SetSpriteSource(pressed);
  }
  IdelSprite = idle;
  HoverSprite = hover;
  ClickedSprite = pressed;
}

void Button::OnUpdate(float) {
  if (!Owner || !MouseInput) return;
  auto* collider = Owner->GetComponentAs<RectCollider>();
  auto* transform = Owner->GetComponentAs<Transform>();
  auto* sprite = Owner->GetComponentAs<Sprite>();
  // Every button in the data has all three; without them there is nothing to hit or show.
  if (!collider || !transform) return;
  if (Covered) {
    if (sprite) sprite->SetSpriteSource(IdelSprite);
    IsPressed = false;
    PressSoundPlayed = false;
    HoverSoundPlayed = false;
    return;
  }

  const Vec2 view = camera ? camera->Position : Vec2(0.0f, 0.0f);
  HitExtent = collider->Dimensions;
  // The pointer below has the view added too, so for a screen-fixed button the camera's position
  // cancels out of the test.
  HitCenter = IsScreenFixed(*Owner) ? view + transform->UI_Offsets : collider->Centre(transform->Translation);
  // A button that hangs on the view is drawn on the screen's scale, whatever the zoom.
  const Mouse::IntPoint offset = Camera::IsPinned(*Owner) ? MouseInput->ScreenPosition : MouseInput->Position;
  const Vec2 pointer = Vec2(static_cast<float>(offset.x), static_cast<float>(offset.y)) + view;
  // The extents are half sizes and the edges count as hits: a centre x of 100 with an extent of 20
  // takes pointers from 80 to 120.
  const bool over = HitCenter.x - HitExtent.x <= pointer.x && pointer.x <= HitCenter.x + HitExtent.x &&
                    HitCenter.y - HitExtent.y <= pointer.y && pointer.y <= HitCenter.y + HitExtent.y;
  // Asked even when the pointer is elsewhere, because the visit also enters this button in the
  // list the focus moves through in the next step.
  const MenuFocus::Verdict keys = focus ? focus->Visit(this, HitCenter) : MenuFocus::Verdict{};
  if (keys.Arrived && Sound) Sound->PlayEvent(Names::ButtonHoverEvent);
  if (keys.Pressed) {
    // Enter on the focused button: a press and its release in one.
    if (Sound) Sound->PlayEvent(Names::ButtonPressEvent);
    if (sprite) sprite->SetSpriteSource(HoverSprite);
    // Drops a mouse press still held, so that its release does not run the action a second time.
    IsPressed = false;
    if (actions) actions->CallAction(Action);
    return;
  }
  if (!over) {
    if (sprite) sprite->SetSpriteSource(keys.Focused ? HoverSprite : IdelSprite);
    // Sliding off cancels the press, so a release outside runs nothing. PressSoundPlayed is kept,
    // so sliding back with the button still held makes no second press sound.
    IsPressed = false;
    HoverSoundPlayed = false;
    return;
  }

  if (sprite) sprite->SetSpriteSource(HoverSprite);
  if (!HoverSoundPlayed) {
    if (Sound) Sound->PlayEvent(Names::ButtonHoverEvent);
    HoverSoundPlayed = true;
  }
  const bool down = Mouse::IsButtonDown(LeftMouseButton);
  if (down) {
    if (!PressSoundPlayed) {
      if (Sound) Sound->PlayEvent(Names::ButtonPressEvent);
      PressSoundPlayed = true;
    }
    IsPressed = true;
    if (sprite) sprite->SetSpriteSource(ClickedSprite);
  } else {
    PressSoundPlayed = false;
  }
  // One latch for all buttons, on the mouse: a release is acted on once.
  if (!MouseInput->ReleaseSeen && !down) {
    MouseInput->ReleaseSeen = true;
    if (IsPressed) {
      IsPressed = false;
      if (actions) actions->CallAction(Action);
    }
  } else {
    MouseInput->ReleaseSeen = false;
  }
}

}  // namespace Nimb
