#include "engine/Keyboard.h"

#include <GLFW/glfw3.h>

#include <bitset>
#include <utility>

#include "engine/Engine.h"
#include "engine/Window.h"
#include "platform/InputSource.h"

namespace Nimb {

namespace {

std::bitset<KeyBitCount> current;
std::bitset<KeyBitCount> previous;
std::function<void()> escapeHook;

void KeyCallback(GLFWwindow*, int key, int, int action, int) { Keyboard::OnKey(key, action); }

void ResetKeyState() {
  current.reset();
  previous.reset();
  escapeHook = nullptr;
}
const bool resetHookAdded = (AddProcessResetHook(&ResetKeyState), true);

// Asks the input source whether the key is held and, if so, records it in this step's bits.
bool QueryHeld(int bit, int key) {
  if (!GetInputSource().IsKeyPressed(key)) return false;
  current.set(bit);
  return true;
}

}  // namespace

int KeyIndex(int key) {
  if (key == 32) return 0;
  if (key == 39) return 1;
  if (key >= 44 && key <= 61) return key - 42;
  if (key >= 65 && key <= 93) return key - 45;
  if (key == 96) return 49;
  if (key >= 256 && key <= 269) return key - 206;
  if (key >= 290 && key <= 314) return key - 226;
  return -1;
}

void Keyboard::Init() {
  if (GLFWwindow* window = GetWindowHandle()) glfwSetKeyCallback(window, &KeyCallback);
}

void Keyboard::Update(float) {
  previous = current;
  current.reset();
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
  if (!GetInputSource().IsKeyPressed(key)) return true;
  current.set(bit);
  return false;
}

void Keyboard::OnKey(int key, int action) {
  if (key != GLFW_KEY_ESCAPE || action != GLFW_PRESS) return;
  if (escapeHook) escapeHook();
}

void Keyboard::SetEscapeHook(std::function<void()> hook) { escapeHook = std::move(hook); }

}  // namespace Nimb
