#include "objects/GameObject.h"

#include <algorithm>

#include "objects/Behavior.h"

namespace Nimb {

GameObject::~GameObject() {
  for (auto it = Components.rbegin(); it != Components.rend(); ++it) delete *it;
}

void GameObject::SetArchetype(const std::string& archetype) {
  ArchetypeName = archetype;
  HasArchetype = true;
}

void GameObject::AddComponent(IComponent* component) {
  if (!component) return;
  Components.push_back(component);
  component->Owner = this;
  std::stable_sort(Components.begin(), Components.end(),
                   [](IComponent* a, IComponent* b) { return a->GetType() < b->GetType(); });
}

IComponent* GameObject::GetComponent(std::int32_t type) const {
  for (IComponent* component : Components)
    if (component && component->GetType() == type) return component;
  return nullptr;
}

bool GameObject::HasBehavior(std::int32_t behaviorType) const {
  for (IComponent* component : Components)
    if (component && component->GetType() == BehaviorKind &&
        static_cast<Behavior*>(component)->GetBehaviorType() == behaviorType)
      return true;
  return false;
}

void GameObject::Update(float dt) {
  for (size_t i = 0; i < Components.size(); ++i)
    if (IComponent* component = Components[i]) component->Update(dt);
}

void GameObject::Draw(Graphics& graphics) {
  if (IComponent* sprite = GetComponent(SpriteKind)) sprite->Draw(graphics);
}

void GameObject::CopyFrom(GameObject& source) {
  Name = source.Name;
  ArchetypeName = source.ArchetypeName;
  MarkedForDeletion = source.MarkedForDeletion;
  HasArchetype = source.HasArchetype;
  for (size_t i = 0; i < source.Components.size(); ++i)
    if (IComponent* component = source.Components[i]) AddComponent(component->Clone());
  LayerWeight = source.LayerWeight;
  ParallaxStrength = source.ParallaxStrength;
}

Behavior* GetBehavior(GameObject& object) {
  return static_cast<Behavior*>(object.GetComponent(BehaviorKind));
}

}  // namespace Nimb
