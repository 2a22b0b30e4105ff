/*
 * Starts an X server in a child process, learns its display number through a pipe and points
 * DISPLAY at it until destruction. The name stays empty unless a number arrived, and both Ready
 * and the restoring of DISPLAY depend on that.
 */
#include "support/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace Nimb::Testing {

namespace {
constexpr int StartTimeoutMs = 10000;
}  // namespace

PrivateDisplay::PrivateDisplay(int width, int height) {
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  int ready[2];
  if (pipe(ready) != 0) return;
  server = fork();
  if (server == 0) {
    close(ready[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    const std::string fd = std::to_string(ready[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent must drop its copy of the writing end: if the server fails to start, only then does
  // the read below see the end of the pipe.
  close(ready[1]);
  // The server writes its display number when it accepts connections.
  std::string number;
  pollfd wait{ready[0], POLLIN, 0};
  while (server > 0 && poll(&wait, 1, StartTimeoutMs) > 0) {
    char c = 0;
    if (read(ready[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (number.empty()) return;
  name = ":" + number;
  // Copied into a string because the setenv below may invalidate the pointer getenv returned.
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
