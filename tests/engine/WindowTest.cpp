#include "engine/Window.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/SoundSystem.h"
#include "platform/PlayerSettings.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

TEST(Window, FitsTheWorkAreaAtSixteenByNineCentredAndKnowsASavedPlaceOffScreen) {
  const struct {
    WindowRect Area, Fitted;
  } cases[] = {
      {{0, 0, 1920, 1080}, {240, 135, 1440, 810}},    {{0, 0, 1366, 768}, {171, 96, 1024, 576}},
      {{0, 27, 1366, 741}, {190, 120, 986, 554}},      // a panel on top: the height decides
      {{1920, 0, 1080, 1920}, {2055, 732, 810, 455}},  // a portrait monitor right of the first
      {{0, 0, 3840, 2160}, {960, 540, 1920, 1080}},    // never larger than the design size
  };
  for (const auto& one : cases) {
    const WindowRect fitted = Window::FitToWorkArea(one.Area);
    EXPECT_EQ(fitted, one.Fitted) << one.Area.Width << "x" << one.Area.Height << ": " << fitted.X << ","
                                  << fitted.Y << " " << fitted.Width << "x" << fitted.Height;
  }
  const WindowRect screens[] = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  EXPECT_TRUE(Window::IsOnScreen({100, 100, 800, 450}, screens, 2));
  EXPECT_TRUE(Window::IsOnScreen({2000, 900, 800, 450}, screens, 2));    // on the second
  EXPECT_FALSE(Window::IsOnScreen({3300, 100, 800, 450}, screens, 2));   // the monitor is gone
  EXPECT_FALSE(Window::IsOnScreen({-500, 100, 800, 450}, screens, 2));   // title bar off screen
  EXPECT_FALSE(Window::IsOnScreen({1850, 1000, 800, 450}, screens, 1));  // a sliver shows
}

// Without a window manager: the window opens full-screen, goes windowed fitted to the screen,
// can be resized, and full screen and back keeps the size the player gave it. (A 1366 x 768
// screen: tests/engine/ProgramTest.cpp.)
TEST(Window, WindowedFitsTheScreenIsResizableAndKeepsItsSizeThroughFullScreen) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  Testing::EngineHarness harness(/*headless=*/false);
  harness.Init();
  GLFWwindow* handle = GetWindowHandle();
  ASSERT_NE(handle, nullptr);
  auto* window = harness.Get<Window>();
  WindowRect now;
  auto read = [&] {
    glfwPollEvents();
    glfwGetWindowPos(handle, &now.X, &now.Y);
    glfwGetWindowSize(handle, &now.Width, &now.Height);
  };
  read();
  EXPECT_NE(glfwGetWindowMonitor(handle), nullptr);
  EXPECT_TRUE(window->IsFullscreen());
  EXPECT_EQ(now, (WindowRect{0, 0, 1920, 1080}));

  window->EnterWindowed();
  read();
  EXPECT_EQ(glfwGetWindowMonitor(handle), nullptr);
  EXPECT_FALSE(window->IsFullscreen());
  EXPECT_EQ(now, (WindowRect{240, 135, 1440, 810}));
  EXPECT_EQ(glfwGetWindowAttrib(handle, GLFW_RESIZABLE), GLFW_TRUE);

  glfwSetWindowSize(handle, 900, 700);  // as a player drags its corner: not 16:9
  read();
  EXPECT_EQ(now.Width, 900);
  EXPECT_EQ(now.Height, 700);
  window->EnterFullscreen();
  read();
  EXPECT_EQ(now, (WindowRect{0, 0, 1920, 1080}));
  window->EnterWindowed();
  read();
  EXPECT_EQ(now, (WindowRect{240, 135, 900, 700}));
  const PlayerSettings& settings = GetPlayerSettings();
  EXPECT_EQ((WindowRect{settings.WindowX, settings.WindowY, settings.WindowWidth, settings.WindowHeight}),
            now);
}

TEST(Window, MinimiseAndRestoreFlipEveryBusAndLeaveThemAsTheyWere) {
  Testing::EngineHarness harness;
  harness.Init();
  auto* sound = harness.Get<SoundSystem>();
  const char* buses[] = {"bus:/", "bus:/Menu", "bus:/Music", "bus:/SFX"};
  sound->SetBusPaused("bus:/Music", true);  // as the pause menu leaves it
  Window::OnIconify(true);
  EXPECT_TRUE(sound->IsBusPaused("bus:/"));
  EXPECT_TRUE(sound->IsBusPaused("bus:/Menu"));
  EXPECT_FALSE(sound->IsBusPaused("bus:/Music"));
  EXPECT_TRUE(sound->IsBusPaused("bus:/SFX"));
  Window::OnIconify(false);
  for (const char* bus : buses) EXPECT_EQ(sound->IsBusPaused(bus), std::string(bus) == "bus:/Music") << bus;
}

}  // namespace
}  // namespace Nimb
