#pragma once

#include <set>
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

#include "engine/ISystem.h"

namespace Nimb {

class Engine;
class GameObject;
class GameObjectManager;
class IComponent;

// How the full reader (ReadObject) treats a component key.
enum class FullRead {
  Always,            // always creates the component; reads it when the key is present; attaches it
  CreateReadAttach,  // only when the key is present: create, read, attach
  CreateAttachRead,  // only when the key is present: create, attach, read (Read looks at the owner)
  CreateAttach,      // only when the key is present: create and attach; the value is not read
};

// How the override reader (ApplyOverrides) treats a component key.
enum class OverrideRead {
  NotHandled,                  // the key is ignored
  ExistingReads,               // the object's component reads the value; never creates one
  ExistingOrCreateReadAttach,  // the object's component reads it; without one: create, read, attach
  ExistingOrCreateAttachRead,  // the object's component reads it; without one: create, attach, read
  AddIfMissing,                // without one: create and attach; the value is not read
};

// What a contact of the player with an object of the archetype named like a key does.
enum class Contact { None, Platform, Win, Lose, Collect };

// One component key of scene and archetype files, one row of the table in GameObjectFactory.cpp:
// what it makes and how each reader treats it. A new component is its two files, a CMake line
// and one row there.
struct ComponentKey {
  const char* Key;                      // the member name in the files
  const char* Class;                    // the name its class registered with NIMB_REGISTER_COMPONENT
  int FullPlace;                        // its place in the full reader's order (ascending)
  int OverridePlace;                    // its place in the override reader's order (ascending)
  FullRead Full;                        // how the full reader treats it
  OverrideRead Override;                // how the override reader treats it
  Contact ContactWith = Contact::None;  // the collision response for objects of that archetype
  // For a class that registers no creator (the editor cannot add it): how to make one, and how
  // to know one.
  IComponent* (*MakeInstead)() = nullptr;
  bool (*IsInstance)(const IComponent&) = nullptr;

  // Whether this build has the key's class.
  bool Available() const;
  // A new unattached component for the key (null when its class is not in this build).
  IComponent* Create() const;
  // The object's first component of the key's class, or null.
  IComponent* Find(GameObject& object) const;
};

// The component keys in the order each reader handles them (the rows sorted by their places).
const std::vector<const char*>& FullReadOrder();
const std::vector<const char*>& OverrideReadOrder();

// The row of a key, or null when there is none.
const ComponentKey* FindComponentKey(const std::string& key);

// Turns entities of scene files into objects: loads each archetype once into a prototype, gives
// new objects clones of its components and applies the entity's own keys on top. Entities
// without an archetype (or with the reserved "vfx") are read in full.
class GameObjectFactory : public ISystem {
 public:
  static constexpr SystemType Type = GameObjectFactoryType;

  // The engine under construction; only its system list may be used before Init.
  explicit GameObjectFactory(Engine& engine) : engine(engine) {}
  // Destroys every prototype.
  ~GameObjectFactory() override;
  GameObjectFactory(const GameObjectFactory&) = delete;
  GameObjectFactory& operator=(const GameObjectFactory&) = delete;

  void Init() override {}
  void Update(float) override {}
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

  // A new object of the scene built from one entity of a scene file. An entity whose archetype
  // cannot be loaded is read in full instead, so it still gets its own keys.
  GameObject* BuildEntity(const rapidjson::Value& entity, const std::string& sceneName);
  // Reads a full object description ("Archetype", "Name", component keys) into the object.
  void ReadObject(const rapidjson::Value& description, GameObject& object);
  // Gives the object the prototype's names, flags, component clones, weight and parallax
  // (FindOrLoadArchetype). False (the object unchanged) when there is no prototype of that name.
  bool ApplyArchetype(GameObject& object, const std::string& archetypeName);
  // Applies an entity's own keys over an object made from an archetype.
  void ApplyOverrides(GameObject& object, const rapidjson::Value& entity);
  // The one way to an archetype: the prototype loaded under that name, else one read now from
  // "./Data/Archetypes/<name>.json". Null for the reserved "vfx", and for a file that cannot be
  // read or whose prototype would not be found under `name`: that is reported once and leaves no
  // prototype behind, and the file is not read again (until ForgetFailedArchetypes).
  GameObject* FindOrLoadArchetype(const std::string& archetypeName);
  // The prototype loaded under that name, or null; never reads a file.
  GameObject* LoadedArchetype(const std::string& archetypeName) const;
  // A new default prototype appended to Archetypes (for tests and tools that make their own).
  GameObject* NewArchetype();
  // Forgets which archetype files failed to load, so that the next request reads them again:
  // for runs that change the files under a running engine (the fuzz targets).
  void ForgetFailedArchetypes() { failedArchetypes.clear(); }

  std::vector<GameObject*> Archetypes;  // owning; prototypes live until the factory goes

 private:
  // Reads the archetype file into a new prototype (no checks of name or existing prototypes);
  // the prototype, or null when the file failed.
  GameObject* ReadArchetypeFile(const std::string& archetypeName);
  GameObjectManager* Manager();

  Engine& engine;
  GameObjectManager* manager = nullptr;  // not owned; looked up on first use
  // Archetypes that failed to load: not read again (and not reported again) when asked for.
  std::set<std::string> failedArchetypes;
};

}  // namespace Nimb
