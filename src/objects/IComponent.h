#pragma once

#include <cstdint>
#include <string>

#include <rapidjson/fwd.h>

namespace Nimb {

class FieldTable;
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
  // False for a component whose Update does nothing: its object leaves it out of the step. Asked
  // once, when the component is added to its object.
  virtual bool HasStep() const { return true; }
  // Configure from the component's JSON object; an absent key leaves the current value.
  // By default reads the keys of the field table.
  virtual void Read(const rapidjson::Value& value);
  // A new, unattached component of the same class (Owner null).
  virtual IComponent* Clone() = 0;
  // Write the component's JSON member for saving. By default writes the field table.
  virtual void Write(JsonWriter& writer);
  // Whether the archetype prototype already supplies this component, so a saved scene leaves it
  // out. Common rule: the prototype's component of the same type is this very component.
  virtual bool CanAttach(GameObject& archetype);
  // Write the component for an object built from `archetype` whose component CanAttach did not
  // leave out. Reading an entity's member over a clone replaces what it names, so by default the
  // whole component is written; a component whose reading adds to the clone's writes only what it
  // adds, so that saving and reading back leaves the object as it was.
  virtual void WriteOverArchetype(JsonWriter& writer, GameObject& archetype);
  virtual ~IComponent() = default;
  // Editor widgets, drawn inside the component's tree node: the panel the editor registered for
  // the class, or the editor's walk of the field table (see ComponentPanels).
  virtual void Inspect();
  // The table stating the component's fields once (FieldTable.h), or null for a component that
  // has none. Read, Write, Clone and the editor panel walk it.
  virtual const FieldTable* Fields() { return nullptr; }
  // Draws what the component shows of its object; only the sprite draws anything.
  virtual void Draw(Graphics& graphics) { (void)graphics; }

  GameObject* Owner = nullptr;  // non-owning; null until attached
  std::string Name = "Comp";    // the label the editor lists the component under

  IComponent(const IComponent&) = delete;
  IComponent& operator=(const IComponent&) = delete;
};

}  // namespace Nimb
