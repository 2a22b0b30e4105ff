#pragma once
// Draws editor panels in a Dear ImGui context of its own, without a window or a renderer, and
// presses their widgets the way a click would, for tests of component panels.

#include <functional>
#include <string>

namespace Nimb::Testing {

class ImGuiPanel {
 public:
  ImGuiPanel();
  ~ImGuiPanel();
  ImGuiPanel(const ImGuiPanel&) = delete;
  ImGuiPanel& operator=(const ImGuiPanel&) = delete;

  // One frame with `draw` inside the window "Panel"; returns the id of the last widget drawn.
  unsigned Draw(const std::function<void()>& draw);
  // Presses the button or checkbox labelled `label` (in the window's ID scope, or in `scope`
  // inside it) once: two frames, the widget acting in the second, as after a click.
  void Press(const std::string& label, const std::function<void()>& draw, const std::string& scope = "");
  // The id a widget labelled `label` has in the panel (in `scope` when given).
  unsigned IdOf(const std::string& label, const std::string& scope = "");
};

}  // namespace Nimb::Testing
