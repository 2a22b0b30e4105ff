#include "engine/TraceFiles.h"

#include <cstdio>

namespace Nimb {

namespace {
std::FILE* traceLog = nullptr;  // never opened: the game keeps no log file
}

TraceFiles::~TraceFiles() {
  if (traceLog) {
    std::fclose(traceLog);
    traceLog = nullptr;
  } else {
    std::printf("The file 'trace.log' failed to open\n");
  }
}

}  // namespace Nimb
