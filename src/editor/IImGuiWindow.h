#pragma once

#include <cstdint>

namespace Nimb {

class LevelEditor;

// Base of the level editor's windows. Each window is owned by the editor's window list.
class IImGuiWindow {
 public:
  explicit IImGuiWindow(LevelEditor& editor) : Editor(&editor) {}
  virtual ~IImGuiWindow() = default;
  // Once, right after every window has been created.
  virtual void Init() {}
  // Every editor draw while the editor is visible, inside the ImGui frame.
  virtual void Draw() {}
  // The window's number; -1 for none.
  virtual std::int32_t GetWindowType() { return -1; }

  LevelEditor* Editor;  // not owned
};

}  // namespace Nimb
