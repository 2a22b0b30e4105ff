// The gamepad as the game reads it: the stick counts past its dead zone, and in play the pad holds
// the arrows across and space and its start is escape's press, beside the keyboard.
#include "engine/Gamepad.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Keyboard.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

TEST(Gamepad, TheStickCountsPastItsDeadZoneAndTheDpadAlways) {
  struct Case {
    const char* what;
    float x, y;  // the left stick
    int dpad;    // a D-pad button held, or -1
    bool connected;
    const char* held;  // of L, R, U, D
  };
  const Case cases[] = {
      {"at rest", 0.0f, 0.0f, -1, true, ""},
      {"inside the dead zone", -0.3f, 0.3f, -1, true, ""},
      {"just past it", -0.36f, 0.36f, -1, true, "LD"},
      {"right", 1.0f, 0.0f, -1, true, "R"},
      {"up is negative", 0.0f, -0.9f, -1, true, "U"},
      {"a diagonal", 0.7f, -0.7f, -1, true, "RU"},
      {"the D-pad beside the stick", 0.8f, 0.0f, PadButtons::DpadLeft, true, "LR"},
      {"the D-pad alone", 0.0f, 0.0f, PadButtons::DpadDown, true, "D"},
      {"no pad", 1.0f, 1.0f, PadButtons::DpadUp, false, ""},
  };
  for (const Case& c : cases) {
    GamepadState pad;
    pad.Connected = c.connected;
    pad.Axes[PadAxes::LeftX] = c.x;
    pad.Axes[PadAxes::LeftY] = c.y;
    pad.Axes[PadAxes::LeftTrigger] = pad.Axes[PadAxes::RightTrigger] = 1.0f;  // pressed: not directions
    if (c.dpad >= 0) pad.Hold(c.dpad);
    std::string held;
    for (const auto& [control, letter] : {std::pair{PadControl::Left, 'L'}, std::pair{PadControl::Right, 'R'},
                                          std::pair{PadControl::Up, 'U'}, std::pair{PadControl::Down, 'D'}})
      if (Gamepad::Holds(pad, control)) held += letter;
    EXPECT_EQ(held, c.held) << c.what;
  }
}

TEST(Gamepad, InPlayItHoldsTheArrowsAcrossAndSpaceAndStartIsEscapesPress) {
  Testing::EngineHarness harness;
  harness.Init();
  int escapes = 0;
  Keyboard::SetEscapeHook([&escapes] { ++escapes; });
  ScriptedInputSource& input = harness.Input;

  input.SetPadAxis(PadAxes::LeftX, -1.0f);
  input.SetPadAxis(PadAxes::LeftY, -1.0f);
  input.HoldPadButton(PadButtons::South);
  harness.Step();
  EXPECT_TRUE(Keyboard::IsKeyDown(Keys::Left));
  EXPECT_FALSE(Keyboard::IsKeyDown(Keys::Right));
  EXPECT_FALSE(Keyboard::IsKeyDown(Keys::Up)) << "the stick's up is no jump";
  EXPECT_TRUE(Keyboard::IsKeyTriggered(Keys::Space));
  harness.Step();
  EXPECT_FALSE(Keyboard::IsKeyTriggered(Keys::Space)) << "one press, however long it is held";
  EXPECT_TRUE(Keyboard::IsKeyDown(Keys::Space));
  EXPECT_TRUE(Keyboard::IsKeyDown(Keys::Left));
  input.HoldKey(Keys::Right);  // the keyboard plays beside the pad
  harness.Step();
  EXPECT_TRUE(Keyboard::IsKeyDown(Keys::Right));
  EXPECT_TRUE(Keyboard::IsKeyDown(Keys::Left));
  input.ReleaseKey(Keys::Right);

  input.SetGamepad({});  // unplugged while held: nothing stays down
  harness.Step();
  EXPECT_TRUE(Keyboard::IsKeyReleased(Keys::Left));
  EXPECT_FALSE(Keyboard::IsKeyDown(Keys::Space));
  EXPECT_EQ(escapes, 0);

  input.HoldPadButton(PadButtons::Start);  // plugged in again, start held for ten steps
  harness.Step(10);
  EXPECT_EQ(escapes, 1);
  input.ReleasePadButton(PadButtons::Start);
  harness.Step();
  input.HoldPadButton(PadButtons::Start);
  harness.Step();
  EXPECT_EQ(escapes, 2);
  input.ReleasePadButton(PadButtons::Start);
  harness.Step();

  // While the editor types, the pad is no more the game's than the keys are.
  Keyboard::SetCaptured(true);
  input.HoldPadButton(PadButtons::Start);
  input.HoldPadButton(PadButtons::South);
  harness.Step();
  EXPECT_EQ(escapes, 2);
  EXPECT_FALSE(Keyboard::IsKeyDown(Keys::Space));
}

}  // namespace
}  // namespace Nimb
