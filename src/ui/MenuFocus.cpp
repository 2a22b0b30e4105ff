/*
 * Moves the keyboard and gamepad focus over the buttons of the topmost menu page. Buttons report
 * their places through Visit, and Update makes the last non-empty group the list for the next
 * step, so the focus works on places one step old. The first Visit of a step reads the keys and
 * later ones share its result.
 */
#include "ui/MenuFocus.h"

#include <algorithm>

#include "engine/Gamepad.h"
#include "engine/Keyboard.h"

namespace Nimb {

void MenuFocus::Update(float) {
  shown.clear();
  for (auto group = groups.rbegin(); group != groups.rend(); ++group)
    if (!group->empty()) {
      shown = *group;
      break;
    }
  // One empty group has to remain, because BeginGroup and Visit both use the last one.
  groups.assign(1, {});
  navigated = arrived = pressed = false;
  // The pad's east goes back where escape does: on a menu, not in play.
  if (!shown.empty() && Gamepad::IsTriggered(PadControl::East)) Keyboard::PressEscape();
}

void MenuFocus::BeginGroup() {
  if (!groups.back().empty()) groups.emplace_back();
}

void MenuFocus::Navigate() {
  navigated = true;
  std::stable_sort(shown.begin(), shown.end(), [](const Place& a, const Place& b) {
    if (a.Centre.y != b.Centre.y) return a.Centre.y > b.Centre.y;
    return a.Centre.x < b.Centre.x;
  });
  const auto at =
      std::find_if(shown.begin(), shown.end(), [&](const Place& p) { return p.Which == focused; });
  if (at == shown.end()) focused = nullptr;
  // Ask for every key, so that each one's history stays whole.
  const bool next = Keyboard::IsKeyTriggered(Keys::Down) | Keyboard::IsKeyTriggered(Keys::Right) |
                    Keyboard::IsKeyTriggered(Keys::Tab) | Gamepad::IsTriggered(PadControl::Down) |
                    Gamepad::IsTriggered(PadControl::Right);
  const bool back = Keyboard::IsKeyTriggered(Keys::Up) | Keyboard::IsKeyTriggered(Keys::Left) |
                    Gamepad::IsTriggered(PadControl::Up) | Gamepad::IsTriggered(PadControl::Left);
  const bool enter = Keyboard::IsKeyTriggered(Keys::Enter) | Gamepad::IsTriggered(PadControl::South);
  if (shown.empty()) return;
  const auto count = static_cast<std::ptrdiff_t>(shown.size());
  if (next != back) {
    std::ptrdiff_t index = 0;
    // With 3 buttons, next from index 2 gives (2 + 1) % 3 = 0 and back from 0 gives (0 + 2) % 3 =
    // 2.
    if (focused)
      index = ((at - shown.begin()) + (next ? 1 : count - 1)) % count;
    else if (back)
      index = count - 1;
    focused = shown[static_cast<std::size_t>(index)].Which;
    arrived = true;
  }
  // Taken after the move, so Enter together with an arrow presses the newly focused button.
  pressed = enter && focused;
}

MenuFocus::Verdict MenuFocus::Visit(const Button* button, Vec2 centre) {
  if (!navigated) Navigate();
  groups.back().push_back({button, centre});
  Verdict verdict;
  verdict.Focused = button == focused;
  verdict.Arrived = verdict.Focused && arrived;
  verdict.Pressed = verdict.Focused && pressed;
  return verdict;
}

}  // namespace Nimb
