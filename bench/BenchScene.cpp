/*
 * Builds the scene's JSON by hand in a single pass, straight into the output stream.
 */
#include "BenchScene.h"

#include <fstream>

namespace Nimb::Bench {

bool WriteGridScene(const std::string& path, const std::string& sceneName, int count) {
  constexpr int Columns = 40;
  constexpr int Spacing = 45;  // world units
  std::ofstream out(path);
  out << R"({"Scene":{"SceneName":")" << sceneName << R"(","Entities":[)";
  for (int i = 0; i < count; ++i) {
    if (i) out << ',';
    // Block 41 falls in column 1, row 1, so its translation is -855, -455.
    out << R"({"Name":"Block)" << i << R"(","Weight":)" << (i % 7) << R"(,"Transform":{"Translation":[)"
        << (i % Columns) * Spacing - 900 << ',' << (i / Columns) * Spacing - 500
        << R"(],"Scale":[40,40]},"Sprite":{"SpriteSource":"Numbers","FrameIndex":)" << (i % 10) << "}}";
  }
  out << "]}}";
  // Flushing first lets a late write error, like a failed open, reach the result.
  return static_cast<bool>(out.flush());
}

}  // namespace Nimb::Bench
