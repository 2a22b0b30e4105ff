/*
 * Feeds a table of paths to WhyPathLeavesFolder and compares each reason exactly, an empty one
 * meaning that the path stays inside.
 */
#include "platform/PathInsideFolder.h"

#include <gtest/gtest.h>

namespace Nimb {
namespace {

TEST(PathInsideFolder, RefusesAbsolutePathsAndDotDotsThatClimbOut) {
  const struct {
    // A std::string, since the NUL row gives its length: 16 characters, the NUL and six more make
    // 23. A C string would stop at "Boing.wav" and pass as harmless.
    std::string Path;
    const char* Why;  // "" when it stays inside
  } cases[] = {
      {"Sounds/Boing.wav", ""},
      {"./Data/Level_1.json", ""},
      {"Sounds/../Music/MusicLoop.ogg", ""},
      {"a/b/../../c", ""},
      {"..hidden/x..y/...", ""},  // names that only start or end with dots
      {"/etc/passwd", "is an absolute path"},
      {"//server/share", "is an absolute path"},
      {"../Level_1", "leads out of its folder through \"..\""},
      {"Sounds/../../Master.bank", "leads out of its folder through \"..\""},
      {"a/./../..", "leads out of its folder through \"..\""},
      {"./..", "leads out of its folder through \"..\""},
      {std::string("Sounds/Boing.wav\0/../..", 23), "holds a NUL character"},
  };
  for (const auto& c : cases) EXPECT_EQ(WhyPathLeavesFolder(c.Path), c.Why) << c.Path;
}

}  // namespace
}  // namespace Nimb
