// Tovelune: starts the engine, runs the main loop and ends with status 0.
#include <malloc.h>

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/MainLoop.h"

int main() {
  // Keep glibc from trimming the heap: Mesa's software rasteriser re-faults its state otherwise.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  Nimb::Engine& engine = Nimb::Engine::Instance();
  engine.Init();
  Nimb::MainLoop loop(engine);
  loop.Run();
  engine.Shutdown();
  std::exit(0);
}
