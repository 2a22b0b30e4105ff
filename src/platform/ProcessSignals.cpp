#include "platform/ProcessSignals.h"

#include <csignal>
#include <initializer_list>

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
}

int TakeStopSignal() {
  const int signal = stopSignal;
  stopSignal = 0;
  return signal;
}

}  // namespace Nimb
