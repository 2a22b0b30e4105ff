#pragma once
// How the program meets the signals the system sends it. A request to stop (SIGTERM from the
// session or a service manager, SIGINT from a terminal, SIGHUP when the terminal goes) is only
// noted here; the game picks it up in its next step and closes as if the window's close button
// had been pressed. SIGXFSZ is ignored, so that a write past the file-size limit fails with
// EFBIG and is reported instead of killing the program; SIGPIPE is ignored, so that a reader of
// standard output that goes away (`tovelune | head -1`) makes later writes fail with EPIPE
// instead of killing the game in the middle of a step.

#include <string>

namespace Nimb {

// Installs the handlers; call once at the start of the program.
void InstallProcessSignalHandlers();

// What runs when the program crashes (SIGSEGV, SIGABRT, SIGFPE, SIGBUS): `writer(signal)`, on a
// stack of its own, after which the signal takes its default course (the process ends by it, with
// a core dump where the system makes one). The writer must be async-signal-safe. Null removes it.
void SetCrashWriter(void (*writer)(int signal));
// The stop signal received since the last call (SIGTERM, SIGINT or SIGHUP), or 0; clears it.
int TakeStopSignal();
// The signal's short name, "SIGTERM", "SIGINT", "SIGHUP" (any other: "signal <number>").
std::string StopSignalName(int signal);

}  // namespace Nimb
