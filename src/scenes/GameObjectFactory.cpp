/*
 * Builds game objects from JSON, guided by a table that gives each component key its place in two
 * reading orders and its treatment by each reader. BuildEntity gets an object from the manager,
 * then either copies a prototype into it and applies the entity's keys as overrides, or reads the
 * entity in full. Prototypes are read from archetype files on first use, by the same full reader,
 * and belong to the factory. Names whose file failed are remembered, so FindOrLoadArchetype does
 * not try them again.
 */
#include "scenes/GameObjectFactory.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "engine/DataReport.h"
#include "engine/Engine.h"
#include "engine/JsonRead.h"
#include "objects/ComponentRegistry.h"
#include "objects/Behavior.h"
#include "objects/GameNames.h"
#include "objects/GameObject.h"
#include "objects/Timer.h"
#include "platform/PathInsideFolder.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

namespace {

// Timers have no creator of their own (the editor cannot add one); the factory makes them.
IComponent* MakeTimer() { return new Timer(Timer::FactoryDuration); }
// Timers have no registered creator that could recognise them, so ComponentKey::Find tells them by
// their dynamic type.
bool IsTimer(const IComponent& component) { return dynamic_cast<const Timer*>(&component) != nullptr; }

// The component keys this build reads, one row each: the key, the class that registered under
// that name (NIMB_REGISTER_COMPONENT), its places in the full and the override reader's orders,
// how each reader treats it, and what a contact with an object of the archetype of that name
// does. A scene entry's "Health" changes the health its archetype gives, so that a saved level
// keeps its health settings.
using F = FullRead;
using O = OverrideRead;
// The places decide the reading order, not the position of a row. Timer has places 3 and 1: the
// full reader takes it after Physics (1), the override reader before Physics (2). Key is the JSON
// name and can differ from the registered class, as with Health and HealthComponent.
const ComponentKey ComponentKeys[] = {
    // Key, class, full place, override place, full reader, override reader[, contact].
    {"Transform", "Transform", 0, 0, F::Always, O::ExistingReads},
    {"Physics", "Physics", 1, 2, F::CreateReadAttach, O::ExistingOrCreateAttachRead},
    {"Button", "Button", 2, 6, F::CreateReadAttach, O::ExistingOrCreateReadAttach},
    {"Timer", "Timer", 3, 1, F::CreateReadAttach, O::ExistingOrCreateReadAttach, Contact::None, &MakeTimer,
     &IsTimer},
    {"RectCollider", "RectCollider", 4, 3, F::CreateAttachRead, O::ExistingOrCreateReadAttach},
    {"Health", "HealthComponent", 5, 4, F::CreateAttachRead, O::ExistingOrCreateAttachRead},
    {"Sprite", "Sprite", 6, 5, F::Always, O::ExistingReads},
    {"Animation", "Anim", 7, 8, F::CreateReadAttach, O::ExistingOrCreateAttachRead},
    {"CollectibleOverlay", "CollectibleOverlay", 8, 7, F::CreateAttach, O::AddIfMissing},
    {"SoundEffect", "SoundEffectRegistry", 9, 10, F::CreateReadAttach, O::ExistingOrCreateAttachRead},
    {"PlayerController", "PlayerController", 10, 11, F::CreateAttachRead, O::ExistingReads},
    {"WinBlock", "WinBlock", 11, 12, F::CreateAttachRead, O::ExistingReads, Contact::Win},
    {"LoseBlock", "LoseBlock", 12, 13, F::CreateReadAttach, O::ExistingReads, Contact::Lose},
    {"Platform", "Platform", 13, 14, F::CreateReadAttach, O::ExistingReads, Contact::Platform},
    {"MovingPlatform", "MovingPlatform", 14, 17, F::CreateReadAttach, O::ExistingReads, Contact::Platform},
    {"Collectible", "Collectible", 15, 15, F::CreateReadAttach, O::ExistingReads, Contact::Collect},
    {"CollectibleIconOverlay", "CollectibleIconOverlay", 16, 9, F::CreateAttach, O::AddIfMissing},
    {"BreakPlatform", "BreakPlatform", 17, 16, F::CreateReadAttach, O::ExistingReads, Contact::Platform},
    {"ToyTally", "ToyTally", 18, 18, F::CreateReadAttach, O::ExistingOrCreateReadAttach},
};

// The keys sorted by one of the places.
std::vector<const char*> KeysBy(int ComponentKey::*place) {
  // Pointers are sorted, so the table keeps its own order; the returned keys point at its string
  // literals, which last as long as the program.
  std::vector<const ComponentKey*> rows;
  for (const ComponentKey& row : ComponentKeys) rows.push_back(&row);
  std::stable_sort(rows.begin(), rows.end(),
                   [place](const ComponentKey* a, const ComponentKey* b) { return a->*place < b->*place; });
  std::vector<const char*> keys;
  for (const ComponentKey* row : rows) keys.push_back(row->Key);
  return keys;
}

// The object must be a JSON object, because FindMember asserts on other values. The result points
// into the document and is valid only while that lives.
const rapidjson::Value* Member(const rapidjson::Value& object, const char* key) {
  const auto it = object.FindMember(key);
  return it == object.MemberEnd() ? nullptr : &it->value;
}

bool IsComponentKey(const std::string& key) {
  for (const ComponentKey& row : ComponentKeys)
    if (key == row.Key) return true;
  return false;
}

// Reports every member that no reader knows (a typo, or a key of another format).
void ReportUnknownKeys(const rapidjson::Value& description) {
  for (auto it = description.MemberBegin(); it != description.MemberEnd(); ++it) {
    const std::string key(it->name.GetString(), it->name.GetStringLength());
    // These four describe the object itself rather than a component, so the table has no rows for
    // them.
    if (key == "Archetype" || key == "Name" || key == "Weight" || key == "Parallax Strength" ||
        IsComponentKey(key))
      continue;
    DataError("unknown key \"" + key + "\"; skipped");
  }
}

// For keys the table knows but whose class is not registered. ReportUnknownKeys accepts such keys,
// so they are not reported a second time.
void ReportUnbuilt(const char* key) {
  DataError(std::string("\"") + key + "\": this build has no such component; skipped");
}

void ReportNotObject(const char* key) {
  DataError(std::string("\"") + key + "\" is not an object; not read");
}

}  // namespace

const std::vector<const char*>& FullReadOrder() {
  static const std::vector<const char*> order = KeysBy(&ComponentKey::FullPlace);
  return order;
}

// Begins Transform, Timer, Physics, RectCollider, where the full order begins Transform, Physics,
// Button, Timer. Sorted on the first call and kept.
const std::vector<const char*>& OverrideReadOrder() {
  static const std::vector<const char*> order = KeysBy(&ComponentKey::OverridePlace);
  return order;
}

bool ComponentKey::Available() const { return MakeInstead || ComponentRegistry::Find(Class); }

// Available must hold first: both readers check it and then use the result without a null test.
IComponent* ComponentKey::Create() const {
  if (MakeInstead) return MakeInstead();
  return ComponentRegistry::Create(Class);
}

// The row's own test takes precedence over the registered creator. The first match is returned, so
// with two components of one kind an override reaches the earlier one.
IComponent* ComponentKey::Find(GameObject& object) const {
  ComponentCreator* creator = IsInstance ? nullptr : ComponentRegistry::Find(Class);
  for (IComponent* component : object.Components)
    if (component && (IsInstance ? IsInstance(*component) : creator && creator->Made(*component)))
      return component;
  return nullptr;
}

const ComponentKey* FindComponentKey(const std::string& key) {
  for (const ComponentKey& entry : ComponentKeys)
    if (key == entry.Key) return &entry;
  return nullptr;
}

GameObjectManager* GameObjectFactory::Manager() {
  if (!manager) manager = engine.Get<GameObjectManager>();
  return manager;
}

// The object exists before any component key is read, so a faulty key costs that key and not the
// object. Null comes back only without a manager or when the entity is not an object.
GameObject* GameObjectFactory::BuildEntity(const rapidjson::Value& entity, const std::string& sceneName) {
  GameObjectManager* manager = Manager();
  if (!manager || !entity.IsObject()) return nullptr;
  GameObject* object = manager->CreateObject(sceneName);
  const rapidjson::Value* archetype = Member(entity, "Archetype");
  // An entity with the VFX archetype is read in full, since no file is ever loaded for that name;
  // ReadObject still records the archetype on it.
  const bool fromArchetype =
      archetype && archetype->IsString() && std::string(archetype->GetString()) != Names::VfxArchetype;
  if (fromArchetype) {
    const std::string name(archetype->GetString(), archetype->GetStringLength());
    object->SetArchetype(name);
    if (ApplyArchetype(*object, name)) {
      ApplyOverrides(*object, entity);
    } else {
      // No prototype (reported when its file was read): the entity's own keys still place it.
      ReadObject(entity, *object);
      // ReadObject has just named the object "Jon Doe". An entity with only "Archetype": "Crate"
      // and no usable prototype is called Crate instead.
      if (!Member(entity, "Name")) object->Name = name;
    }
  } else {
    ReadObject(entity, *object);
  }
  // Read here for all paths, because neither ReadObject nor ApplyOverrides reads these two keys.
  ReadFloatMember(entity, "Weight", object->LayerWeight);
  ReadFloatMember(entity, "Parallax Strength", object->ParallaxStrength);
  return object;
}

// Serves both prototypes and entities. Components are made in the table's order, whatever the
// order of the keys in the JSON. Transform and Sprite are made even without their key; the other
// components need theirs.
void GameObjectFactory::ReadObject(const rapidjson::Value& description, GameObject& object) {
  if (!description.IsObject()) return;
  std::string text;
  if (ReadStringMember(description, "Archetype", text)) object.SetArchetype(text);
  if (ReadStringMember(description, "Name", object.Name)) {
    if (object.ArchetypeName.empty() && object.HasArchetype) object.SetArchetype(object.Name);
  } else {
    // An archetype file without a name gets this one too, and so fails the name check in
    // ReadArchetypeFile.
    object.Name = "Jon Doe";
  }

  for (const char* key : FullReadOrder()) {
    const rapidjson::Value* value = Member(description, key);
    const ComponentKey* entry = FindComponentKey(key);
    // Must come before any Create. A missing class is reported only when the description uses its
    // key.
    if (!entry || !entry->Available()) {
      if (value) ReportUnbuilt(key);
      continue;
    }
    if (entry->Full == FullRead::Always) {
      IComponent* component = entry->Create();
      // A value that is not an object is reported, yet the component is still attached, unread.
      if (value) {
        if (value->IsObject())
          component->Read(*value);
        else
          ReportNotObject(key);
      }
      object.AddComponent(component);
      continue;
    }
    if (!value) continue;
    // The key alone is enough and its value is not looked at: "CollectibleOverlay": false adds the
    // overlay too.
    if (entry->Full == FullRead::CreateAttach) {
      object.AddComponent(entry->Create());
      continue;
    }
    // Tested before Create, so a malformed value leaves no component behind.
    if (!value->IsObject()) {
      ReportNotObject(key);
      continue;
    }
    IComponent* component = entry->Create();
    // The row chooses the order: a component whose Read needs its object must be attached first,
    // which is the other branch.
    if (entry->Full == FullRead::CreateReadAttach) {
      component->Read(*value);
      object.AddComponent(component);
    } else {
      object.AddComponent(component);
      component->Read(*value);
    }
  }
  ReportUnknownKeys(description);
}

// Runs after the prototype was copied in. Unlike ReadObject, it makes nothing for an absent key
// and sets no default name, so what the archetype gave stays.
void GameObjectFactory::ApplyOverrides(GameObject& object, const rapidjson::Value& entity) {
  if (!entity.IsObject()) return;
  ReadStringMember(entity, "Name", object.Name);

  for (const char* key : OverrideReadOrder()) {
    const rapidjson::Value* value = Member(entity, key);
    if (!value) continue;
    const ComponentKey* entry = FindComponentKey(key);
    if (!entry || !entry->Available()) {
      ReportUnbuilt(key);
      continue;
    }
    IComponent* existing = entry->Find(object);
    if (entry->Override == OverrideRead::NotHandled) continue;
    // Handled before the object test because the value does not matter here; a component from the
    // archetype is not doubled.
    if (entry->Override == OverrideRead::AddIfMissing) {
      if (!existing) object.AddComponent(entry->Create());
      continue;
    }
    if (!value->IsObject()) {
      ReportNotObject(key);
      continue;
    }
    // Every remaining mode changes a present component in place; the modes differ only when there
    // is none.
    if (existing) {
      existing->Read(*value);
      continue;
    }
    // Reached only without an existing component. "Platform" on an archetype that has none is
    // reported and skipped, while "Physics" is created, attached and then read.
    switch (entry->Override) {
      case OverrideRead::ExistingReads:
        DataError(std::string("\"") + key +
                  "\": the archetype gives the object no such component to change; skipped");
        break;
      case OverrideRead::ExistingOrCreateReadAttach: {
        IComponent* component = entry->Create();
        component->Read(*value);
        object.AddComponent(component);
        break;
      }
      case OverrideRead::ExistingOrCreateAttachRead: {
        IComponent* component = entry->Create();
        object.AddComponent(component);
        component->Read(*value);
        break;
      }
      default:
        break;
    }
  }
  ReportUnknownKeys(entity);
}

// Prototypes are made with new and not through the manager, so the factory has to delete them.
GameObjectFactory::~GameObjectFactory() {
  for (GameObject* prototype : Archetypes) delete prototype;
}

// The prototype is listed before it is filled; a caller that gives up on it must take it out
// again. The list holds pointers, so its growth does not move prototypes.
GameObject* GameObjectFactory::NewArchetype() {
  auto* prototype = new GameObject();
  Archetypes.push_back(prototype);
  return prototype;
}

// Compares Name and not ArchetypeName, which is why ReadArchetypeFile insists that Name equals the
// requested name.
GameObject* GameObjectFactory::LoadedArchetype(const std::string& archetypeName) const {
  for (GameObject* prototype : Archetypes)
    if (prototype->Name == archetypeName) return prototype;
  return nullptr;
}

GameObject* GameObjectFactory::FindOrLoadArchetype(const std::string& archetypeName) {
  if (GameObject* prototype = LoadedArchetype(archetypeName)) return prototype;
  if (archetypeName == Names::VfxArchetype || failedArchetypes.count(archetypeName)) return nullptr;
  return ReadArchetypeFile(archetypeName);
}

// On false the object is unchanged, and BuildEntity falls back to reading the entity in full.
bool GameObjectFactory::ApplyArchetype(GameObject& object, const std::string& archetypeName) {
  GameObject* prototype = FindOrLoadArchetype(archetypeName);
  if (!prototype) return false;
  // Components the object already has are kept.
  object.CopyFrom(*prototype);
  return true;
}

// Makes a new prototype at each call without looking for a loaded one; FindOrLoadArchetype does
// that check first.
GameObject* GameObjectFactory::ReadArchetypeFile(const std::string& archetypeName) {
  const std::string path = "./Data/Archetypes/" + archetypeName + ".json";
  DataContext scope("archetype " + path);
  GameObject* prototype = NewArchetype();
  // A prototype that would never be found (or holds nothing) is dropped at once, so a broken
  // archetype costs one message, not one empty prototype per object that names it.
  const auto discard = [&](const std::string& reason) -> GameObject* {
    DataError(reason + "; no prototype made");
    // Taken off the list before the delete, or the destructor would delete it again.
    Archetypes.erase(std::remove(Archetypes.begin(), Archetypes.end(), prototype), Archetypes.end());
    delete prototype;
    failedArchetypes.insert(archetypeName);
    return nullptr;
  };
  // The name becomes part of the path, so it is checked before the file is opened.
  if (const std::string leaves = WhyPathLeavesFolder(archetypeName); !leaves.empty())
    return discard("the name '" + archetypeName + "' " + leaves);

  rapidjson::Document document;
  std::string whyNot;
  if (!LoadJsonFile(path, document, whyNot)) return discard(whyNot);
  // Only the first member counts: a file that puts another key before "GameObject" is refused. The
  // count is tested first because an empty object has no first member to look at.
  if (!document.IsObject() || document.MemberCount() == 0 ||
      std::string(document.MemberBegin()->name.GetString()) != "GameObject")
    return discard("the first member is not \"GameObject\"");
  const rapidjson::Value& description = document.MemberBegin()->value;
  if (!description.IsObject()) return discard("\"GameObject\" is not an object");

  ReadObject(description, *prototype);
  // Crate.json with "Name": "Box" is refused: a search for Crate would miss it and read the file
  // again for each object.
  if (prototype->Name != archetypeName)
    return discard("\"Name\" is '" + prototype->Name + "', not the archetype's name '" + archetypeName + "'");
  // Only reported: the prototype stays usable, since the lookup goes by Name alone.
  if (!prototype->HasArchetype || prototype->ArchetypeName != archetypeName)
    DataError("\"Archetype\" is not '" + archetypeName + "': objects made from it are saved in full");
  // FindOrLoadArchetype stops at a failed name, so this matters when the file is read again by a
  // direct call.
  failedArchetypes.erase(archetypeName);
  return prototype;
}

}  // namespace Nimb
