// The program itself, started as a child process on the test display: how it fails without its
// banks, and what it plays through OpenAL Soft's wave-file backend.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/AudioSound.h"
#include "platform/AudioStudio.h"
#include "support/EngineHarness.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace Nimb {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Child {
  pid_t Pid = -1;
  int WaitStatus = 0;
  bool Exited = false;
};

// Starts the program in the current folder with extra environment entries; its standard
// output and error go to stdout.txt and stderr.txt.
Child Start(const std::vector<std::pair<std::string, std::string>>& environment) {
  Child child;
  child.Pid = fork();
  if (child.Pid == 0) {
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    execl(TOVELUNE_PROGRAM, TOVELUNE_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// Waits up to `seconds` for the child to end.
bool Wait(Child& child, double seconds) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < until) {
    if (waitpid(child.Pid, &child.WaitStatus, WNOHANG) == child.Pid) return child.Exited = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void Kill(Child& child) {
  if (child.Exited || child.Pid <= 0) return;
  kill(child.Pid, SIGKILL);
  waitpid(child.Pid, &child.WaitStatus, 0);
  child.Exited = true;
}

// The top-level window whose _NET_WM_PID is `pid` (several programs share the test display).
Window FindWindowOf(Display* display, Window root, pid_t pid) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
  if (pidAtom == None) return 0;
  Window rootReturn, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success && data) {
      if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) found = children[i];
      XFree(data);
    }
    if (!found) found = FindWindowOf(display, children[i], pid);
  }
  if (children) XFree(children);
  return found;
}

// Asks the child's window to close, as a window manager's close button does.
bool CloseWindowOf(pid_t pid) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Window window = FindWindowOf(display, DefaultRootWindow(display), pid);
  if (window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
  }
  XCloseDisplay(display);
  return window != 0;
}

TEST(AudioProgram, WithoutMasterBankItReportsAndExitsWithMinusOne) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program needs a display for its window";
  Testing::ScopedWorkDir dir;
  // Assets as in the repository, but for Master.bank.
  fs::remove("Assets");
  const fs::path repoAssets = fs::path(Testing::RepoRoot()) / "Assets";
  fs::create_directories("Assets/Audio/Audio");
  for (const auto& entry : fs::directory_iterator(repoAssets))
    if (entry.path().filename() != "Audio") fs::create_symlink(entry.path(), "Assets" / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(repoAssets / "Audio/Audio"))
    if (entry.path().filename() != "Master.bank")
      fs::create_symlink(entry.path(), "Assets/Audio/Audio" / entry.path().filename());

  Child child = Start({});
  const bool ended = Wait(child, 30);
  Kill(child);
  ASSERT_TRUE(ended) << "the program did not stop";
  ASSERT_TRUE(WIFEXITED(child.WaitStatus));
  EXPECT_EQ(WEXITSTATUS(child.WaitStatus), 255);
  const std::string out = Testing::ReadFileText("stdout.txt");
  const std::string err = Testing::ReadFileText("stderr.txt");
  const std::string last = "The file 'DebugSystems.log' failed to open\n";
  EXPECT_TRUE(out.size() >= last.size() && out.compare(out.size() - last.size(), last.size(), last) == 0) << out;
  EXPECT_NE(err.find(std::string("FMOD: Unable to load bank: ") + Studio::ErrorString(Studio::ErrFileNotFound) + "\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("Assets/Audio/Audio/Master.bank: no such file"), std::string::npos) << err;
}

TEST(AudioProgram, PlaysItsMusicIntoOpenALsWaveBackend) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program needs a display for its window";
  Testing::ScopedWorkDir dir;
  const std::string wavePath = dir.Path() + "/heard.wav";
  dir.WriteFile("alsoft.conf", "[general]\ndrivers=wave\n[wave]\nfile=" + wavePath + "\n");
  Child child = Start({{"ALSOFT_CONF", dir.Path() + "/alsoft.conf"}, {"ALSOFT_DRIVERS", "wave"}});

  // Let it play about two seconds (the wave backend writes in real time), then close its window.
  const auto until = Clock::now() + std::chrono::seconds(30);
  std::error_code ec;
  auto written = [&] {
    const auto size = fs::file_size(wavePath, ec);
    return ec ? 0 : size;
  };
  while (Clock::now() < until && !Wait(child, 0.05) && written() < 2 * 44100 * 2 * 2) {
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  bool closed = false;
  for (int attempt = 0; attempt < 50 && !child.Exited && !closed; ++attempt) {
    closed = CloseWindowOf(child.Pid);
    if (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const bool ended = child.Exited || Wait(child, 15);
  Kill(child);
  ASSERT_TRUE(closed) << "no window of the program was found\n" << Testing::ReadFileText("stderr.txt");
  ASSERT_TRUE(ended) << "the program did not quit when its window was closed";
  ASSERT_TRUE(WIFEXITED(child.WaitStatus));
  EXPECT_EQ(WEXITSTATUS(child.WaitStatus), 0) << Testing::ReadFileText("stderr.txt");

  Studio::PcmSound heard;
  std::string error;
  ASSERT_TRUE(Studio::ReadWavFile(wavePath, heard, error)) << error;
  ASSERT_GT(heard.Frames(), heard.SampleRate) << "less than a second was written";
  double sum = 0.0;
  float peak = 0.0f;
  for (const float sample : heard.Samples) {
    sum += static_cast<double>(sample) * sample;
    peak = std::max(peak, std::fabs(sample));
  }
  EXPECT_GT(peak, 0.05f);
  EXPECT_GT(std::sqrt(sum / static_cast<double>(heard.Samples.size())), 0.005);
}

}  // namespace
}  // namespace Nimb
