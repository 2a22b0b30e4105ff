/*
 * Holds the map through which components are made by name; the static creators of
 * NIMB_REGISTER_COMPONENT fill it.
 */
#include "objects/ComponentRegistry.h"

#include "objects/IComponent.h"

namespace Nimb {

std::map<std::string, ComponentCreator*>& ComponentRegistry::Map() {
  // The map does not own the creators: the macro defines them as static objects, and nothing here
  // deletes them.
  static std::map<std::string, ComponentCreator*> map;
  return map;
}

void ComponentRegistry::RegisterComponent(const std::string& name, ComponentCreator* creator) {
  Map().emplace(name, creator);  // keeps an existing entry
}

ComponentCreator* ComponentRegistry::Find(const std::string& name) {
  const auto& map = Map();
  // Looked up with find, since operator[] would add a null entry for an unknown name.
  const auto it = map.find(name);
  return it == map.end() ? nullptr : it->second;
}

IComponent* ComponentRegistry::Create(const std::string& name) {
  ComponentCreator* creator = Find(name);
  return creator ? creator->Create() : nullptr;
}

const std::map<std::string, ComponentCreator*>& ComponentRegistry::Entries() { return Map(); }

}  // namespace Nimb
