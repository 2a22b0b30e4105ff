#pragma once

namespace Nimb {

// How the program meets the machine. The game runs with the defaults.
struct PlatformSettings {
  // No window, no GPU and no editor host: for logic tests and replays. Systems that would
  // talk to GLFW or OpenGL do nothing instead; everything else runs as in the game.
  bool Headless = false;
};

// The process's settings; change them before Engine::Init.
PlatformSettings& GetPlatformSettings();

}  // namespace Nimb
