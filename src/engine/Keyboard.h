#pragma once

#include <cstdint>
#include <functional>

#include "engine/ISystem.h"

namespace Nimb {

// Number of key bits; bits 89 to 93 exist and are never set.
inline constexpr int KeyBitCount = 94;

// GLFW key codes: the keys the game asks for and the ends of the KeyIndex table's ranges.
namespace Keys {
inline constexpr int Space = 32;
inline constexpr int Apostrophe = 39;
inline constexpr int Comma = 44;
inline constexpr int Minus = 45;
inline constexpr int Equal = 61;
inline constexpr int A = 65;
inline constexpr int C = 67;
inline constexpr int D = 68;
inline constexpr int F = 70;
inline constexpr int S = 83;
inline constexpr int V = 86;
inline constexpr int W = 87;
inline constexpr int Y = 89;
inline constexpr int Z = 90;
inline constexpr int RightBracket = 93;
inline constexpr int GraveAccent = 96;
inline constexpr int Escape = 256;
inline constexpr int Enter = 257;
inline constexpr int Tab = 258;
inline constexpr int Delete = 261;
inline constexpr int Right = 262;
inline constexpr int Left = 263;
inline constexpr int Down = 264;
inline constexpr int Up = 265;
inline constexpr int End = 269;
inline constexpr int F1 = 290;
inline constexpr int F8 = 297;
inline constexpr int F9 = 298;
inline constexpr int F12 = 301;
inline constexpr int F25 = 314;
inline constexpr int KeypadSubtract = 333;  // outside the KeyIndex table
inline constexpr int KeypadAdd = 334;       // outside the KeyIndex table
}  // namespace Keys

// The bit of a GLFW key code, or -1 for keys outside the table.
int KeyIndex(int glfwKey);

// Tells gameplay whether a key is held, was just pressed or was just released. The state is
// process-wide: a key counts as held in a step only if some query saw it held in that step. The
// gamepad plays beside the keys: its D-pad or left stick across holds the left and right arrows,
// its south button holds space, and its start's press is escape's (Gamepad).
class Keyboard : public ISystem {
 public:
  static constexpr SystemType Type = KeyboardType;

  // Hands the key handler to the live input source, which runs it for each key the window delivers.
  void Init() override;
  // Rolls the state over: previous = current, then current is cleared; reads the step's gamepad
  // and runs the escape hook on its start's press (unless captured).
  void Update(float dt) override;
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

  // Held now (records the key as held in this step).
  static bool IsKeyDown(int key);
  // Held now and not seen held in the previous step.
  static bool IsKeyTriggered(int key);
  // Seen held in the previous step and up now.
  static bool IsKeyReleased(int key);

  // The key handler: escape's first press (not its repeats or release) runs the escape hook unless
  // the keyboard is captured, F1's first press the editor hook; everything else is ignored.
  static void OnKey(int key, int action);
  // Escape's press from elsewhere (the pad's buttons): the escape hook, unless captured.
  static void PressEscape();
  // What escape does (the pause menu's toggle), installed by the game in its Init (process-wide;
  // a process reset removes it).
  static void SetEscapeHook(std::function<void()> hook);
  // What F1 does (shows or hides the level editor), installed by the editor in its Init.
  static void SetEditorHook(std::function<void()> hook);
  // While captured (the editor is typing into one of its fields), no key counts as held for the
  // game: a key held before the capture is seen released, so none stays stuck down.
  static void SetCaptured(bool captured);
  static bool IsCaptured();
};

}  // namespace Nimb
