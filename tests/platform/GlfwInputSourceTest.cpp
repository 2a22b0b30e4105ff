// The GLFW-backed input source on a display of the test's own, driven through the X server as a
// player drives it (xdotool's keys and clicks are instant: down and up in one go).
#include "platform/GlfwInputSource.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "support/PrivateDisplay.h"
#include "support/WaitUntil.h"
#include "support/X11Window.h"

namespace Nimb {
namespace {

constexpr int WindowW = 640, WindowH = 360;
constexpr int AnswerMs = 5000;

// A plain window at a known place (no window manager moves it), read through the source.
class GlfwInputSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.Ready()) GTEST_SKIP() << "Xvfb could not be started";
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
    ASSERT_EQ(glfwInit(), GLFW_TRUE);
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    glfwWindowHint(GLFW_DECORATED, GLFW_FALSE);
    handle = glfwCreateWindow(WindowW, WindowH, "InputSourceProbe", nullptr, nullptr);
    ASSERT_NE(handle, nullptr);
    xWindow = x11.WaitForWindow(getpid(), "InputSourceProbe", AnswerMs);
    ASSERT_NE(xWindow, 0u);
    const Testing::WindowGeometry place = x11.Geometry(xWindow);
    windowX = place.x;
    windowY = place.y;
    source.SetWindow(handle);
    // The pointer into the window's middle, and the source seeing it there.
    ASSERT_TRUE(MovePointer(WindowW / 2, WindowH / 2));
    ASSERT_TRUE(PollUntil([&] { return CursorIs(WindowW / 2, WindowH / 2); })) << Cursor();
  }
  void TearDown() override {
    source.SetWindow(nullptr);
    if (handle) glfwDestroyWindow(handle);
    glfwTerminate();
  }

  // The pointer to a point of the window (client pixels; outside it when past its edges).
  bool MovePointer(int x, int y) {
    return Testing::Xdotool("mousemove " + std::to_string(windowX + x) + " " + std::to_string(windowY + y));
  }
  // Polls (as each step does) until `seen` holds, for a few seconds at most.
  bool PollUntil(const std::function<bool()>& seen) {
    return Testing::WaitUntil(
        [&] {
          source.PollEvents();
          return seen();
        },
        AnswerMs, /*everyMs=*/5);
  }
  bool CursorIs(double x, double y) {
    double cx = 0.0, cy = 0.0;
    source.GetCursorPos(cx, cy);
    return cx == x && cy == y;
  }
  std::string Cursor() {
    double cx = 0.0, cy = 0.0;
    source.GetCursorPos(cx, cy);
    return "cursor at " + std::to_string(cx) + ", " + std::to_string(cy);
  }

  Testing::PrivateDisplay display;  // first: the display outlives the window
  Testing::X11Display x11;
  GlfwInputSource& source = GetGlfwInputSource();  // the one the window's handlers tell
  GLFWwindow* handle = nullptr;
  unsigned long xWindow = 0;
  int windowX = 0, windowY = 0;  // on the screen
};

TEST_F(GlfwInputSourceTest, AKeyOrButtonTappedWithinOnePollIsHeldUntilTheNextPollOnly) {
  struct Case {
    const char* xdotool;
    std::function<bool(GlfwInputSource&)> held;
  };
  const Case cases[] = {
      {"key Return", [](GlfwInputSource& s) { return s.IsKeyPressed(GLFW_KEY_ENTER); }},
      {"key Down", [](GlfwInputSource& s) { return s.IsKeyPressed(GLFW_KEY_DOWN); }},
      {"click 1", [](GlfwInputSource& s) { return s.IsMouseButtonPressed(GLFW_MOUSE_BUTTON_LEFT); }},
  };
  for (const Case& c : cases) {
    // Down and up are both queued before the source polls again.
    ASSERT_TRUE(Testing::Xdotool(c.xdotool));
    EXPECT_TRUE(PollUntil([&] { return c.held(source); })) << c.xdotool << ": the tap was lost";
    source.PollEvents();
    EXPECT_FALSE(c.held(source)) << c.xdotool << ": still held a poll after it was let go";
  }
  // Held across polls, a key stays held; let go, it is not.
  ASSERT_TRUE(Testing::Xdotool("keydown space"));
  EXPECT_TRUE(PollUntil([&] { return source.IsKeyPressed(GLFW_KEY_SPACE); }));
  for (int poll = 0; poll < 3; ++poll) {
    source.PollEvents();
    EXPECT_TRUE(source.IsKeyPressed(GLFW_KEY_SPACE)) << "poll " << poll;
  }
  ASSERT_TRUE(Testing::Xdotool("keyup space"));
  EXPECT_TRUE(PollUntil([&] { return !source.IsKeyPressed(GLFW_KEY_SPACE); }));
}

TEST_F(GlfwInputSourceTest, ThePointerLeavingOrCoveredIsOverNoPartOfTheWindowUntilItComesBack) {
  const double outside = GlfwInputSource::CursorOutside;
  // Out past the window's right edge: the last motion GLFW reported was inside.
  ASSERT_TRUE(MovePointer(WindowW + 200, 100));
  EXPECT_TRUE(PollUntil([&] { return CursorIs(outside, outside); })) << Cursor();
  ASSERT_TRUE(MovePointer(100, 50));
  EXPECT_TRUE(PollUntil([&] { return CursorIs(100, 50); })) << Cursor();
  // Another window passes over the game's while the pointer stands still.
  x11.CoverAndUncover(xWindow, 0x203040);
  EXPECT_TRUE(PollUntil([&] { return CursorIs(100, 50); })) << "not back after the cover went: " << Cursor();
}

}  // namespace
}  // namespace Nimb
