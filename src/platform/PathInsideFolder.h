#pragma once
// Paths that data files name (a bank's sound files, archetype names, "OldScene" scene files) are
// read relative to one of the game's folders and must stay inside it. The check is on the text
// alone: an absolute path, or a ".." that climbs above the folder, is refused before anything is
// opened. What lies inside the game's folders (links included) is the game's own.

#include <string>

namespace Nimb {

// Empty when `path`, taken relative to a folder, names something inside it; otherwise what is
// wrong with it, to follow the path in a message: "is an absolute path", "leads out of its
// folder through \"..\"", or "holds a NUL character" (the file opened would not be the one named).
std::string WhyPathLeavesFolder(const std::string& path);

}  // namespace Nimb
