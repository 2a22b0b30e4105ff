/*
 * Keeps a game object's components in one list sorted by kind, with a small index of kinds and
 * step flags beside it that answers most questions without touching a component. AddComponent
 * maintains both; lookups and updates use the index while it describes the whole list, and
 * otherwise ask the components themselves. The list owns its components, so copying an object
 * clones them and destroying it deletes them. Objects' own memory comes from a shared pool, except
 * in address sanitizer builds.
 */
#include "objects/GameObject.h"

#include <algorithm>
#include <new>

#include "objects/Behavior.h"
#include "objects/ObjectPool.h"

namespace Nimb {

namespace {

// Under the address sanitizer objects come from the ordinary heap, which it watches for use after
// release and leaks.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Pooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Pooled = false;
#else
constexpr bool Pooled = true;
#endif
#else
constexpr bool Pooled = true;
#endif

constexpr std::size_t ObjectsPerSlab = 128;
static_assert(alignof(GameObject) <= ObjectPool::BlockAlign, "the pool's blocks hold the object's alignment");

// Never destroyed: objects may still be released while the process ends.
ObjectPool& Pool() {
  static ObjectPool* const pool = new ObjectPool(sizeof(GameObject), ObjectsPerSlab);
  return *pool;
}

}  // namespace

void* GameObject::operator new(std::size_t size) {
  // A class derived from this one with a larger size would not fit a pool block, so it takes the
  // aligned heap.
  if (!Pooled || size != sizeof(GameObject))
    return ::operator new(size, std::align_val_t(alignof(GameObject)));
  return Pool().Allocate();
}

void GameObject::operator delete(void* object, std::size_t size) noexcept {
  if (!object) return;
  // Must test the same condition as operator new, so that memory goes back to where it came from.
  if (!Pooled || size != sizeof(GameObject))
    ::operator delete(object, std::align_val_t(alignof(GameObject)));
  else
    Pool().Release(object);
}

GameObject::~GameObject() {
  for (auto it = Components.rbegin(); it != Components.rend(); ++it) delete *it;
}

void GameObject::SetArchetype(const std::string& archetype) {
  ArchetypeName = archetype;
  HasArchetype = true;
}

void GameObject::AddComponent(IComponent* component) {
  if (!component) return;
  component->Owner = this;
  // Stable: after the last component of a kind not above the new one's.
  const std::int32_t kind = component->GetType();
  std::size_t at = Components.size();
  while (at > 0 && (!Components[at - 1] || Components[at - 1]->GetType() > kind)) --at;
  // Asked before the insert, which makes the list one longer than the index until the last line
  // catches up.
  const bool wasIndexed = Indexed();
  Components.insert(Components.begin() + static_cast<std::ptrdiff_t>(at), component);
  // With 16 components indexed, a 17th leaves the index as it is; the sizes then differ, and
  // Indexed() stays false.
  if (!wasIndexed || indexed == IndexedComponents) return;
  for (std::size_t i = indexed; i > at; --i) kindAt[i] = kindAt[i - 1];
  kindAt[at] = kind;
  // Opens a gap at bit `at`: with stepBits 101 and at 1, bit 0 stays and bit 2 moves to bit 3; a
  // stepping newcomer sets bit 1, giving 1011.
  const auto below = static_cast<std::uint16_t>((1u << at) - 1u);
  stepBits = static_cast<std::uint16_t>((stepBits & below) | ((stepBits & ~below) << 1) |
                                        (component->HasStep() ? 1u << at : 0u));
  // Other kinds get no bit, and GetComponent sends them straight to FindComponent.
  if (kind >= 0 && kind < 32) kindBits |= 1u << kind;
  ++indexed;
}

IComponent* GameObject::FindComponent(std::int32_t type) const {
  if (Indexed()) {
    for (std::size_t i = 0; i < indexed; ++i)
      if (kindAt[i] == type) return Components[i];
    return nullptr;
  }
  for (IComponent* component : Components)
    if (component && component->GetType() == type) return component;
  return nullptr;
}

bool GameObject::HasBehavior(std::int32_t behaviorType) const {
  if (Indexed() && !(kindBits & (1u << BehaviorKind))) return false;
  for (IComponent* component : Components)
    if (component && component->GetType() == BehaviorKind &&
        static_cast<Behavior*>(component)->GetBehaviorType() == behaviorType)
      return true;
  return false;
}

void GameObject::UpdateComponents(float dt) {
  // By index: a component added meanwhile (its bits move with it) is updated in the same pass.
  for (size_t i = 0; i < Components.size(); ++i) {
    // Asked anew for each component, since an Update that adds one may outgrow the index.
    if (Indexed() && !(stepBits & (1u << i))) continue;
    if (IComponent* component = Components[i]) component->Update(dt);
  }
}

void GameObject::Draw(Graphics& graphics) {
  if (IComponent* sprite = GetComponent(SpriteKind)) sprite->Draw(graphics);
}

void GameObject::CopyFrom(GameObject& source) {
  Name = source.Name;
  ArchetypeName = source.ArchetypeName;
  MarkedForDeletion = source.MarkedForDeletion;
  HasArchetype = source.HasArchetype;
  // Clones join the components already here; none are replaced.
  for (size_t i = 0; i < source.Components.size(); ++i)
    if (IComponent* component = source.Components[i]) AddComponent(component->Clone());
  LayerWeight = source.LayerWeight;
  ParallaxStrength = source.ParallaxStrength;
}

Behavior* GetBehavior(GameObject& object) {
  // The cast relies on every component of BehaviorKind being a Behavior.
  return static_cast<Behavior*>(object.GetComponent(BehaviorKind));
}

}  // namespace Nimb
