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

// One component key of scene and archetype files: what it creates and how each reader treats it.
struct ComponentKey {
  const char* Key;
  FullRead Full;
  OverrideRead Override;
  IComponent* (*Create)();           // a new unattached component for the key
  IComponent* (*Find)(GameObject&);  // the object's component for the key, or null
};

// Every component key, in the order the full reader handles them, whether or not its component
// exists in this build (a key without a table entry is reported and skipped).
extern const char* const FullReadOrder[18];
// The keys the override reader handles, in its order (after "Archetype" and "Name").
extern const char* const OverrideReadOrder[18];

// The table entry for a key, or null when no component of this build reads it.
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
