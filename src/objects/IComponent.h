#pragma once

#include <cstdint>
#include <string>

#include <rapidjson/fwd.h>

namespace Nimb {

class GameObject;
class Graphics;
class JsonWriter;

// The number of a component kind, returned by IComponent::GetType.
enum ComponentType : std::int32_t {
  AnimKind = 0,
  BehaviorKind = 1,  // every class derived from Behavior
  PhysicsKind = 2,
  ColliderKind = 3,  // RectCollider
  TransformKind = 4,
  SpriteKind = 5,
  HealthKind = 9,
  SoundEffectKind = 10,
  TimerKind = 11,
};

// Base of all components: one capability of a GameObject. The object owns its components.
class IComponent {
 public:
  IComponent() = default;
  explicit IComponent(std::string name) : Name(std::move(name)) {}

  virtual std::int32_t GetType() = 0;
  // One fixed step; dt in seconds.
  virtual void Update(float dt) { (void)dt; }
  // Configure from the component's JSON object; an absent key leaves the current value.
  virtual void Read(const rapidjson::Value& value) = 0;
  // A new, unattached component of the same class (Owner null).
  virtual IComponent* Clone() = 0;
  // Write the component's JSON member for saving.
  virtual void Write(JsonWriter& writer) = 0;
  // Whether the archetype prototype already supplies this component, so a saved scene leaves it
  // out. Common rule: the prototype's component of the same type is this very component.
  virtual bool CanAttach(GameObject& archetype);
  virtual ~IComponent() = default;
  // Editor widgets (Dear ImGui), drawn inside the component's tree node.
  virtual void Inspect() {}
  // Draws what the component shows of its object; only the sprite draws anything.
  virtual void Draw(Graphics& graphics) { (void)graphics; }

  GameObject* Owner = nullptr;  // non-owning; null until attached
  std::string Name = "Comp";    // the label the editor lists the component under

  IComponent(const IComponent&) = delete;
  IComponent& operator=(const IComponent&) = delete;
};

}  // namespace Nimb
