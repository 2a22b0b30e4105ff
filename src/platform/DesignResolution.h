#pragma once

#include <cstdint>

namespace Nimb {

// The game's fixed design resolution in pixels: the back buffer's size, the window's client size
// and full-screen mode, the aspect ratio the window keeps, and the space the cursor is normalised
// against, whatever size the window really has. Here, at the bottom layer, so every layer sees it.
inline constexpr std::int32_t DesignWidth = 1920;
inline constexpr std::int32_t DesignHeight = 1080;

}  // namespace Nimb
