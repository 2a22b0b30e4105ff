#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/IImGuiWindow.h"

namespace Nimb {

class GameObjectFactory;
class GameObjectManager;

// The editor window "Object Adder": adds a new object made from the archetype picked from its list
// (with the archetype's components: its picture, its collider), or a plain one with a transform
// and a sprite, named as typed, to the scene selected in the "GameObject List", at the middle of
// the view, and selects it.
class ObjectAdder : public IImGuiWindow {
 public:
  static constexpr std::int32_t WindowType = 3;

  using IImGuiWindow::IImGuiWindow;

  // Looks up the object manager and the factory; fills the archetype list.
  void Init() override;
  void Draw() override;
  std::int32_t GetWindowType() override { return WindowType; }

  std::string Name;
  std::vector<std::string> ArchetypeNames;
  std::int32_t SelectedArchetype = -1;  // -1: none
  std::string AddReport;                // why the last "Add Object" added nothing

 private:
  void AddObject();

  GameObjectManager* objects = nullptr;  // not owned; looked up in Init
  GameObjectFactory* factory = nullptr;  // not owned; looked up in Init
};

}  // namespace Nimb
