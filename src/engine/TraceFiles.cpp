#include "engine/TraceFiles.h"

#include <cstdio>

#include "engine/Engine.h"

namespace Nimb {

namespace {
std::FILE* traceLog = nullptr;  // never opened: the game keeps no log file
}

TraceFiles::~TraceFiles() {
  if (Engine::ProcessExiting()) return;
  if (traceLog) {
    std::fclose(traceLog);
    traceLog = nullptr;
  } else {
    std::printf("The file 'trace.log' failed to open\n");
  }
}

}  // namespace Nimb
