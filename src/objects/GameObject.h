#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "objects/IComponent.h"

namespace Nimb {

class Behavior;
class Graphics;

// A named bag of components, kept sorted by ComponentType. Owns its components.
class alignas(64) GameObject {
 public:
  GameObject() = default;
  ~GameObject();
  // Objects are made side by side in one pool (ObjectPool.h), so that a walk over a scene reads
  // memory nearly in a line.
  static void* operator new(std::size_t size);
  static void operator delete(void* object, std::size_t size) noexcept;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  void SetName(const std::string& name) { Name = name; }
  // Sets ArchetypeName and HasArchetype.
  void SetArchetype(const std::string& archetype);
  // Takes ownership and keeps the list sorted (stable: equal types keep insertion order).
  // Null is ignored.
  void AddComponent(IComponent* component);
  // The earliest-added component of that type, or null.
  IComponent* GetComponent(std::int32_t type) const {
    // A kind the object lacks (every step asks each object for some) is answered here, from the
    // object's first line.
    if (type >= 0 && type < 32 && !(kindBits & (1u << type)) && Indexed()) return nullptr;
    return FindComponent(type);
  }
  bool HasComponent(std::int32_t type) const { return GetComponent(type) != nullptr; }
  bool HasBehavior(std::int32_t behaviorType) const;
  // Updates every component in list order; a component added meanwhile is updated in the same pass.
  // Most objects of a scene (the scenery) have nothing that steps: for them neither the component
  // list nor the components are touched.
  void Update(float dt) {
    stepTime = dt;
    if (stepBits != 0 || !Indexed()) UpdateComponents(dt);
  }
  // Lets the object's sprite draw it; objects without a sprite draw nothing.
  void Draw(Graphics& graphics);
  // Copy of another object as the factory's ApplyArchetype makes it: names and flags, clones of
  // every component (a null clone is skipped), then layer weight and parallax strength.
  void CopyFrom(GameObject& source);

  // Typed lookup: GetComponentAs<Transform>() for classes declaring `static constexpr Kind`.
  template <class T>
  T* GetComponentAs() const {
    return static_cast<T*>(GetComponent(T::Kind));
  }

  // The fields every step reads of every object come first, in the object's first cache line
  // (the class is aligned to one): the walks over a scene (the step, the name searches, the
  // collision pass, the order check) then touch one line of each object that has nothing to
  // step, and none of its components.
 private:
  // A bit for each kind below 32 among the first IndexedComponents components (see kindAt).
  std::uint32_t kindBits = 0;

 public:
  float LayerWeight = 1.0f;  // drawing layer; higher is drawn later, on top

 private:
  float stepTime = 0.0f;       // see StepTime
  std::uint16_t stepBits = 0;  // a bit for each indexed component whose Update does something
  std::uint8_t indexed = 0;    // how many components kindAt describes

 public:
  bool MarkedForDeletion = false;  // ask the object manager to take the object out of its list
  std::string Name;
  std::vector<IComponent*> Components;  // owning, sorted by ascending GetType()
  bool HasArchetype = false;

  // Seconds: the dt of the object's last Update, 0 before its first (the time step its sprite
  // hands the shaders).
  float StepTime() const { return stepTime; }

 private:
  // What the object knows of its first IndexedComponents components without reaching into them
  // (every step asks each object for kinds most objects lack, and steps each component): their
  // kinds in the order of Components, the bits above and whether each one's Update does
  // something (IComponent::HasStep). Kept by AddComponent, the one way components are added;
  // while Components holds other than `indexed` components, or more than IndexedComponents, the
  // components themselves are asked.
  static constexpr std::size_t IndexedComponents = 16;
  bool Indexed() const { return Components.size() == indexed && indexed <= IndexedComponents; }
  IComponent* FindComponent(std::int32_t type) const;
  void UpdateComponents(float dt);
  std::int32_t kindAt[IndexedComponents] = {};

 public:
  float ParallaxStrength = 1.0f;  // below 1 the sprite's picture scrolls with the camera
  std::string ArchetypeName;
  // The number the level editor knows the object by, kept by the object rebuilt in its place when
  // an edit is undone or redone; 0 until the editor gives one. Not copied.
  std::uint64_t EditorSerial = 0;
  // The object as the level designs it: the entity of the scene file it was built from (JSON text,
  // with the designer's edits merged in), which a save writes instead of the running object, so
  // that nothing play changed is saved. Empty for an object no file or editor made. Not copied.
  std::string AuthoredEntity;
  // Made by the game while it runs (effects, vines, sparkles): never saved. Not copied.
  bool SpawnedAtRunTime = false;
  // Where the object comes in the level among objects of the same weight (the order its file, or
  // the editor, made them in): a save keeps it, whatever play did to the list's order. Not copied.
  std::uint64_t AuthoredOrder = 0;
};

// The object's first component of type 1 (its behaviour), or null.
Behavior* GetBehavior(GameObject& object);

}  // namespace Nimb
