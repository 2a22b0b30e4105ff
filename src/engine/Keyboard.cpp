#include "engine/Keyboard.h"

#include <GLFW/glfw3.h>

#include <bitset>
#include <utility>

#include "engine/Gamepad.h"
#include "engine/ProcessReset.h"
#include "engine/Window.h"
#include "platform/GlfwInputSource.h"
#include "platform/InputSource.h"

namespace Nimb {

namespace {

std::bitset<KeyBitCount> current;
std::bitset<KeyBitCount> previous;
std::function<void()> escapeHook;
std::function<void()> editorHook;
bool captured = false;

void KeyCallback(GLFWwindow*, int key, int, int action, int) {
  // Escape's press is a window event the input source sees first (a replay plays its own).
  if (key == Keys::Escape && action == GLFW_PRESS) {
    Window::OnLiveEvent(InputEvent::EscapePressed);
    return;
  }
  Keyboard::OnKey(key, action);
}

void ResetKeyState() {
  current.reset();
  previous.reset();
  escapeHook = nullptr;
  editorHook = nullptr;
  captured = false;
}
const bool resetHookAdded = (AddProcessResetHook(&ResetKeyState), true);

// Whether the pad holds what stands for the key in play: the D-pad or the stick for the arrows
// across, the south button for space (the jump, the splash screens' skip, the credits' speed).
bool PadHolds(int key) {
  switch (key) {
    case Keys::Left:
      return Gamepad::IsDown(PadControl::Left);
    case Keys::Right:
      return Gamepad::IsDown(PadControl::Right);
    case Keys::Space:
      return Gamepad::IsDown(PadControl::South);
    default:
      return false;
  }
}

bool Held(int key) { return !captured && (GetInputSource().IsKeyPressed(key) || PadHolds(key)); }

// Asks the input source whether the key is held and, if so, records it in this step's bits.
bool QueryHeld(int bit, int key) {
  if (!Held(key)) return false;
  current.set(bit);
  return true;
}

}  // namespace

int KeyIndex(int key) {
  // Runs of GLFW key codes and the bit of each run's first key; the bits follow one another.
  struct KeyRun {
    int First, Last, FirstBit;
  };
  static constexpr KeyRun Runs[] = {
      {Keys::Space, Keys::Space, 0},
      {Keys::Apostrophe, Keys::Apostrophe, 1},
      {Keys::Comma, Keys::Equal, 2},      // punctuation, digits and the unassigned codes between
      {Keys::A, Keys::RightBracket, 20},  // letters, brackets and backslash
      {Keys::GraveAccent, Keys::GraveAccent, 49},
      {Keys::Escape, Keys::End, 50},  // escape, enter, tab, ..., the arrows, page up and down, home, end
      {Keys::F1, Keys::F25, 64},
  };
  static_assert(Runs[6].FirstBit + (Keys::F25 - Keys::F1) < KeyBitCount);
  for (const KeyRun& run : Runs)
    if (key >= run.First && key <= run.Last) return run.FirstBit + (key - run.First);
  return -1;
}

void Keyboard::Init() {
  // After the live source has noted the key (a tap between two steps is seen by the next).
  if (GetWindowHandle()) GetGlfwInputSource().SetKeyHandler(&KeyCallback);
}

void Keyboard::Update(float) {
  previous = current;
  current.reset();
  Gamepad::Read();
  // The pad's start is escape's press: the window delivers no event for it.
  if (Gamepad::IsTriggered(PadControl::Start)) PressEscape();
}

bool Keyboard::IsKeyDown(int key) {
  const int bit = KeyIndex(key);
  if (bit < 0) return false;
  return QueryHeld(bit, key);
}

bool Keyboard::IsKeyTriggered(int key) {
  const int bit = KeyIndex(key);
  if (bit < 0) return false;
  if (!QueryHeld(bit, key)) return false;
  return !previous.test(bit);
}

bool Keyboard::IsKeyReleased(int key) {
  const int bit = KeyIndex(key);
  if (bit < 0 || !previous.test(bit)) return false;
  if (!Held(key)) return true;
  current.set(bit);
  return false;
}

void Keyboard::OnKey(int key, int action) {
  if (action != GLFW_PRESS) return;
  // Escape in a field the editor is typing into ends the typing; it does not pause the game.
  if (key == Keys::Escape && escapeHook && !captured) escapeHook();
  if (key == Keys::F1 && editorHook) editorHook();
}

void Keyboard::PressEscape() {
  if (escapeHook && !captured) escapeHook();
}

void Keyboard::SetEscapeHook(std::function<void()> hook) { escapeHook = std::move(hook); }

void Keyboard::SetEditorHook(std::function<void()> hook) { editorHook = std::move(hook); }

void Keyboard::SetCaptured(bool value) { captured = value; }

bool Keyboard::IsCaptured() { return captured; }

}  // namespace Nimb
