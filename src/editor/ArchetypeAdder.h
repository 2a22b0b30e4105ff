#pragma once

#include <cstdint>
#include <string>

#include "editor/IImGuiWindow.h"

namespace Nimb {

class GameObjectFactory;
class GameObjectManager;

// The editor window "Archetype Adder": one button per archetype, each adding to the scene selected
// in the "GameObject List" a copy of that archetype named as typed.
class ArchetypeAdder : public IImGuiWindow {
 public:
  static constexpr std::int32_t WindowType = 4;

  using IImGuiWindow::IImGuiWindow;

  // Looks up the object manager and the factory.
  void Init() override;
  void Draw() override;
  std::int32_t GetWindowType() override { return WindowType; }

  std::string Name;
  std::string AddReport;  // why the last button added nothing

 private:
  void AddFromArchetype(const std::string& archetype);

  GameObjectManager* objects = nullptr;  // not owned; looked up in Init
  GameObjectFactory* factory = nullptr;  // not owned; looked up in Init
};

}  // namespace Nimb
