#pragma once

#include <cstdint>
#include <memory>

#include "audio/SoundEvent.h"
#include "engine/Math.h"
#include "objects/Behavior.h"

namespace Nimb {

class SceneRequests;
class Physics;
class SoundEffectRegistry;
class Transform;

// The cat. Each step turns A, D, W, space (or the arrow keys; S or down in free movement) into the
// velocity of the owner's Physics, applies gravity, limits the speed and picks the next of eight
// states, whose entries start the cat's animations and play the jump and landing sounds. The
// collision responses set OnPlatform, RideSpeed and OnSolidGround on landing and request the hurt
// (4) and dying (6) states. The forgiving settings (coyote steps, jump buffer, jump cut, jump on
// press) are off by default: a controller without them moves exactly as the plain rules say.
class PlayerController : public Behavior {
 public:
  static constexpr BehaviorType BehaviorId = PlayerControllerBehavior;

  // The states; each selects an animation.
  enum State : std::int32_t {
    Idle = 0,
    IdleSecondPose = 1,
    Running = 2,
    InTheAir = 3,
    Hurt = 4,
    Landing = 5,
    Dying = 6,
    Respawning = 7,
  };

  PlayerController();

  std::int32_t GetBehaviorType() override { return BehaviorId; }
  // Read: "MoveSpeed", "JumpForce", "GravityForce", "IsGrounded" (into OnPlatform),
  // "MaxVelocity", "CurrState", "NextState", "CoyoteSteps", "JumpBufferSteps", "JumpCutScale",
  // "JumpOnPress". Written: "MoveSpeed", "JumpForce", "GravityForce", "GravityActive",
  // "OnPlatform", "MaxVelocity", "CurrState", "NextState" (never "IsGrounded"), then the four
  // forgiving settings.
  const FieldTable* Fields() override;
  // The settings and flags; a clone starts over at state -1 without sound events.
  IComponent* Clone() override;
  bool CanAttach(GameObject& archetype) override;

  // Entering CurrState: the first entry also prepares the two sound events.
  void OnInit() override;
  // One step of input, gravity, speed limit and state requests; dt is not used.
  void OnUpdate(float dt) override;

  // Clears the owner's Physics acceleration and its vertical velocity.
  void StopFalling();

  float MoveSpeed = 250.0f;     // horizontal speed while walking, per step (see Physics)
  float JumpForce = 120.0f;     // vertical velocity of a jump; also the free-movement speed
  float GravityForce = 180.0f;  // downward acceleration while GravityActive
  bool GravityActive = true;
  bool OnPlatform = false;                // standing on something; set by the platform contact
  bool FreeMove = false;                  // free movement (F8): flies with W, S, A, D and space, no gravity
  float MaxVelocity = 1000.0f;            // the longest velocity vector allowed
  bool IsHurt = false;                    // set by a hazard; input is ignored until the respawn begins
  Vec2 LastGroundedPosition{0.0f, 0.0f};  // the Translation in the latest step on the ground
  // Horizontal speed the ground under the cat carries it at, set by every landing: a moving
  // platform's, 0 on anything else. With no direction key held a standing cat moves at it, so the
  // ride ends on the first landing elsewhere.
  float RideSpeed = 0.0f;
  // The latest landing was wholly on ground that neither moves nor breaks.
  bool OnSolidGround = false;
  Vec2 SafeGround{0.0f, 0.0f};  // the Translation in the latest step standing so on it
  bool HasSafeGround = false;   // SafeGround has been set; a respawn goes there
  // Forgiving movement. Steps are update steps (10 ms).
  std::int32_t CoyoteSteps = 0;           // steps after leaving the ground in which a jump still starts
  std::int32_t JumpBufferSteps = 0;       // a jump pressed this many steps before it can start still starts
  float JumpCutScale = 1.0f;              // share of the upward speed kept when the jump key is let go early
  bool JumpOnPress = false;               // only a new press jumps: a held key does not jump again on landing
  std::unique_ptr<SoundEvent> JumpSound;  // made at the first state entry
  std::unique_ptr<SoundEvent> LandSound;
  SoundEffectRegistry* SoundRegistry = nullptr;  // non-owning: the owner's, cached at first entry
  SceneRequests* Scenes = nullptr;               // non-owning; resolved at construction

 private:
  // The keys of one step, arrows beside letters.
  struct StepKeys {
    bool LeftHeld, RightHeld, LeftPressed, RightPressed, AcrossReleased;
    bool UpHeld, UpPressed, UpReleased, DownHeld;
  };
  static StepKeys ReadKeys();
  // v.x from the direction keys, or the ride with none held on the ground.
  void MoveAcross(Vec2& v, const StepKeys& keys) const;
  // Turns the cat towards the direction pressed or held; pv is the velocity at the step's start.
  void Face(Transform* transform, const StepKeys& keys, Vec2 pv) const;
  // Jumps (with coyote steps, buffer and cut) in normal movement; flies in free movement.
  void MoveVertically(Vec2& v, const StepKeys& keys, Vec2 pv);
  void RequestStates(const StepKeys& keys, Vec2 pv);
  void ApplyGravity(Physics* physics);
  void LimitSpeed(Vec2& v);
  // The ends of the hurt, respawning, landing and dying states.
  void FinishStates(Vec2& v);
  // Respawn placement: on the last solid ground the cat stood on; before there is one, 100 units
  // from the last ground, away from the direction of travel.
  void PlaceAtLastGround();
  void PrepareSounds();
  // One line on standard error the first time a sibling the cat needs is missing.
  void ReportMissing(unsigned bit, const char* what);

  static constexpr std::int32_t NoPress = 1 << 20;  // a step count past any setting: no press to use

  bool soundsPrepared = false;
  std::int32_t airSteps = 0;        // steps since the latest step that began on the ground
  std::int32_t pressAge = NoPress;  // steps since the jump key was pressed; NoPress once a jump used it
  bool jumpedSinceGround = false;   // a jump started since the cat last stood
  bool rising = false;              // in a jump that the released key may still cut
  unsigned reported = 0;            // bits of ReportMissing messages already written
};

}  // namespace Nimb
