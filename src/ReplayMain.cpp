// tovelune-replay: the game with its input recorded, or a recording played back (see
// replay/ReplayProgram.h and docs/InputRecording.md).
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/DataFolders.h"
#include "platform/ProcessSignals.h"
#include "replay/ReplayProgram.h"

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  Nimb::ReplayOptions options;
  std::string error;
  if (!Nimb::ReplayProgram::ParseArguments(arguments, options, error)) {
    std::fprintf(stderr, "tovelune-replay: %s\n%s", error.c_str(), Nimb::ReplayProgram::Usage().c_str());
    return Nimb::ReplayProgram::UsageStatus;
  }
  Nimb::InstallProcessSignalHandlers();
  if (!Nimb::DataFolders::LocateForProgram(error)) {
    std::fprintf(stderr, "tovelune-replay: %s\n", error.c_str());
    return 1;
  }
  // As the game does: keep glibc from trimming the heap under Mesa's software rasteriser.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  std::exit(Nimb::ReplayProgram::Run(options));
}
