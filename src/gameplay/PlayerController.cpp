/*
 * Turns the keys of one step into the cat's velocity and its next state. OnUpdate takes the
 * Physics velocity as pv, lets the helpers change a copy v in a fixed order, and stores v at the
 * end. Decisions about states and facing use pv, the motion the step began with, so a jump shows
 * as InTheAir one step after it starts. Requests go into NextState; OnInit acts on the state once
 * entered, with animation, sound, hop or placement. OnPlatform, set by the contacts and cleared
 * here, links the two sides.
 */
#include "gameplay/PlayerController.h"

#include <algorithm>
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
#include "objects/GameNames.h"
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
constexpr float JumpCutStep = 0.05f;

// Each message has its own bit, because ReportMissing remembers them together in one unsigned
// value; a new message needs an unused bit.
enum MissingBits : unsigned {
  NoPhysics = 1u << 0,
  NoTransform = 1u << 1,
  NoSounds = 1u << 2,
  NoJumpSounds = 1u << 3,
  NoLandSounds = 1u << 4,
  NoSpeed = 1u << 5,
};

// A run of frames. The rows of StateAnimations are picked by the State value, so their order must
// follow that enum. At FrameTime 0.2 a run of 9 frames takes 1.8 seconds.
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

// A null sound is a normal case: PrepareSounds leaves it so when the owner has nothing to draw
// from.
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
  // Set before the lookup, so a failed attempt is not repeated on later state entries; a registry
  // added afterwards is not picked up.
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
  // Guards the table index below. A new controller's state -1 stops here, though its sounds are
  // prepared by then.
  if (!Owner || CurrState < Idle || CurrState > Respawning) return;

  Animation animation = StateAnimations[CurrState];
  // Even remainders (0, 2, 4, 6, 8) choose the second pose, odd ones the first, about half each.
  // CurrState stays Idle; just the frames differ.
  if (CurrState == Idle && std::rand() % IdlePoseChoices % 2 == 0)
    animation = StateAnimations[IdleSecondPose];
  StartAnimation(*Owner, animation.First, animation.Count, animation.Looping, FrameTime);

  switch (CurrState) {
    case InTheAir:
      Play(JumpSound);
      break;
    case Hurt:
      // Replaces the whole velocity, so the hit also ends any sideways speed.
      if (auto* physics = Owner->GetComponentAs<Physics>()) physics->Velocity = {0.0f, HurtHopSpeed};
      break;
    case Dying:
      PlaceAtLastGround();
      break;
    case Respawning:
      PlaceAtLastGround();
      // Ends the hurt, but OnUpdate still ignores the keys while CurrState is Respawning; control
      // returns with the state after it.
      IsHurt = false;
      break;
    default:
      break;
  }
}

void PlayerController::PlaceAtLastGround() {
  auto* transform = Owner->GetComponentAs<Transform>();
  if (!transform) return;
  // Solid ground is preferred because a moving or breaking platform may no longer be where the cat
  // left it.
  if (HasSafeGround) {
    LastGroundedPosition = SafeGround;
  } else {
    const auto* physics = Owner->GetComponentAs<Physics>();
    // Without Physics the cat cannot have moved since its last step; its position stands in.
    const float previousX = physics ? physics->PrevTranslation.x : transform->Translation.x;
    // With the last ground at x 500 and a previous x of 530 the cat was heading right and is put
    // at 400; from 470, or exactly 500, it is put at 600. The stored position itself shifts, so a
    // second call before new ground starts from there.
    LastGroundedPosition.x += previousX > LastGroundedPosition.x ? -RespawnDistance : RespawnDistance;
  }
  transform->Translation = LastGroundedPosition;
  transform->IsDirty = true;
}

void PlayerController::StopFalling() {
  auto* physics = Owner ? Owner->GetComponentAs<Physics>() : nullptr;
  if (!physics) return;
  physics->Acceleration = {0.0f, 0.0f};
  physics->Velocity.y = 0.0f;
}

PlayerController::StepKeys PlayerController::ReadKeys() {
  using K = Keyboard;
  StepKeys keys{};
  keys.LeftHeld = K::IsKeyDown(Keys::A) || K::IsKeyDown(Keys::Left);
  keys.RightHeld = K::IsKeyDown(Keys::D) || K::IsKeyDown(Keys::Right);
  keys.LeftPressed = K::IsKeyTriggered(Keys::A) || K::IsKeyTriggered(Keys::Left);
  keys.RightPressed = K::IsKeyTriggered(Keys::D) || K::IsKeyTriggered(Keys::Right);
  // Letting go of any one direction key counts, even while another is held; MoveAcross then stops
  // the cat for that step.
  keys.AcrossReleased = K::IsKeyReleased(Keys::A) || K::IsKeyReleased(Keys::D) ||
                        K::IsKeyReleased(Keys::Left) || K::IsKeyReleased(Keys::Right);
  keys.UpHeld = K::IsKeyDown(Keys::W) || K::IsKeyDown(Keys::Space) || K::IsKeyDown(Keys::Up);
  keys.UpPressed =
      K::IsKeyTriggered(Keys::W) || K::IsKeyTriggered(Keys::Space) || K::IsKeyTriggered(Keys::Up);
  // Unlike the direction keys, the jump counts as let go when none of its keys is down: releasing
  // W while space is held does not cut the jump.
  keys.UpReleased = !keys.UpHeld && (K::IsKeyReleased(Keys::W) || K::IsKeyReleased(Keys::Space) ||
                                     K::IsKeyReleased(Keys::Up));
  keys.DownHeld = K::IsKeyDown(Keys::S) || K::IsKeyDown(Keys::Down);
  return keys;
}

// Later lines override earlier ones, so their order is the rule: with MoveSpeed 250, left gives
// -250, right 250, both 0, and a release 0. In the air with no key held or released, v.x stays as
// it was. RideSpeed replaces the walking speed and is not added to it.
void PlayerController::MoveAcross(Vec2& v, const StepKeys& keys) const {
  const float speed = FreeMove ? JumpForce : MoveSpeed;
  if (keys.LeftHeld) v.x = -speed;
  if (keys.RightHeld) v.x = speed;
  if (keys.LeftHeld && keys.RightHeld) v.x = 0.0f;
  if (keys.AcrossReleased) v.x = 0.0f;
  // Standing with no direction key, the cat goes only where its ground carries it: whatever speed
  // a ride or a jump gave it ends on the ground.
  if (!FreeMove && OnPlatform && !keys.LeftHeld && !keys.RightHeld) v.x = RideSpeed;
}

void PlayerController::Face(Transform* transform, const StepKeys& keys, Vec2 pv) const {
  // A positive x scale looks right.
  const float sx = transform ? transform->Scale.x : 0.0f;
  // A fresh press turns the cat at once; a key merely held turns it when the cat already moves
  // that way. A missing Transform gives sx 0, which fails both tests, so the pointer is not used
  // below.
  const bool faceRight =
      (keys.RightPressed && sx < 0.0f) || (!keys.RightPressed && sx < 0.0f && pv.x > 0.0f && keys.RightHeld);
  const bool faceLeft = !faceRight && ((keys.LeftPressed && sx > 0.0f) ||
                                       (!keys.LeftPressed && sx > 0.0f && pv.x < 0.0f && keys.LeftHeld));
  if (faceRight || faceLeft) {
    transform->Scale.x = -transform->Scale.x;
    transform->IsDirty = true;
  }
}

void PlayerController::MoveVertically(Vec2& v, const StepKeys& keys, Vec2 pv) {
  if (FreeMove) {
    if (keys.UpHeld) {
      v.y = JumpForce;
      OnPlatform = false;
    } else if (keys.DownHeld) {
      v.y = -JumpForce;
      OnPlatform = false;
    } else {
      v.y = 0.0f;
    }
    return;
  }
  // Capped at NoPress so that a long fall cannot overflow the count. The first step off the ground
  // counts as 1.
  airSteps = OnPlatform ? 0 : std::min(airSteps + 1, NoPress);
  // OnPlatform may still be set in the step after a jump, since RequestStates clears it later; the
  // test for zero speed keeps the jump from being forgotten, which would allow a second one in the
  // air.
  if (OnPlatform && pv.y == 0.0f) jumpedSinceGround = false;
  pressAge = keys.UpPressed ? 0 : std::min(pressAge + 1, NoPress);

  // The step of the press has age 0, so a setting of 0 accepts just that step, and 5 also accepts
  // a press made five steps earlier.
  const bool freshPress = pressAge <= JumpBufferSteps;
  const bool wanted = freshPress || (!JumpOnPress && keys.UpHeld);
  // At CoyoteSteps 0 this is false, because airSteps is at least 1 off the ground; at 6 it covers
  // steps 1 to 6. It serves walking off an edge, not a jump.
  const bool coyote = !OnPlatform && airSteps <= CoyoteSteps && !jumpedSinceGround;
  if (wanted && (OnPlatform || coyote)) {
    v.y = JumpForce;
    // Uses up the press, so that one buffered press cannot start another jump.
    pressAge = NoPress;
    jumpedSinceGround = rising = true;
    // A jump after the fall has begun starts no new state: the cat is in the air already.
    if (coyote && CurrState == InTheAir) Play(JumpSound);
  } else if (rising && keys.UpReleased && v.y > 0.0f) {
    // With a scale of 0.5 a rising speed of 90 becomes 45; the default 1 changes nothing. Clearing
    // rising limits the cut to once per jump.
    v.y *= JumpCutScale;
    rising = false;
  }
  if (v.y <= 0.0f) rising = false;
}

void PlayerController::RequestStates(const StepKeys& keys, Vec2 pv) {
  // Clearing OnPlatform here also shuts off both branches below, so InTheAir is not replaced in
  // the same step.
  if (pv.y != 0.0f) {
    OnPlatform = false;
    NextState = InTheAir;
  }
  if (pv.x != 0.0f && OnPlatform && (keys.LeftHeld || keys.RightHeld)) {
    if (CurrState == InTheAir) Play(LandSound);
    NextState = Running;
  } else if (pv.y == 0.0f && OnPlatform) {
    if (CurrState == InTheAir) Play(LandSound);
    // Any state but Idle passes through Landing, also when a running cat stops; FinishStates then
    // leads from Landing to Idle.
    NextState = CurrState == Idle ? Idle : Landing;
  }
}

// Sets the acceleration and leaves v alone; Physics integrates it. The default 180 takes 30 off
// the vertical velocity per step, so a jump of 120 stops rising after four.
void PlayerController::ApplyGravity(Physics* physics) {
  if (FreeMove || !physics) return;
  if (GravityActive)
    physics->Acceleration = {0.0f, -GravityForce};
  else
    StopFalling();
}

void PlayerController::LimitSpeed(Vec2& v) {
  if (MaxVelocity > 0.0f) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // Shortens the vector and keeps its direction: at a limit of 1000, (1200, -1600) has length
    // 2000 and becomes (600, -800). The length is above zero here, since the limit is.
    if (length >= MaxVelocity) v = v * (MaxVelocity / length);
  } else {
    // No speed is allowed at all; scaling by MaxVelocity / length would reverse or undefine it.
    ReportMissing(NoSpeed, "\"MaxVelocity\" is 0 or below; the cat cannot move");
    v = {0.0f, 0.0f};
  }
}

// Must run after RequestStates, whose repeated request for Landing it replaces with Idle once the
// animation is over, and after the other changes to v, which it clears for a respawning or dying
// cat.
void PlayerController::FinishStates(Vec2& v) {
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
      // Cleared at each step of the state, so that gravity builds up no speed while the animation
      // plays.
      v = {0.0f, 0.0f};
      break;
    case Dying:
      if (done && Scenes) Scenes->ChangeScene(Names::LoseScene);
      v = {0.0f, 0.0f};
      break;
    default:
      break;
  }
}

void PlayerController::OnUpdate(float) {
  if (Keyboard::IsKeyTriggered(Keys::F8)) FreeMove = !FreeMove;
  if (!Owner) return;
  auto* transform = Owner->GetComponentAs<Transform>();
  auto* physics = Owner->GetComponentAs<Physics>();
  // A cat without Transform or Physics cannot move; its states still run their course.
  if (!transform) ReportMissing(NoTransform, "the player has no \"Transform\"; the cat cannot move");
  if (!physics) ReportMissing(NoPhysics, "the player has no \"Physics\"; the cat cannot move");

  const Vec2 pv = physics ? physics->Velocity : Vec2{0.0f, 0.0f};
  // Recorded before the keys are handled, because RequestStates may clear OnPlatform in this same
  // step. The zero vertical speed required for SafeGround leaves out a cat that is just jumping
  // off.
  if (OnPlatform && transform) {
    LastGroundedPosition = transform->Translation;
    if (OnSolidGround && pv.y == 0.0f) {
      SafeGround = transform->Translation;
      HasSafeGround = true;
    }
  }
  Vec2 v = pv;

  // IsHurt is tested beside the states because a hazard sets it before the requested state is
  // entered.
  if (!IsHurt && CurrState != Dying && CurrState != Respawning) {
    const StepKeys keys = ReadKeys();
    MoveAcross(v, keys);
    Face(transform, keys, pv);
    MoveVertically(v, keys, pv);
    RequestStates(keys, pv);
  }
  ApplyGravity(physics);
  LimitSpeed(v);
  FinishStates(v);
  if (physics) physics->Velocity = v;
}

const FieldTable* PlayerController::Fields() {
  // Clone copies through this table, so a new setting must be added here to reach clones as well
  // as files. RideSpeed and OnSolidGround stay out of both, since they describe the original's
  // latest landing. JumpCutScale is compared with 1, its neutral value, where the step counts use
  // 0.
  static const FieldTable table =
      FieldsOf<PlayerController>("PlayerController")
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
          // The forgiving settings are written only when set, so that
          // a cat saved without them keeps the form it had.
          .Add("CoyoteSteps", &PlayerController::CoyoteSteps)
          .WrittenIf([](const PlayerController& c) { return c.CoyoteSteps != 0; })
          .Panel("Coyote Steps")
          .Add("JumpBufferSteps", &PlayerController::JumpBufferSteps)
          .WrittenIf([](const PlayerController& c) { return c.JumpBufferSteps != 0; })
          .Panel("Jump Buffer Steps")
          .Add("JumpCutScale", &PlayerController::JumpCutScale)
          .WrittenIf([](const PlayerController& c) { return c.JumpCutScale != 1.0f; })
          .Panel("Jump Cut Scale")
          .StepRow(JumpCutStep, "+Cut", "-Cut")
          .Add("JumpOnPress", &PlayerController::JumpOnPress)
          .WrittenIf([](const PlayerController& c) { return c.JumpOnPress; })
          .Panel("Jump On Press")
          .Add("FreeMove", &PlayerController::FreeMove)
          .NotInFiles()
          .Add("RideSpeed", &PlayerController::RideSpeed)
          .NotInFiles()
          .NotCloned()
          .Add("OnSolidGround", &PlayerController::OnSolidGround)
          .NotInFiles()
          .NotCloned()
          .PanelOrder({"MoveSpeed", "JumpForce", "GravityForce", "MaxVelocity", "GravityActive", "OnPlatform",
                       "CoyoteSteps", "JumpBufferSteps", "JumpCutScale", "JumpOnPress"});
  return &table;
}

// The sound events are not in the table and have a single owner each, so the copy draws its own at
// its first state entry.
IComponent* PlayerController::Clone() {
  auto* copy = new PlayerController();
  Fields()->Copy(*this, *copy);
  return copy;
}

bool PlayerController::CanAttach(GameObject& archetype) { return IComponent::CanAttach(archetype); }

}  // namespace Nimb
