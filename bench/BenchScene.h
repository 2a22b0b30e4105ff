#pragma once
// The benchmarks' generated scene: `count` objects on a grid of 40 columns, 45 world units
// apart, each with a transform (40 × 40 units: 27 pixels with the locked camera) and a sprite of
// the shipped digit sheet, layer weights 0 to 6.

#include <string>

namespace Nimb::Bench {

// Writes the scene file; false when it cannot be written.
bool WriteGridScene(const std::string& path, const std::string& sceneName, int count);

}  // namespace Nimb::Bench
