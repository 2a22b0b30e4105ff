#pragma once

#include <string>
#include <vector>

#include "engine/ISystem.h"
#include "engine/Math.h"
#include "rendering/VfxEvent.h"

namespace Nimb {

class Engine;
class GameObject;
class GameObjectFactory;
class GameObjectManager;

// Places visual effects: each effect request becomes one or two objects built from the named
// archetype, put at the request's position, started on frames 0-19 and handed to the current
// scene, which updates, draws and removes them like any other object. The pool remembers what
// it spawned, one slot per object; a full pool drops further requests.
class VFX : public ISystem {
 public:
  static constexpr SystemType Type = VFXType;
  // Slots of the pool; the pool never grows.
  static constexpr std::size_t PoolSize = 1000;
  // Drawing weight of the first object of a splash: above the level's pictures.
  static constexpr float SplashLayerWeight = 8.4f;

  explicit VFX(Engine& engine);
  ~VFX() override;
  VFX(const VFX&) = delete;
  VFX& operator=(const VFX&) = delete;

  // Resolves the object manager and the factory; subscribes to effect requests.
  void Init() override;
  void Update(float) override {}
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

  // The handler of effect requests (event type 4).
  void OnVfxEvent(VfxEvent event);
  // Kinds 0 and 3 place one object; kind 2 two (the first at weight 8.4); others nothing.
  void Spawn(Vec2 position, const std::string& archetype, std::int32_t kind);
  // Every slot is emptied (the objects stay with their scene until it goes); the game flow calls
  // it at every scene change.
  void ResetPool();

  // Objects placed so far, in slot order; null for an empty slot.
  const std::vector<GameObject*>& Pool() const { return pool; }

 private:
  void SpawnOne(Vec2 position, const std::string& archetype, bool asSplashTop);

  Engine& engine;
  GameObjectManager* manager = nullptr;  // non-owning; resolved in Init
  GameObjectFactory* factory = nullptr;  // non-owning; resolved in Init
  std::vector<GameObject*> pool;         // non-owning slots; held in the manager while filled
};

}  // namespace Nimb
