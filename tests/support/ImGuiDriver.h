#pragma once
// Works the level editor's windows as a designer would, in real frames of a drawing engine: the
// pointer and its buttons through the harness's scripted input (the editor reads them there),
// keys and typed characters through the handlers GLFW calls, which also reach the game's own.

#include <initializer_list>
#include <string>
#include <variant>

#include "engine/Math.h"

namespace Nimb::Testing {

class EngineHarness;

// One element of a widget's ID path: a label, or an index pushed with PushID(int).
using IdPart = std::variant<const char*, int>;

class ImGuiDriver {
 public:
  // Takes the window's focus reports away from ImGui: other tests' windows on the shared display
  // take the focus now and then, and ImGui lets go of every key when the window loses it.
  explicit ImGuiDriver(EngineHarness& harness);

  // The id of a widget: the ImGui window's name, then the scopes pushed inside it and finally the
  // widget's label ({"Translation", 0, ""} is the first input of the two-float "Translation").
  static unsigned Id(const std::string& window, std::initializer_list<IdPart> path);
  // The centre of the widget in picture coordinates, found by one frame; false when the widget
  // was not drawn.
  bool Find(const std::string& window, unsigned id, Vec2& centre);
  // Moves the pointer onto the widget and clicks it (a frame held, a frame released).
  void Click(const std::string& window, unsigned id);
  void Click(const std::string& window, std::initializer_list<IdPart> path) {
    Click(window, Id(window, path));
  }
  // Clicks row `row` of a list box, `window` being the list's own child window.
  void ClickRow(const std::string& window, int row);
  // Moves the pointer to a point of the window (client pixels), one frame.
  void MoveTo(Vec2 point);
  // Holds or lets go of the left button, one frame.
  void Press();
  void Release();
  // Types the characters into the field being edited, one frame.
  void Type(const std::string& text);
  // Presses and releases a key (GLFW code) with the given modifier bits, a frame each.
  void Key(int key, int mods = 0);
  // Turns the mouse wheel by `notches` (positive: away from the user) through GLFW's scroll
  // handler, one frame.
  void Wheel(float notches);
  // Steps and draws n frames.
  void Frames(int n = 1);

 private:
  EngineHarness& harness;
};

}  // namespace Nimb::Testing
