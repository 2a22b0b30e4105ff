#pragma once

#include <cstdint>
#include <string>

#include "editor/IImGuiWindow.h"

namespace Nimb {

class ResourceManager;

// The editor window "Sprite Source Adder": loads "./Assets/Art/<texture>.png" cut into the given
// rows and columns and adds it under the typed name to the shared-resources file (so that it is
// there at the next start) and to the sprite-source cache. A name that has a source is refused.
class SpriteSourceAdder : public IImGuiWindow {
 public:
  static constexpr std::int32_t WindowType = 5;

  using IImGuiWindow::IImGuiWindow;

  // Looks up the resource manager.
  void Init() override;
  void Draw() override;
  std::int32_t GetWindowType() override { return WindowType; }

  std::string Name;
  std::int32_t Rows = 0;
  std::int32_t Columns = 0;
  std::string Texture;
  std::string AddReport;  // what the last "Add Sprite Source" did
  bool AddFailed = false;

 private:
  void AddSpriteSource();

  ResourceManager* resources = nullptr;  // not owned; looked up in Init
};

}  // namespace Nimb
