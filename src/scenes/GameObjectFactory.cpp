#include "scenes/GameObjectFactory.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "engine/DataReport.h"
#include "engine/Engine.h"
#include "engine/JsonRead.h"
#include "objects/ComponentRegistry.h"
#include "objects/Behavior.h"
#include "objects/GameObject.h"
#include "objects/Timer.h"
#include "platform/PathInsideFolder.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

namespace {

// The object's first component of the kind.
template <ComponentType Kind>
IComponent* FindKind(GameObject& object) {
  return object.GetComponent(Kind);
}

// The object's behaviour, only when it is of that behaviour kind.
template <BehaviorType Kind>
IComponent* FindBehavior(GameObject& object) {
  Behavior* behavior = GetBehavior(object);
  return behavior && behavior->GetBehaviorType() == Kind ? behavior : nullptr;
}

// Timers have no creator of their own (the editor cannot add one); the factory makes them.
IComponent* MakeTimer() { return new Timer(Timer::FactoryDuration); }

// The component keys this build can read. A new component arrives as one entry here: it is made
// by the creator its class registered (NIMB_REGISTER_COMPONENT) and found by its kind, so the
// factory knows components by name and number only. Its key already has its place in both
// reading orders. A behaviour's key finds the object's behaviour only when it is of that
// behaviour's kind. A scene entry's "Health" changes the health its archetype gives, so that a saved level
// keeps its health settings.
const ComponentKey ComponentKeys[] = {
    {"Transform", FullRead::Always, OverrideRead::ExistingReads,
     [] { return ComponentRegistry::Create("Transform"); }, &FindKind<TransformKind>},
    {"Physics", FullRead::CreateReadAttach, OverrideRead::ExistingOrCreateAttachRead,
     [] { return ComponentRegistry::Create("Physics"); }, &FindKind<PhysicsKind>},
    {"Button", FullRead::CreateReadAttach, OverrideRead::ExistingOrCreateReadAttach,
     [] { return ComponentRegistry::Create("Button"); }, &FindBehavior<ButtonBehavior>},
    {"Timer", FullRead::CreateReadAttach, OverrideRead::ExistingOrCreateReadAttach, &MakeTimer,
     &FindKind<TimerKind>},
    {"RectCollider", FullRead::CreateAttachRead, OverrideRead::ExistingOrCreateReadAttach,
     [] { return ComponentRegistry::Create("RectCollider"); }, &FindKind<ColliderKind>},
    {"Health", FullRead::CreateAttachRead, OverrideRead::ExistingOrCreateAttachRead,
     [] { return ComponentRegistry::Create("HealthComponent"); }, &FindKind<HealthKind>},
    {"Sprite", FullRead::Always, OverrideRead::ExistingReads,
     [] { return ComponentRegistry::Create("Sprite"); }, &FindKind<SpriteKind>},
    {"Animation", FullRead::CreateReadAttach, OverrideRead::ExistingOrCreateAttachRead,
     [] { return ComponentRegistry::Create("Anim"); }, &FindKind<AnimKind>},
    {"CollectibleOverlay", FullRead::CreateAttach, OverrideRead::AddIfMissing,
     [] { return ComponentRegistry::Create("CollectibleOverlay"); },
     &FindBehavior<CollectibleOverlayBehavior>},
    {"SoundEffect", FullRead::CreateReadAttach, OverrideRead::ExistingOrCreateAttachRead,
     [] { return ComponentRegistry::Create("SoundEffectRegistry"); }, &FindKind<SoundEffectKind>},
    {"PlayerController", FullRead::CreateAttachRead, OverrideRead::ExistingReads,
     [] { return ComponentRegistry::Create("PlayerController"); }, &FindBehavior<PlayerControllerBehavior>},
    {"WinBlock", FullRead::CreateAttachRead, OverrideRead::ExistingReads,
     [] { return ComponentRegistry::Create("WinBlock"); }, &FindBehavior<WinBlockBehavior>},
    {"LoseBlock", FullRead::CreateReadAttach, OverrideRead::ExistingReads,
     [] { return ComponentRegistry::Create("LoseBlock"); }, &FindBehavior<LoseBlockBehavior>},
    {"Platform", FullRead::CreateReadAttach, OverrideRead::ExistingReads,
     [] { return ComponentRegistry::Create("Platform"); }, &FindBehavior<PlatformBehavior>},
    {"MovingPlatform", FullRead::CreateReadAttach, OverrideRead::ExistingReads,
     [] { return ComponentRegistry::Create("MovingPlatform"); }, &FindBehavior<MovingPlatformBehavior>},
    {"Collectible", FullRead::CreateReadAttach, OverrideRead::ExistingReads,
     [] { return ComponentRegistry::Create("Collectible"); }, &FindBehavior<CollectibleBehavior>},
    {"CollectibleIconOverlay", FullRead::CreateAttach, OverrideRead::AddIfMissing,
     [] { return ComponentRegistry::Create("CollectibleIconOverlay"); },
     &FindBehavior<CollectibleIconOverlayBehavior>},
    {"BreakPlatform", FullRead::CreateReadAttach, OverrideRead::ExistingReads,
     [] { return ComponentRegistry::Create("BreakPlatform"); }, &FindBehavior<BreakPlatformBehavior>},
};

const rapidjson::Value* Member(const rapidjson::Value& object, const char* key) {
  const auto it = object.FindMember(key);
  return it == object.MemberEnd() ? nullptr : &it->value;
}

bool IsComponentKey(const std::string& key) {
  return std::find_if(std::begin(FullReadOrder), std::end(FullReadOrder),
                      [&key](const char* known) { return key == known; }) != std::end(FullReadOrder);
}

// Reports every member that no reader knows (a typo, or a key of another format).
void ReportUnknownKeys(const rapidjson::Value& description) {
  for (auto it = description.MemberBegin(); it != description.MemberEnd(); ++it) {
    const std::string key(it->name.GetString(), it->name.GetStringLength());
    if (key == "Archetype" || key == "Name" || key == "Weight" || key == "Parallax Strength" ||
        IsComponentKey(key))
      continue;
    DataError("unknown key \"" + key + "\"; skipped");
  }
}

void ReportUnbuilt(const char* key) {
  DataError(std::string("\"") + key + "\": this build has no such component; skipped");
}

void ReportNotObject(const char* key) {
  DataError(std::string("\"") + key + "\" is not an object; not read");
}

}  // namespace

const char* const FullReadOrder[18] = {"Transform",
                                       "Physics",
                                       "Button",
                                       "Timer",
                                       "RectCollider",
                                       "Health",
                                       "Sprite",
                                       "Animation",
                                       "CollectibleOverlay",
                                       "SoundEffect",
                                       "PlayerController",
                                       "WinBlock",
                                       "LoseBlock",
                                       "Platform",
                                       "MovingPlatform",
                                       "Collectible",
                                       "CollectibleIconOverlay",
                                       "BreakPlatform"};

const char* const OverrideReadOrder[18] = {"Transform",     "Timer",
                                           "Physics",       "RectCollider",
                                           "Health",        "Sprite",
                                           "Button",        "CollectibleOverlay",
                                           "Animation",     "CollectibleIconOverlay",
                                           "SoundEffect",   "PlayerController",
                                           "WinBlock",      "LoseBlock",
                                           "Platform",      "Collectible",
                                           "BreakPlatform", "MovingPlatform"};

const ComponentKey* FindComponentKey(const std::string& key) {
  for (const ComponentKey& entry : ComponentKeys)
    if (key == entry.Key) return &entry;
  return nullptr;
}

GameObjectManager* GameObjectFactory::Manager() {
  if (!manager) manager = engine.Get<GameObjectManager>();
  return manager;
}

GameObject* GameObjectFactory::BuildEntity(const rapidjson::Value& entity, const std::string& sceneName) {
  GameObjectManager* manager = Manager();
  if (!manager || !entity.IsObject()) return nullptr;
  GameObject* object = manager->CreateObject(sceneName);
  const rapidjson::Value* archetype = Member(entity, "Archetype");
  const bool fromArchetype =
      archetype && archetype->IsString() && std::string(archetype->GetString()) != "vfx";
  if (fromArchetype) {
    const std::string name(archetype->GetString(), archetype->GetStringLength());
    object->SetArchetype(name);
    if (ApplyArchetype(*object, name)) {
      ApplyOverrides(*object, entity);
    } else {
      // No prototype (reported when its file was read): the entity's own keys still place it.
      ReadObject(entity, *object);
      if (!Member(entity, "Name")) object->Name = name;
    }
  } else {
    ReadObject(entity, *object);
  }
  ReadFloatMember(entity, "Weight", object->LayerWeight);
  ReadFloatMember(entity, "Parallax Strength", object->ParallaxStrength);
  return object;
}

void GameObjectFactory::ReadObject(const rapidjson::Value& description, GameObject& object) {
  if (!description.IsObject()) return;
  std::string text;
  if (ReadStringMember(description, "Archetype", text)) object.SetArchetype(text);
  if (ReadStringMember(description, "Name", object.Name)) {
    if (object.ArchetypeName.empty() && object.HasArchetype) object.SetArchetype(object.Name);
  } else {
    object.Name = "Jon Doe";
  }

  for (const char* key : FullReadOrder) {
    const rapidjson::Value* value = Member(description, key);
    const ComponentKey* entry = FindComponentKey(key);
    if (!entry) {
      if (value) ReportUnbuilt(key);
      continue;
    }
    if (entry->Full == FullRead::Always) {
      IComponent* component = entry->Create();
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
    if (entry->Full == FullRead::CreateAttach) {
      object.AddComponent(entry->Create());
      continue;
    }
    if (!value->IsObject()) {
      ReportNotObject(key);
      continue;
    }
    IComponent* component = entry->Create();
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

void GameObjectFactory::ApplyOverrides(GameObject& object, const rapidjson::Value& entity) {
  if (!entity.IsObject()) return;
  ReadStringMember(entity, "Name", object.Name);

  for (const char* key : OverrideReadOrder) {
    const rapidjson::Value* value = Member(entity, key);
    if (!value) continue;
    const ComponentKey* entry = FindComponentKey(key);
    if (!entry) {
      ReportUnbuilt(key);
      continue;
    }
    IComponent* existing = entry->Find(object);
    if (entry->Override == OverrideRead::NotHandled) continue;
    if (entry->Override == OverrideRead::AddIfMissing) {
      if (!existing) object.AddComponent(entry->Create());
      continue;
    }
    if (!value->IsObject()) {
      ReportNotObject(key);
      continue;
    }
    if (existing) {
      existing->Read(*value);
      continue;
    }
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

GameObjectFactory::~GameObjectFactory() {
  for (GameObject* prototype : Archetypes) delete prototype;
}

GameObject* GameObjectFactory::NewArchetype() {
  auto* prototype = new GameObject();
  Archetypes.push_back(prototype);
  return prototype;
}

GameObject* GameObjectFactory::LoadedArchetype(const std::string& archetypeName) const {
  for (GameObject* prototype : Archetypes)
    if (prototype->Name == archetypeName) return prototype;
  return nullptr;
}

GameObject* GameObjectFactory::FindOrLoadArchetype(const std::string& archetypeName) {
  if (GameObject* prototype = LoadedArchetype(archetypeName)) return prototype;
  if (archetypeName == "vfx" || failedArchetypes.count(archetypeName)) return nullptr;
  return ReadArchetypeFile(archetypeName);
}

bool GameObjectFactory::ApplyArchetype(GameObject& object, const std::string& archetypeName) {
  GameObject* prototype = FindOrLoadArchetype(archetypeName);
  if (!prototype) return false;
  // Components the object already has are kept.
  object.CopyFrom(*prototype);
  return true;
}

GameObject* GameObjectFactory::ReadArchetypeFile(const std::string& archetypeName) {
  const std::string path = "./Data/Archetypes/" + archetypeName + ".json";
  DataContext scope("archetype " + path);
  GameObject* prototype = NewArchetype();
  // A prototype that would never be found (or holds nothing) is dropped at once, so a broken
  // archetype costs one message, not one empty prototype per object that names it.
  const auto discard = [&](const std::string& reason) -> GameObject* {
    DataError(reason + "; no prototype made");
    Archetypes.erase(std::remove(Archetypes.begin(), Archetypes.end(), prototype), Archetypes.end());
    delete prototype;
    failedArchetypes.insert(archetypeName);
    return nullptr;
  };
  if (const std::string leaves = WhyPathLeavesFolder(archetypeName); !leaves.empty())
    return discard("the name '" + archetypeName + "' " + leaves);

  rapidjson::Document document;
  std::string whyNot;
  if (!LoadJsonFile(path, document, whyNot)) return discard(whyNot);
  if (!document.IsObject() || document.MemberCount() == 0 ||
      std::string(document.MemberBegin()->name.GetString()) != "GameObject")
    return discard("the first member is not \"GameObject\"");
  const rapidjson::Value& description = document.MemberBegin()->value;
  if (!description.IsObject()) return discard("\"GameObject\" is not an object");

  ReadObject(description, *prototype);
  if (prototype->Name != archetypeName)
    return discard("\"Name\" is '" + prototype->Name + "', not the archetype's name '" + archetypeName + "'");
  if (!prototype->HasArchetype || prototype->ArchetypeName != archetypeName)
    DataError("\"Archetype\" is not '" + archetypeName + "': objects made from it are saved in full");
  failedArchetypes.erase(archetypeName);
  return prototype;
}

}  // namespace Nimb
