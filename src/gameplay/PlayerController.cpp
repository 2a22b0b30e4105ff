#include "gameplay/PlayerController.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "audio/SoundEffectRegistry.h"
#include "engine/DataReport.h"
#include "engine/Engine.h"
#include "engine/Keyboard.h"
#include "gameplay/Physics.h"
#include "objects/ComponentRegistry.h"
#include "objects/EventManager.h"
#include "objects/FieldTable.h"
#include "objects/GameObject.h"
#include "scenes/SceneRequests.h"
#include "objects/Transform.h"
#include "rendering/Anim.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(PlayerController, "PlayerController")

namespace {
constexpr float FrameTime = 0.2f;          // seconds per frame of every cat animation
constexpr float RespawnDistance = 100.0f;  // world units from the last ground
constexpr float HurtHopSpeed = 15.0f;      // vertical velocity given by a hit
constexpr int IdlePoseChoices = 10;        // rand() modulo this picks the idle pose

// Editor step buttons.
constexpr float SpeedStep = 1.0f;
constexpr float JumpStep = 0.2f;
constexpr float GravityStep = 0.1f;
constexpr float MaxVelocityStep = 50.0f;

enum MissingBits : unsigned {
  NoPhysics = 1u << 0,
  NoTransform = 1u << 1,
  NoSounds = 1u << 2,
  NoJumpSounds = 1u << 3,
  NoLandSounds = 1u << 4,
  NoSpeed = 1u << 5,
};

struct Animation {
  std::int32_t First;
  std::int32_t Count;
  bool Looping;
};

// The animation each state starts (state 0 picks one of two at random).
constexpr Animation StateAnimations[] = {
    {0, 9, true},    // idle
    {37, 13, true},  // idle, second pose
    {9, 9, true},    // running
    {15, 6, false},  // in the air
    {21, 3, false},  // hurt
    {24, 4, false},  // landing
    {28, 4, false},  // dying
    {32, 4, false},  // respawning
};

void Play(const std::unique_ptr<SoundEvent>& sound) {
  if (sound) EventManager::Instance().Dispatch(*sound);
}
}  // namespace

PlayerController::PlayerController()
    : Behavior("Player Controller"), Scenes(Engine::Instance().Get<SceneRequests>()) {}

void PlayerController::ReportMissing(unsigned bit, const char* what) {
  if (reported & bit) return;
  reported |= bit;
  const std::string who = Owner ? "object '" + Owner->Name + "'" : std::string("a player controller");
  DataError(who + ": " + what);
}

void PlayerController::PrepareSounds() {
  soundsPrepared = true;
  SoundRegistry = Owner ? Owner->GetComponentAs<SoundEffectRegistry>() : nullptr;
  if (!SoundRegistry) {
    ReportMissing(NoSounds, "has no \"SoundEffect\"; the cat jumps and lands without sound");
    return;
  }
  JumpSound = DrawSoundEvent(SoundRegistry->JumpSounds, "Cat_jump");
  if (!JumpSound)
    ReportMissing(NoJumpSounds, "its \"SoundEffect\" lists no \"Jump\" sound; jumps are silent");
  LandSound = DrawSoundEvent(SoundRegistry->LandSounds, "Cat_land");
  if (!LandSound)
    ReportMissing(NoLandSounds, "its \"SoundEffect\" lists no \"Land\" sound; landings are silent");
}

void PlayerController::OnInit() {
  if (!soundsPrepared) PrepareSounds();
  if (!Owner || CurrState < Idle || CurrState > Respawning) return;

  Animation animation = StateAnimations[CurrState];
  if (CurrState == Idle && std::rand() % IdlePoseChoices % 2 == 0)
    animation = StateAnimations[IdleSecondPose];
  StartAnimation(*Owner, animation.First, animation.Count, animation.Looping, FrameTime);

  switch (CurrState) {
    case InTheAir:
      Play(JumpSound);
      break;
    case Hurt:
      if (auto* physics = Owner->GetComponentAs<Physics>()) physics->Velocity = {0.0f, HurtHopSpeed};
      break;
    case Dying:
      PlaceAtLastGround();
      break;
    case Respawning:
      PlaceAtLastGround();
      IsHurt = false;
      break;
    default:
      break;
  }
}

void PlayerController::PlaceAtLastGround() {
  auto* transform = Owner->GetComponentAs<Transform>();
  if (!transform) return;
  const auto* physics = Owner->GetComponentAs<Physics>();
  // Without Physics the cat cannot have moved since its last step; its position stands in.
  const float previousX = physics ? physics->PrevTranslation.x : transform->Translation.x;
  LastGroundedPosition.x += previousX > LastGroundedPosition.x ? -RespawnDistance : RespawnDistance;
  transform->Translation = LastGroundedPosition;
  transform->IsDirty = true;
}

void PlayerController::StopFalling() {
  auto* physics = Owner ? Owner->GetComponentAs<Physics>() : nullptr;
  if (!physics) return;
  physics->Acceleration = {0.0f, 0.0f};
  physics->Velocity.y = 0.0f;
}

void PlayerController::OnUpdate(float) {
  if (Keyboard::IsKeyTriggered(Keys::F8)) FreeMove = !FreeMove;
  if (!Owner) return;
  auto* transform = Owner->GetComponentAs<Transform>();
  auto* physics = Owner->GetComponentAs<Physics>();
  // A cat without Transform or Physics cannot move; its states still run their course.
  if (!transform) ReportMissing(NoTransform, "the player has no \"Transform\"; the cat cannot move");
  if (!physics) ReportMissing(NoPhysics, "the player has no \"Physics\"; the cat cannot move");

  if (OnPlatform && transform) LastGroundedPosition = transform->Translation;
  const Vec2 pv = physics ? physics->Velocity : Vec2{0.0f, 0.0f};
  Vec2 v = pv;

  if (!IsHurt && CurrState != Dying && CurrState != Respawning) {
    const bool aHeld = Keyboard::IsKeyDown(Keys::A);
    const bool dHeld = Keyboard::IsKeyDown(Keys::D);
    const bool aPressed = Keyboard::IsKeyTriggered(Keys::A);
    const bool dPressed = Keyboard::IsKeyTriggered(Keys::D);
    const float speed = FreeMove ? JumpForce : MoveSpeed;
    if (aHeld) v.x = -speed;
    if (dHeld) v.x = speed;
    if (aHeld && dHeld) v.x = 0.0f;
    if (Keyboard::IsKeyReleased(Keys::A) || Keyboard::IsKeyReleased(Keys::D)) v.x = 0.0f;

    // Facing: a positive x scale looks right.
    const float sx = transform ? transform->Scale.x : 0.0f;
    const bool faceRight = (dPressed && sx < 0.0f) || (!dPressed && sx < 0.0f && pv.x > 0.0f && dHeld);
    const bool faceLeft =
        !faceRight && ((aPressed && sx > 0.0f) || (!aPressed && sx > 0.0f && pv.x < 0.0f && aHeld));
    if (faceRight || faceLeft) {
      transform->Scale.x = -transform->Scale.x;
      transform->IsDirty = true;
    }

    const bool upHeld = Keyboard::IsKeyDown(Keys::W) || Keyboard::IsKeyDown(Keys::Space);
    if (!FreeMove) {
      if (upHeld && OnPlatform) v.y = JumpForce;
    } else if (upHeld) {
      v.y = JumpForce;
      OnPlatform = false;
    } else if (Keyboard::IsKeyDown(Keys::S)) {
      v.y = -JumpForce;
      OnPlatform = false;
    } else {
      v.y = 0.0f;
    }

    if (pv.y != 0.0f) {
      OnPlatform = false;
      NextState = InTheAir;
    }
    if (pv.x != 0.0f && OnPlatform && (aHeld || dHeld)) {
      if (CurrState == InTheAir) Play(LandSound);
      NextState = Running;
    } else if (pv.y == 0.0f && OnPlatform) {
      if (CurrState == InTheAir) Play(LandSound);
      NextState = CurrState == Idle ? Idle : Landing;
    }
  }

  if (!FreeMove && physics) {
    if (GravityActive)
      physics->Acceleration = {0.0f, -GravityForce};
    else
      StopFalling();
  }

  if (MaxVelocity > 0.0f) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length >= MaxVelocity) v = v * (MaxVelocity / length);
  } else {
    // No speed is allowed at all; scaling by MaxVelocity / length would reverse or undefine it.
    ReportMissing(NoSpeed, "\"MaxVelocity\" is 0 or below; the cat cannot move");
    v = {0.0f, 0.0f};
  }

  // A cat without Anim skips its animations: each one counts as finished at once.
  const auto* anim = Owner->GetComponentAs<Anim>();
  const bool done = !anim || anim->IsDone;
  switch (CurrState) {
    case Landing:
      if (done) NextState = Idle;
      break;
    case Hurt:
      if (done) NextState = Respawning;
      break;
    case Respawning:
      if (done) NextState = Landing;
      v = {0.0f, 0.0f};
      break;
    case Dying:
      if (done && Scenes) Scenes->ChangeScene("Lose_Scene");
      v = {0.0f, 0.0f};
      break;
    default:
      break;
  }
  if (physics) physics->Velocity = v;
}

const FieldTable* PlayerController::Fields() {
  static const FieldTable table = FieldsOf<PlayerController>("PlayerController")
                                      .Add("MoveSpeed", &PlayerController::MoveSpeed)
                                      .Panel("Move Speed")
                                      .StepRow(SpeedStep, "+Speed", "-Speed")
                                      .Add("JumpForce", &PlayerController::JumpForce)
                                      .Panel("Jump Force")
                                      .StepRow(JumpStep, "+Jump", "-Jump")
                                      .Add("GravityForce", &PlayerController::GravityForce)
                                      .Panel("Gravity Force")
                                      .StepRow(GravityStep, "+Gravity", "-Gravity")
                                      .Add("GravityActive", &PlayerController::GravityActive)
                                      .NotRead()
                                      .Panel("Gravity Active")
                                      .Add("OnPlatform", &PlayerController::OnPlatform)
                                      .ReadAs("IsGrounded")
                                      .Panel("Is Grounded")
                                      .Add("MaxVelocity", &PlayerController::MaxVelocity)
                                      .Panel("Max Velocity")
                                      .StepRow(MaxVelocityStep, "+MaxVel", "-MaxVel")
                                      .Add("CurrState", &PlayerController::CurrState)
                                      .NotCloned()
                                      .Add("NextState", &PlayerController::NextState)
                                      .NotCloned()
                                      .Add("FreeMove", &PlayerController::FreeMove)
                                      .NotInFiles()
                                      .PanelOrder({"MoveSpeed", "JumpForce", "GravityForce", "MaxVelocity",
                                                   "GravityActive", "OnPlatform"});
  return &table;
}

IComponent* PlayerController::Clone() {
  auto* copy = new PlayerController();
  Fields()->Copy(*this, *copy);
  return copy;
}

bool PlayerController::CanAttach(GameObject& archetype) { return IComponent::CanAttach(archetype); }

}  // namespace Nimb
