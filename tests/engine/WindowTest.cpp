#include "engine/Window.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/SoundSystem.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

TEST(Window, OpensFullScreenAndSwitchesToWindowedAndBack) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
  Testing::EngineHarness harness(/*headless=*/false);
  harness.Init();
  GLFWwindow* handle = GetWindowHandle();
  ASSERT_NE(handle, nullptr);
  auto* window = harness.Get<Window>();
  int x = -1, y = -1, w = 0, h = 0;
  auto read = [&] {
    glfwPollEvents();
    glfwGetWindowPos(handle, &x, &y);
    glfwGetWindowSize(handle, &w, &h);
  };
  read();
  EXPECT_NE(glfwGetWindowMonitor(handle), nullptr);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);

  window->EnterWindowed();
  read();
  EXPECT_EQ(glfwGetWindowMonitor(handle), nullptr);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 200);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);

  window->EnterFullscreen();
  read();
  EXPECT_NE(glfwGetWindowMonitor(handle), nullptr);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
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
