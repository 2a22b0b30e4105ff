/*
 * Turns effect requests into animated objects in the current scene. Requests arrive as events once
 * Init has subscribed, or by a direct Spawn call, and each object placed takes one pool slot. Only
 * ResetPool empties slots, so the pool limits the objects placed between two resets, not those
 * showing at once.
 */
#include "rendering/VFX.h"

#include <algorithm>

#include "engine/Engine.h"
#include "objects/EventManager.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Anim.h"
#include "scenes/GameObjectFactory.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

namespace {
constexpr std::int32_t EffectFrames = 20;
constexpr float EffectFrameTime = 0.03f;
}  // namespace

VFX::VFX(Engine& engine) : engine(engine), pool(PoolSize, nullptr) {}

VFX::~VFX() {
  // The manager goes after this system; it must not keep objects alive for a pool that is gone.
  if (manager && !Engine::ProcessExiting())
    for (GameObject* object : pool) manager->LetGoObject(object);
}

void VFX::Init() {
  manager = engine.Get<GameObjectManager>();
  factory = engine.Get<GameObjectFactory>();
  EventManager::Instance().Subscribe(VfxEventType, EventManager::createEventCallback(this, &VFX::OnVfxEvent));
}

void VFX::OnVfxEvent(VfxEvent event) { Spawn(event.Position, event.Archetype, event.Kind); }

void VFX::Spawn(Vec2 position, const std::string& archetype, std::int32_t kind) {
  switch (kind) {
    case SparkleEffect:
    case VineEffect:
      SpawnOne(position, archetype, false);
      break;
    case SplashEffect:
      SpawnOne(position, archetype, true);
      SpawnOne(position, archetype, false);
      break;
    default:
      break;
  }
}

void VFX::SpawnOne(Vec2 position, const std::string& archetype, bool asSplashTop) {
  if (!manager || !factory) return;
  // Each object looks for its own slot, so a splash that finds one left places its top object and
  // drops the second.
  const auto slot = std::find(pool.begin(), pool.end(), nullptr);
  if (slot == pool.end()) return;
  auto* object = new GameObject();
  object->SpawnedAtRunTime = true;
  *slot = object;
  manager->HoldObject(object);
  factory->ApplyArchetype(*object, archetype);
  if (auto* transform = object->GetComponentAs<Transform>()) {
    transform->Translation = position;
    transform->IsDirty = true;
  }
  // Set after the archetype is applied, so a weight from the archetype cannot replace it.
  if (asSplashTop) object->LayerWeight = SplashLayerWeight;
  manager->AddToScene(object, manager->CurrentScene);
  StartAnimation(*object, 0, EffectFrames, false, EffectFrameTime);
}

void VFX::ResetPool() {
  for (GameObject*& object : pool) {
    // The hold taken in SpawnOne ends here, before the slot loses the pointer that names the
    // object.
    if (manager) manager->LetGoObject(object);
    object = nullptr;
  }
}

}  // namespace Nimb
