// Tovelune: starts the engine, runs the main loop and ends with status 0.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "platform/DataFolders.h"
#include "platform/ProcessSignals.h"

int main() {
  // Each status line reaches its reader when printed, also when standard output is a pipe or a
  // file and the program is later stopped.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Nimb::InstallProcessSignalHandlers();
  std::string whyNot;
  if (!Nimb::DataFolders::LocateForProgram(whyNot)) {
    std::fprintf(stderr, "Tovelune: %s\n", whyNot.c_str());
    return 1;
  }
  // Keep glibc from trimming the heap: Mesa's software rasteriser re-faults its state otherwise.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  Nimb::Engine& engine = Nimb::Engine::Instance();
  engine.Init();
  Nimb::MainLoop loop(engine);
  loop.Run();
  engine.Shutdown();
  std::exit(0);
}
