#include "platform/ProcessSignals.h"

#include <csignal>
#include <cstddef>
#include <initializer_list>
#include <string>

namespace Nimb {

namespace {

volatile std::sig_atomic_t stopSignal = 0;
void (*volatile crashWriter)(int) = nullptr;
constexpr int CrashSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS};
// A stack for the crash handler: a crash may come from the main stack running out.
constexpr std::size_t CrashStackBytes = 256 * 1024;
alignas(16) char crashStack[CrashStackBytes];

void OnCrash(int signal) {
  // The handler was reset to the default on entry (SA_RESETHAND): a fault inside the writer ends
  // the program instead of coming back here.
  if (void (*writer)(int) = crashWriter) writer(signal);
  raise(signal);  // delivered once this returns; a fault repeats its instruction and meets it anyway
}

// Only an async-signal-safe store: everything else happens in the game's own step.
void NoteStopSignal(int signal) { stopSignal = signal; }

}  // namespace

void InstallProcessSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = &NoteStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // reads and writes under way carry on
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

void SetCrashWriter(void (*writer)(int signal)) {
  crashWriter = writer;
  if (!writer) {
    for (int signal : CrashSignals) std::signal(signal, SIG_DFL);
    return;
  }
  stack_t stack{};
  stack.ss_sp = crashStack;
  stack.ss_size = sizeof(crashStack);
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = &OnCrash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  for (int signal : CrashSignals) sigaction(signal, &action, nullptr);
}

int TakeStopSignal() {
  const int signal = stopSignal;
  stopSignal = 0;
  return signal;
}

std::string StopSignalName(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      break;
  }
  return "signal " + std::to_string(signal);
}

}  // namespace Nimb
