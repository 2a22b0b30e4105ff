#include "gameplay/CollisionSystem.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "audio/SoundEffectRegistry.h"
#include "audio/SoundEvent.h"
#include "audio/SoundSystem.h"
#include "engine/DataReport.h"
#include "engine/Engine.h"
#include "gameplay/BreakPlatform.h"
#include "gameplay/Collectible.h"
#include "gameplay/HealthComponent.h"
#include "gameplay/LoseBlock.h"
#include "gameplay/MovingPlatform.h"
#include "gameplay/Physics.h"
#include "gameplay/PlayerController.h"
#include "gameplay/RectCollider.h"
#include "objects/GameNames.h"
#include "objects/Timer.h"
#include "gameplay/WinBlock.h"
#include "objects/CollisionComponent.h"
#include "objects/EventManager.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Anim.h"
#include "rendering/Sprite.h"
#include "scenes/GameObjectFactory.h"
#include "scenes/GameObjectManager.h"
#include "scenes/HudState.h"

namespace Nimb {

namespace {
// How far above a sinking moving platform a cat that stands on it may be at the next contact and
// still ride it (world units).
constexpr float RideMargin = 10.0f;
constexpr Vec2 FireworksAbovePlayer{0.0f, 150.0f};
constexpr std::int32_t FireworksFrames = 25;
constexpr float FireworksFrameTime = 0.2f;

// The behaviour of the object when it is of class B, or null.
template <class B>
B* BehaviorAs(GameObject& object) {
  Behavior* behavior = GetBehavior(object);
  return behavior && behavior->GetBehaviorType() == B::BehaviorId ? static_cast<B*>(behavior) : nullptr;
}

RectCollider* RectangleOf(GameObject& object) {
  auto* collider = dynamic_cast<RectCollider*>(object.GetComponent(ColliderKind));
  return collider && collider->GetCollisionType() == RectangleCollision ? collider : nullptr;
}
}  // namespace

CollisionSystem::CollisionSystem(Engine& engine) : engine(engine) {}
CollisionSystem::~CollisionSystem() = default;

void CollisionSystem::Init() {
  manager = engine.Get<GameObjectManager>();
  sound = engine.Get<SoundSystem>();
  hud = engine.Get<HudState>();
  EventManager::Instance().Subscribe(CollisionEventType,
                                     EventManager::createEventCallback(this, &CollisionSystem::OnCollision));
}

void CollisionSystem::CheckPlayerCollisions(const std::vector<GameObject*>& scene) {
  for (std::size_t p = 0; p < scene.size(); ++p) {
    GameObject* player = scene[p];
    // As a view: compared by length first (every object of the scene is looked at every step).
    if (!player || std::string_view(player->Name) != Names::Player || !player->GetComponent(ColliderKind))
      continue;
    inPass = true;
    stoodStill = false;
    for (std::size_t o = 0; o < scene.size(); ++o) {
      GameObject* other = scene[o];
      if (!other || !GetBehavior(*other) || other->Name == player->Name) continue;
      auto* otherCollider = static_cast<CollisionComponent*>(other->GetComponent(ColliderKind));
      if (!otherCollider) continue;
      CollisionEvent pair(player, other, otherCollider->GetCollisionType());
      EventManager::Instance().Post(pair);
    }
    inPass = false;
  }
}

void CollisionSystem::Collect() {
  if (!CollectSound || !ReactSound) {
    GameObject* player = manager ? manager->FindObject(Names::Player) : nullptr;
    auto* registry = player ? player->GetComponentAs<SoundEffectRegistry>() : nullptr;
    if (registry) {
      if (!CollectSound) CollectSound = DrawSoundEvent(registry->CollectSounds, "toy_jingle");
      if (!ReactSound) ReactSound = DrawSoundEvent(registry->CollectReactSounds, "happy_cat_noises");
    }
  }
  if (hud) ++hud->CollectedCount;
  if (CollectSound) EventManager::Instance().Dispatch(*CollectSound);
  if (ReactSound) EventManager::Instance().Dispatch(*ReactSound);
}

void CollisionSystem::ReportOnce(const std::string& message) {
  if (reported.insert(message).second) DataError(message);
}

void CollisionSystem::OnCollision(CollisionEvent event) {
  if (event.CollisionType != RectangleCollision || !event.First || !event.Second) return;
  RectCollider* collider = RectangleOf(*event.First);
  if (!collider) return;
  DispatchContact(*collider, *event.First, *event.Second);
}

void CollisionSystem::DispatchContact(RectCollider& collider, GameObject& first, GameObject& second) {
  if (first.ArchetypeName != Names::PlayerArchetype) return;
  // The response is the one the component row named like the archetype gives.
  const ComponentKey* row = FindComponentKey(second.ArchetypeName);
  switch (row ? row->ContactWith : Contact::None) {
    case Contact::Platform:
      ResolvePlatformContact(collider, first, second);
      break;
    case Contact::Win:
      HandleWinContact(collider, first, second);
      break;
    case Contact::Lose:
      HandleLoseContact(collider, first, second);
      break;
    case Contact::Collect:
      HandleCollectibleContact(collider, first, second);
      break;
    case Contact::None:
      break;
  }
}

bool CollisionSystem::TestOverlap(RectCollider& collider, GameObject& first, GameObject& second,
                                  BoxPair& boxes) {
  const auto* playerTransform = first.GetComponentAs<Transform>();
  const auto* otherTransform = second.GetComponentAs<Transform>();
  const RectCollider* other = RectangleOf(second);
  if (!playerTransform || !otherTransform || !other) return false;

  boxes.PlayerCentre = collider.Centre(playerTransform->Translation);
  boxes.PlayerHalf = collider.Dimensions;
  boxes.OtherCentre = other->Centre(otherTransform->Translation);
  boxes.OtherHalf = other->Dimensions;
  boxes.Separation = boxes.PlayerCentre - boxes.OtherCentre;
  const Vec2 p = boxes.PlayerCentre, hp = boxes.PlayerHalf, o = boxes.OtherCentre, ho = boxes.OtherHalf;
  boxes.ReachesX = p.x + hp.x >= o.x + ho.x || o.x - ho.x >= p.x - hp.x;
  boxes.ReachesY = p.y + hp.y >= o.y + ho.y || o.y - ho.y >= p.y - hp.y;
  return o.x + ho.x >= p.x - hp.x && p.x + hp.x >= o.x - ho.x && o.y + ho.y >= p.y - hp.y &&
         p.y + hp.y >= o.y - ho.y;
}

// A cat standing on a moving platform that sinks starts each step's fall from rest, so its gravity
// takes it down more slowly than the platform at first: at the next pass it is a little above the
// platform's top and touches nothing. Within RideMargin it still rides and is put back on the top.
// (Placing a rider RideMargin below the contact line instead keeps the contact too, but shows the
// cat sunk into the platform for the whole ride.)
void CollisionSystem::HoldRider(RectCollider& collider, GameObject& first, GameObject& second,
                                const BoxPair& boxes) {
  if (!BehaviorAs<MovingPlatform>(second) || !first.GetComponentAs<Transform>() ||
      !second.GetComponentAs<Transform>() || !RectangleOf(second))
    return;
  const auto* ride = second.GetComponentAs<Physics>();
  auto* controller = BehaviorAs<PlayerController>(first);
  if (!ride || !(ride->Velocity.y < 0.0f) || !controller || !controller->OnPlatform) return;
  const Vec2 p = boxes.PlayerCentre, hp = boxes.PlayerHalf, o = boxes.OtherCentre, ho = boxes.OtherHalf;
  const float gap = (p.y - hp.y) - (o.y + ho.y);
  if (!(p.x - hp.x < o.x + ho.x && p.x + hp.x > o.x - ho.x && gap > 0.0f && gap <= RideMargin)) return;
  Land(first, second, false);
  auto* transform = first.GetComponentAs<Transform>();
  transform->Translation.y = o.y + ho.y + hp.y - collider.TranslationOffset.y;
  transform->IsDirty = true;
}

void CollisionSystem::Land(GameObject& first, GameObject& second, bool wholly) {
  const bool moving = BehaviorAs<MovingPlatform>(second) != nullptr;
  float rideSpeed = 0.0f;
  if (moving) {
    const auto* ride = second.GetComponentAs<Physics>();
    auto* physics = first.GetComponentAs<Physics>();
    if (ride && physics && ride->Velocity.x != 0.0f) {
      physics->Velocity = ride->Velocity;
      rideSpeed = ride->Velocity.x;
    }
  }
  auto* breaking = BehaviorAs<BreakPlatform>(second);
  if (breaking && breaking->CurrState == BreakPlatform::Intact) breaking->NextState = BreakPlatform::Breaking;
  if (auto* controller = BehaviorAs<PlayerController>(first)) {
    controller->StopFalling();
    controller->OnPlatform = true;
    // Any landing sets the ride anew: a ride's speed is never kept on other ground, and ground
    // that stays put under the cat in this pass keeps it from being carried at all.
    if (!moving && inPass) stoodStill = true;
    controller->RideSpeed = stoodStill ? 0.0f : rideSpeed;
    controller->OnSolidGround = !moving && !breaking && wholly;
  } else {
    ReportOnce("object '" + first.Name +
               "': a \"Player\" without a player controller cannot stand on platforms");
  }
}

void CollisionSystem::ResolvePlatformContact(RectCollider& collider, GameObject& first, GameObject& second) {
  BoxPair boxes;
  if (!TestOverlap(collider, first, second, boxes)) {
    HoldRider(collider, first, second, boxes);
    return;
  }
  auto* breaking = BehaviorAs<BreakPlatform>(second);
  if (breaking && !breaking->PlatActive) return;

  const Vec2 p = boxes.PlayerCentre, hp = boxes.PlayerHalf, o = boxes.OtherCentre, ho = boxes.OtherHalf;
  const Vec2 d = boxes.Separation;
  Vec2 target = p;
  if (boxes.ReachesX) {
    if (d.x > 0.0f)
      target.x = o.x + hp.x + ho.x;
    else if (d.x <= 0.0f)
      target.x = o.x - hp.x - ho.x;
  }
  if (boxes.ReachesY) {
    if (d.y > 0.0f) {
      target.y = o.y + hp.y + ho.y;  // on a sinking platform too: see HoldRider
      Land(first, second, p.x - hp.x >= o.x - ho.x && p.x + hp.x <= o.x + ho.x);
    } else if (d.y <= 0.0f) {
      target.y = o.y - hp.y - ho.y;
    }
  }

  // Boxes that only touch (no overlap along one axis) have nothing to be pushed out of. Pushing
  // anyway would shove a cat that rests exactly on one platform sideways off the next platform
  // at the same height, so that it could never walk from one onto the other.
  const float overlapX = std::min(p.x + hp.x, o.x + ho.x) - std::max(p.x - hp.x, o.x - ho.x);
  const float overlapY = std::min(p.y + hp.y, o.y + ho.y) - std::max(p.y - hp.y, o.y - ho.y);
  if (overlapX == 0.0f || overlapY == 0.0f) return;

  const float sx = std::fabs(target.x - p.x);
  const float sy = std::fabs(target.y - p.y);
  if (sx != 0.0f && sy != 0.0f) {
    if (sy > sx)
      target.y = p.y;
    else
      target.x = p.x;
  }
  auto* transform = first.GetComponentAs<Transform>();
  transform->Translation = target - collider.TranslationOffset;
  transform->IsDirty = true;
}

void CollisionSystem::HandleWinContact(RectCollider& collider, GameObject& first, GameObject& second) {
  BoxPair boxes;
  if (!TestOverlap(collider, first, second, boxes) || !boxes.ReachesY) return;
  if (second.GetComponentAs<Timer>()) return;

  second.AddComponent(new Timer(WinBlock::CelebrationTime));
  GameObject* fireworks = manager ? manager->FindObject(Names::WinEffect) : nullptr;
  GameObject* player = manager ? manager->FindObject(Names::Player) : nullptr;
  if (!player) player = &first;
  if (fireworks) {
    auto* at = fireworks->GetComponentAs<Transform>();
    const auto* from = player->GetComponentAs<Transform>();
    if (at && from) {
      at->Translation = from->Translation + FireworksAbovePlayer;
      at->IsDirty = true;
    }
    if (auto* sprite = fireworks->GetComponentAs<Sprite>()) sprite->SetSpriteSource(Names::WinEffectPicture);
    StartAnimation(*fireworks, 0, FireworksFrames, true, FireworksFrameTime);
  } else {
    ReportOnce("scene '" + (manager ? manager->CurrentScene : std::string()) +
               "': no object named \"WinEffect\"; the level is won without fireworks");
  }
  if (auto* sprite = player->GetComponentAs<Sprite>()) sprite->SetAlpha(0.0f);
  if (auto* controller = BehaviorAs<PlayerController>(*player)) {
    controller->MoveSpeed = 0.0f;
    controller->JumpForce = 0.0f;
  }
  if (sound) sound->PlayEvent(Names::FireworksEvent);
}

void CollisionSystem::HandleLoseContact(RectCollider& collider, GameObject& first, GameObject& second) {
  BoxPair boxes;
  if (!TestOverlap(collider, first, second, boxes) || !boxes.ReachesY) return;
  // Once for a side contact, once more for the top or bottom; a NaN separation skips its axis.
  if (boxes.ReachesX && !std::isnan(boxes.Separation.x)) ApplyHazard(first, second);
  if (!std::isnan(boxes.Separation.y)) ApplyHazard(first, second);
}

void CollisionSystem::ApplyHazard(GameObject& player, GameObject& hazard) {
  auto* health = player.GetComponentAs<HealthComponent>();
  auto* controller = BehaviorAs<PlayerController>(player);
  if (!health || !controller) {
    ReportOnce("object '" + player.Name +
               "': a \"Player\" needs \"Health\" and a player controller to be hurt");
    return;
  }
  if (controller->IsHurt) return;
  if (health->CurrentHealth >= 2) {
    health->TakeDamage();
    controller->IsHurt = true;
    controller->NextState = PlayerController::Hurt;
    if (auto* block = BehaviorAs<LoseBlock>(hazard)) EventManager::Instance().Dispatch(block->Effect);
  } else {
    health->TakeDamage();
    if (hud) hud->ShownHealth = 0;
    controller->NextState = PlayerController::Dying;
  }
}

void CollisionSystem::HandleCollectibleContact(RectCollider& collider, GameObject& first,
                                               GameObject& second) {
  BoxPair boxes;
  if (!TestOverlap(collider, first, second, boxes) || !boxes.ReachesY) return;
  if (std::isnan(boxes.ReachesX ? boxes.Separation.x : boxes.Separation.y)) return;
  auto* item = BehaviorAs<Collectible>(second);
  auto* sprite = second.GetComponentAs<Sprite>();
  if (!item || !sprite || item->CurrState == Collectible::Collected || sprite->Alpha == 0.0f) return;
  Collect();
  sprite->SetAlpha(0.0f);
  item->CurrState = Collectible::Collected;
  EventManager::Instance().Dispatch(item->Effect);
}

}  // namespace Nimb
