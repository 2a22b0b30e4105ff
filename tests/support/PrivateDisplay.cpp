#include "support/PrivateDisplay.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace Nimb::Testing {

namespace {

constexpr int StartTimeoutMs = 10000;
constexpr int Attempts = 20;
// Display numbers are taken far above those that servers asking for "the first free one" get, and
// spread by process, so that test programs started at the same moment do not meet.
constexpr int FirstNumber = 500;
constexpr int NumberRange = 4000;

bool InUse(int number) {
  const std::string n = std::to_string(number);
  return access(("/tmp/.X" + n + "-lock").c_str(), F_OK) == 0 ||
         access(("/tmp/.X11-unix/X" + n).c_str(), F_OK) == 0;
}

// Whether the server of process `server` has taken display `number`: its lock file names it, and
// a client can connect.
bool Serving(pid_t server, int number) {
  std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
  long owner = 0;
  if (!(lock >> owner) || owner != static_cast<long>(server)) return false;
  Display* display = XOpenDisplay((":" + std::to_string(number)).c_str());
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}

}  // namespace

PrivateDisplay::PrivateDisplay() {
  for (int attempt = 0; attempt < Attempts && name.empty(); ++attempt) {
    const int number = FirstNumber + (static_cast<int>(getpid()) * 7 + attempt * 131) % NumberRange;
    if (InUse(number)) continue;
    const std::string candidate = ":" + std::to_string(number);
    server = fork();
    if (server == 0) {
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      execlp("Xvfb", "Xvfb", candidate.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    if (server < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      if (waitpid(server, nullptr, WNOHANG) == server) {  // it could not take the number
        server = -1;
        break;
      }
      if (Serving(server, number)) {
        name = candidate;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (name.empty() && server > 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
      server = -1;
    }
  }
  if (name.empty()) return;
  if (const char* display = std::getenv("DISPLAY")) {
    previous = display;
    hadPrevious = true;
  }
  setenv("DISPLAY", name.c_str(), 1);
}

PrivateDisplay::~PrivateDisplay() {
  if (server > 0) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
  }
  if (name.empty()) return;
  if (hadPrevious)
    setenv("DISPLAY", previous.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

bool Xdotool(const std::string& arguments) {
  return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace Nimb::Testing
