#include "platform/ProcessSignals.h"

#include <csignal>
#include <initializer_list>
#include <string>

namespace Nimb {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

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
