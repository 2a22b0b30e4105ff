#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/ISystem.h"
#include "engine/Math.h"
#include "objects/CollisionEvent.h"

namespace Nimb {

class Engine;
class GameObject;
class GameObjectManager;
class RectCollider;
class SoundEvent;
class SoundSystem;
class HudState;

// The box geometry of one player pair, world units (y up): centres, half-sizes, the separation
// PlayerCentre - OtherCentre, and whether the player's box reaches or passes one of the other
// box's edges on each axis (it is not strictly inside the other's extent there).
struct BoxPair {
  Vec2 PlayerCentre;
  Vec2 PlayerHalf;
  Vec2 OtherCentre;
  Vec2 OtherHalf;
  Vec2 Separation;
  bool ReachesX = false;
  bool ReachesY = false;
};

// The collision rules of play. Its pass posts a pair for the player and each other object that
// has a behaviour and a collider; it answers the pairs: tests the two boxes and, when they
// overlap, runs the response that the other object's archetype chooses. Platforms
// push the cat out and carry it, the win block starts the win sequence, hazards hurt or kill,
// collectibles are collected. Between the pairs of one pass it keeps only whether the cat has
// landed on ground that stays put: that ground wins over a moving platform the cat touches too.
class CollisionSystem : public ISystem {
 public:
  static constexpr SystemType Type = CollisionSystemType;

  explicit CollisionSystem(Engine& engine);
  ~CollisionSystem() override;

  // Resolves the object manager, sound system and HUD; subscribes to collision events.
  void Init() override;
  void Update(float) override {}
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

  // The player collision pass over a scene's list: every "Player" with a collider is paired with
  // every other object that has a behaviour and a collider and another name; each pair is posted
  // as a collision event. By index, re-reading the length: a response may add effect objects.
  void CheckPlayerCollisions(const std::vector<GameObject*>& scene);
  // Counts one collected item on the HUD and plays the collect jingle and the cat's reaction. The
  // two sounds are drawn from the current "Player"'s sound lists on the first collect that finds
  // them, then replayed on every later collect. Without a "Player", or with an empty list, that
  // sound is not played (and drawn again next time); the item still counts.
  void Collect();
  std::unique_ptr<SoundEvent> CollectSound;  // null until drawn
  std::unique_ptr<SoundEvent> ReactSound;    // null until drawn

  // The handler of collision events (type 3): rectangle pairs only.
  void OnCollision(CollisionEvent event);
  // The response chosen by Second's archetype, for a First whose archetype is "Player".
  void DispatchContact(RectCollider& collider, GameObject& first, GameObject& second);
  // Whether the boxes overlap (touching edges count; NaN never overlaps). Fills `boxes` either
  // way; false also when either object has no Transform or `second` no rectangle collider.
  static bool TestOverlap(RectCollider& collider, GameObject& first, GameObject& second, BoxPair& boxes);

  // Pushes the player out along the shorter way; landing on top makes it stand (and ride a
  // moving platform, or start a breaking one).
  void ResolvePlatformContact(RectCollider& collider, GameObject& first, GameObject& second);
  // The first touch starts the win sequence: the win block's 7-unit timer, the fireworks above the
  // cat, the cat vanishes and stops.
  void HandleWinContact(RectCollider& collider, GameObject& first, GameObject& second);
  // Hurts the cat (health 2 and up) or kills it.
  void HandleLoseContact(RectCollider& collider, GameObject& first, GameObject& second);
  // Counts the item once and hides it with a sparkle.
  void HandleCollectibleContact(RectCollider& collider, GameObject& first, GameObject& second);

 private:
  // The landing effects on top of a platform: a moving one carries the cat sideways, an intact
  // breaking one starts to break, and the cat stops falling and stands. `wholly`: the cat's box
  // lies within the platform's width (a respawn may come back there, if the platform is solid).
  // Within a pass, a cat that has landed on ground that does not move is not carried by a moving
  // platform it also touches (one arriving under the part of the cat that overhangs an edge).
  void Land(GameObject& first, GameObject& second, bool wholly);
  // Keeps a cat that stands on a sinking moving platform on it when the platform has sunk away
  // from under it by at most RideMargin since the last step.
  void HoldRider(RectCollider& collider, GameObject& first, GameObject& second, const BoxPair& boxes);
  void ApplyHazard(GameObject& player, GameObject& hazard);
  // One line on standard error per distinct problem of the data.
  void ReportOnce(const std::string& message);

  Engine& engine;
  GameObjectManager* manager = nullptr;  // non-owning; resolved in Init
  SoundSystem* sound = nullptr;          // non-owning; resolved in Init
  HudState* hud = nullptr;               // non-owning; resolved in Init
  std::set<std::string> reported;
  bool inPass = false;      // CheckPlayerCollisions is posting its pairs
  bool stoodStill = false;  // in this pass, the cat has landed on a platform that does not move
};

}  // namespace Nimb
