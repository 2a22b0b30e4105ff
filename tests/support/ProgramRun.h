#pragma once
// Runs the built game as a child process, the way a player starts it, and collects what it
// prints and how it ends.

#include <sys/types.h>

#include <string>
#include <vector>

namespace Nimb::Testing {

class ScopedWorkDir;

// The game's fixed lines on standard output: reading its message file at the start, and the two
// trace files it cannot open at the end.
inline constexpr const char* MessageFileLines =
    "the file 'ErrorMessages' opend sucsessfully\n"
    "the file 'ErrorMessages' closed sucsessfully\n";
inline constexpr const char* ShutdownLines =
    "The file 'trace.log' failed to open\n"
    "The file 'DebugSystems.log' failed to open\n";

// Copies the repository's Data into `dir` without the first splash screen's file: the start scene
// then goes straight on to the main menu (the game's way past a scene it cannot read), so that a
// test of what comes after the menu reaches it in a moment instead of through the splash screens.
void CopyDataStartingAtMainMenu(const ScopedWorkDir& dir);

class ProgramRun {
 public:
  // Starts the game in `workDir` with extra environment entries ("NAME=value"). Unless they name
  // XDG_CONFIG_HOME, the run gets a private one (removed with the run), so it starts with the
  // default settings; the same for XDG_CACHE_HOME, so it keeps no shader programs in the user's
  // cache; XDG_STATE_HOME is always a folder of the run's own (removed with it), so that no report
  // lands in the user's home.
  ProgramRun(const std::string& workDir, const std::vector<std::string>& extraEnvironment = {});
  // Starts another program of the build (a path) with its arguments.
  ProgramRun(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& workDir, const std::vector<std::string>& extraEnvironment = {});
  ~ProgramRun();  // kills the program if it still runs
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // Waits up to timeoutMs for the program to end; true if it ended.
  bool Wait(int timeoutMs);
  // Sends a signal (SIGTERM by default).
  void Signal(int signal);
  // Closes the reading end of the program's standard output, as `head -1` does once it has its
  // line: the program's later writes there find no reader.
  void CloseOut();
  bool Running() const { return !ended; }
  int Pid() const { return static_cast<int>(pid); }
  // Exit status when it exited normally, -1 otherwise (killed by a signal, or still running).
  int ExitCode() const { return exitCode; }
  // The signal that ended it, or 0.
  int EndSignal() const { return endSignal; }
  // The program's XDG_STATE_HOME.
  const std::string& StateHome() const { return stateHome; }
  // Everything printed so far (read when the program has ended).
  const std::string& Out() const { return out; }
  const std::string& Err() const { return err; }

 private:
  void Drain();
  pid_t pid = -1;
  int outFd = -1;
  int errFd = -1;
  bool ended = false;
  int exitCode = -1;
  int endSignal = 0;
  std::string stateHome;
  std::string out;
  std::string err;
  std::string privateConfig;  // the run's own XDG_CONFIG_HOME, when it got one
  std::string privateCache;   // the run's own XDG_CACHE_HOME, when it got one
};

}  // namespace Nimb::Testing
