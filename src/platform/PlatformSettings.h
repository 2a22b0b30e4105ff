#pragma once

#include <string>

namespace Nimb {

// How the program meets the machine. The game runs with the defaults.
struct PlatformSettings {
  // No window, no GPU and no editor host: for logic tests and replays. Systems that would
  // talk to GLFW or OpenGL do nothing instead; everything else runs as in the game.
  bool Headless = false;
  // The frame limiter and a swap interval of 1 (see MainLoop). The game turns them on unless
  // TOVELUNE_FRAME_LIMIT=0 is in its environment; tests and benchmarks run without them.
  bool FrameLimit = false;
  // Where linked shader programs are kept between runs (GpuProgramCache.h); empty keeps none. The
  // game keeps them in the user's cache folder; tests and tools compile at every start.
  std::string ProgramCacheFolder;
  // Where the editor keeps recovery copies of unsaved edits and finds those of an earlier run.
  // The game sets it (RecoveryCopies::DefaultFolder); empty, as for tests and replays: none kept.
  std::string RecoveryFolder;
  // The sound system's start (the output's device, the banks) runs on a worker beside the
  // window's and the renderer's set-up, so that the first picture does not wait for it (see
  // SoundSystem::Init). The game turns it on; tests and tools start their sound at once.
  bool SoundStartsInBackground = false;
};

// Whether the environment asks for the frame limiter: TOVELUNE_FRAME_LIMIT unset, or anything
// but "0".
bool FrameLimitFromEnvironment();

// The process's settings; change them before Engine::Init.
PlatformSettings& GetPlatformSettings();

}  // namespace Nimb
