#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/IImGuiWindow.h"

namespace Nimb {

class GameObject;
class GameObjectManager;

// The editor window of the object selected in the "GameObject List", titled with its name: its
// archetype, layer weight and parallax strength, a component to add by registry name, and one
// tree node per component holding the component's panel.
class ComponentMenu : public IImGuiWindow {
 public:
  static constexpr std::int32_t WindowType = 1;

  using IImGuiWindow::IImGuiWindow;

  // Looks up the object manager and copies the registry's names, in its order.
  void Init() override;
  void Draw() override;
  std::int32_t GetWindowType() override { return WindowType; }

  std::vector<std::string> ComponentNames;
  std::int32_t SelectedKind = -1;  // index into ComponentNames; -1: none
  std::string AddReport;           // why the last "Add Component" added nothing

 private:
  void AddComponent(GameObject& object);

  GameObjectManager* objects = nullptr;  // not owned; looked up in Init
};

}  // namespace Nimb
