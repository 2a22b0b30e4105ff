/*
 * Launches a program with fork and exec, its two output streams on pipes, and gathers its text and
 * how it ended. The constructor prepares folders, environment and pipes; Wait then alternates
 * between draining the pipes, checking the child and a short poll. Out and Err grow only through
 * the draining inside Wait. The destructor kills a program that still runs before it deletes the
 * folders.
 */
#include "support/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "objects/GameNames.h"
#include "support/EngineHarness.h"

extern char** environ;

namespace Nimb::Testing {

void CopyDataStartingAtMainMenu(const ScopedWorkDir& dir) {
  dir.CopyFromRepo("Data");
  std::filesystem::remove(dir.Path() + "/Data/" + Names::SplashScenes[0] + ".json");
}

ProgramRun::ProgramRun(const std::string& workDir, const std::vector<std::string>& extraEnvironment)
    : ProgramRun(TOVELUNE_PROGRAM, {}, workDir, extraEnvironment) {}

ProgramRun::ProgramRun(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workDir, const std::vector<std::string>& givenEnvironment) {
  // The player's settings file of the run is its own unless the test names one: no run reads
  // what another left, or the settings of whoever runs the tests. Nor does it keep its shader
  // programs in the user's cache folder.
  std::vector<std::string> extraEnvironment = givenEnvironment;
  // An entry counts as given when it starts with the name and "=". Otherwise mkdtemp fills in the
  // X's of the by-value pattern, and the folder is noted for the destructor to remove. If mkdtemp
  // fails, the variable is left as inherited.
  auto privateUnlessGiven = [&extraEnvironment](const std::string& variable, std::string pattern,
                                                std::string& folder) {
    for (const std::string& entry : extraEnvironment)
      if (entry.rfind(variable + "=", 0) == 0) return;
    if (!mkdtemp(pattern.data())) return;
    folder = pattern;
    extraEnvironment.push_back(variable + "=" + folder);
  };
  privateUnlessGiven("XDG_CONFIG_HOME", "/tmp/nimb-config-XXXXXX", privateConfig);
  privateUnlessGiven("XDG_CACHE_HOME", "/tmp/nimb-cache-XXXXXX", privateCache);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  char state[] = "/tmp/tovelune-state-XXXXXX";
  if (mkdtemp(state)) stateHome = state;
  const std::string stateEntry = "XDG_STATE_HOME=" + stateHome;
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return;
  pid = fork();
  if (pid == 0) {
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    close(outPipe[0]);
    close(errPipe[0]);
    // Done before execv, so a relative program path is looked up from workDir. A failure here or
    // in execv shows up as exit code 127.
    if (chdir(workDir.c_str()) != 0) _exit(127);
    // putenv keeps the pointer it is given, so each entry gets a copy that lasts until execv.
    if (!stateHome.empty()) putenv(strdup(stateEntry.c_str()));
    for (const std::string& entry : extraEnvironment) putenv(strdup(entry.c_str()));
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  outFd = outPipe[0];
  errFd = errPipe[0];
  // Non-blocking reads let Drain stop when a pipe is empty for the moment; otherwise Wait could
  // hang past its deadline.
  fcntl(outFd, F_SETFL, O_NONBLOCK);
  fcntl(errFd, F_SETFL, O_NONBLOCK);
}

ProgramRun::~ProgramRun() {
  if (!ended && pid > 0) {
    kill(pid, SIGKILL);
    Wait(5000);
  }
  if (outFd >= 0) close(outFd);
  if (errFd >= 0) close(errFd);
  std::error_code ignored;
  if (!privateConfig.empty()) std::filesystem::remove_all(privateConfig, ignored);
  if (!privateCache.empty()) std::filesystem::remove_all(privateCache, ignored);
  if (!stateHome.empty()) std::filesystem::remove_all(stateHome, ignored);
}

void ProgramRun::Drain() {
  char buffer[4096];
  for (auto [fd, text] : {std::pair{outFd, &out}, std::pair{errFd, &err}}) {
    if (fd < 0) continue;
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) text->append(buffer, static_cast<size_t>(got));
  }
}

bool ProgramRun::Wait(int timeoutMs) {
  if (pid <= 0) return true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!ended) {
    // Drained on every round, since a child that fills its pipe blocks in its write and would
    // never end.
    Drain();
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      ended = true;
      // An exit with status 3 gives exitCode 3 and endSignal 0; a SIGKILL gives -1 and 9.
      exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      endSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    poll(fds, 2, 20);
  }
  // Picks up what the child wrote between the last drain and its end.
  Drain();
  return true;
}

void ProgramRun::Signal(int signal) {
  // Once the child has been reaped its pid may belong to another process, hence the check of
  // ended.
  if (pid > 0 && !ended) kill(pid, signal);
}

void ProgramRun::CloseOut() {
  if (outFd >= 0) close(outFd);
  // With -1 here, Drain, poll and the destructor all pass over this stream.
  outFd = -1;
}

}  // namespace Nimb::Testing
