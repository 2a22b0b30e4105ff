#pragma once
// A headless engine with one current scene that gameplay tests fill with hand-made objects: the
// cat with all its components, and blocks of any archetype with a behaviour and a box.

#include <string>
#include <vector>

#include "audio/SoundEffectRegistry.h"
#include "audio/SoundEvent.h"
#include "engine/Engine.h"
#include "flow/GameFlow.h"
#include "gameplay/CollisionSystem.h"
#include "gameplay/HealthComponent.h"
#include "gameplay/Physics.h"
#include "gameplay/PlayerController.h"
#include "gameplay/RectCollider.h"
#include "objects/EventManager.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Anim.h"
#include "rendering/Sprite.h"
#include "rendering/VfxEvent.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"
#include "scenes/HudState.h"

namespace Nimb::Testing {

class GameplayWorld {
 public:
  static constexpr const char* Scene = "Level_T";

  GameplayWorld() {
    harness.Init();
    manager = harness.Get<GameObjectManager>();
    flow = harness.Get<GameFlow>();
    collision = harness.Get<CollisionSystem>();
    hud = harness.Get<HudState>();
    manager->CurrentScene = Scene;
  }

  // The cat at `at` with a box of half-size `half`, three health points and one sound of each kind.
  GameObject& AddPlayer(Vec2 at, Vec2 half = {20.0f, 30.0f}) {
    GameObject& player = AddObject("Player", "Player", at, half);
    player.AddComponent(new Physics());
    player.AddComponent(new PlayerController());
    auto* health = new HealthComponent();
    health->MaxHealth = health->CurrentHealth = 3;
    player.AddComponent(health);
    player.AddComponent(new Anim());
    auto* sounds = new SoundEffectRegistry();
    sounds->JumpSounds = {"event:/Jump"};
    sounds->LandSounds = {"event:/Land"};
    sounds->DeathSounds = {"event:/Hurt"};
    player.AddComponent(sounds);
    return player;
  }

  // An object of the archetype with the behaviour (owned by the object) and a box.
  GameObject& AddBlock(const std::string& archetype, Behavior* behavior, Vec2 at, Vec2 half) {
    GameObject& block = AddObject(archetype, archetype, at, half);
    block.AddComponent(behavior);
    return block;
  }

  // A named object with a Transform at `at`, a Sprite and a box of half-size `half`.
  GameObject& AddObject(const std::string& name, const std::string& archetype, Vec2 at, Vec2 half) {
    auto* object = new GameObject();
    object->SetName(name);
    object->SetArchetype(archetype);
    auto* transform = new Transform();
    transform->Translation = at;
    object->AddComponent(transform);
    object->AddComponent(new Sprite());
    auto* collider = new RectCollider();
    collider->Dimensions = half;
    object->AddComponent(collider);
    manager->AddToScene(object, Scene);
    return *object;
  }

  // Records every sound event dispatched from now on instead of playing it.
  void RecordSounds() {
    EventManager::Instance().Subscribe(SoundEventType, [this](IEvent& event) {
      sounds.push_back(static_cast<SoundEvent&>(event).EventPath);
    });
  }
  // Records every effect request dispatched from now on instead of spawning it.
  void RecordEffects() {
    EventManager::Instance().Subscribe(VfxEventType, [this](IEvent& event) {
      auto& effect = static_cast<VfxEvent&>(event);
      effects.push_back(effect);
    });
  }

  // One contact between the cat and the object, as the collision pass makes it.
  void Touch(GameObject& player, GameObject& other) {
    CollisionEvent pair(&player, &other, 0);
    EventManager::Instance().Post(pair);
  }

  static Vec2& At(GameObject& object) { return object.GetComponentAs<Transform>()->Translation; }
  static PlayerController& Controller(GameObject& player) {
    return *static_cast<PlayerController*>(GetBehavior(player));
  }

  EngineHarness harness;
  GameObjectManager* manager = nullptr;
  GameFlow* flow = nullptr;
  CollisionSystem* collision = nullptr;
  HudState* hud = nullptr;
  std::vector<std::string> sounds;
  std::vector<VfxEvent> effects;
};

}  // namespace Nimb::Testing
