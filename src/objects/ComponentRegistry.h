#pragma once

#include <map>
#include <string>

namespace Nimb {

class IComponent;

// Makes one kind of component by name; one process-wide instance per registered class.
class ComponentCreator {
 public:
  virtual ~ComponentCreator() = default;
  // A new default-constructed, unattached component.
  virtual IComponent* Create() = 0;
  // Whether the component is of the class this creator makes.
  virtual bool Made(const IComponent& component) const {
    (void)component;
    return false;
  }
};

// The process-wide map from component name to creator, in byte-wise name order. The editor
// lists it and adds components through it.
class ComponentRegistry {
 public:
  // Adds the entry unless the name is present already (the first registration wins).
  // Safe to call from module-level initialisers: the map is created on first use.
  static void RegisterComponent(const std::string& name, ComponentCreator* creator);
  // The creator registered under the name, or null.
  static ComponentCreator* Find(const std::string& name);
  // A new component made by the named creator, or null for a name that is not registered.
  static IComponent* Create(const std::string& name);
  static const std::map<std::string, ComponentCreator*>& Entries();

 private:
  static std::map<std::string, ComponentCreator*>& Map();
};

// Defines the creator `<Class>Reg` for a default-constructible component and registers it under
// `name` before the program entry runs. Use once, in the component's source file.
#define NIMB_REGISTER_COMPONENT(Class, name)                                   \
  class Class##Reg : public ::Nimb::ComponentCreator {                         \
   public:                                                                     \
    Class##Reg() { ::Nimb::ComponentRegistry::RegisterComponent(name, this); } \
    ::Nimb::IComponent* Create() override { return new Class(); }              \
    bool Made(const ::Nimb::IComponent& component) const override {            \
      return dynamic_cast<const Class*>(&component) != nullptr;                \
    }                                                                          \
  };                                                                           \
  namespace {                                                                  \
  Class##Reg Class##RegInstance;                                               \
  }

}  // namespace Nimb
