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

// The cat. Each step turns A, D, W, space (and S in free movement) into the velocity of the
// owner's Physics, applies gravity, limits the speed and picks the next of eight states, whose
// entries start the cat's animations and play the jump and landing sounds. The collision
// responses set OnPlatform on landing and request the hurt (4) and dying (6) states.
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
  // "MaxVelocity", "CurrState", "NextState". Written: "MoveSpeed", "JumpForce", "GravityForce",
  // "GravityActive", "OnPlatform", "MaxVelocity", "CurrState", "NextState" (never "IsGrounded").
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
  std::unique_ptr<SoundEvent> JumpSound;  // made at the first state entry
  std::unique_ptr<SoundEvent> LandSound;
  SoundEffectRegistry* SoundRegistry = nullptr;  // non-owning: the owner's, cached at first entry
  SceneRequests* Scenes = nullptr;               // non-owning; resolved at construction

 private:
  // Respawn placement: 100 units from the last ground, away from the direction of travel.
  void PlaceAtLastGround();
  void PrepareSounds();
  // One line on standard error the first time a sibling the cat needs is missing.
  void ReportMissing(unsigned bit, const char* what);

  bool soundsPrepared = false;
  unsigned reported = 0;  // bits of ReportMissing messages already written
};

}  // namespace Nimb
