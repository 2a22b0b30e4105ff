/*
 * Walks a path part by part and tracks its depth, without touching the disk.
 */
#include "platform/PathInsideFolder.h"

#include <algorithm>
#include <string_view>

namespace Nimb {

std::string WhyPathLeavesFolder(const std::string& path) {
  if (path.find('\0') != std::string::npos) return "holds a NUL character";
  if (!path.empty() && path.front() == '/') return "is an absolute path";
  // Folders entered so far; "a/../../b" climbs above the folder at its second "..".
  int depth = 0;
  for (std::size_t at = 0; at <= path.size();) {
    // For the last part `find` gives npos, which `min` turns into the text's length; `at` then
    // passes the end and the loop stops.
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view part(path.data() + at, end - at);
    if (part == "..") {
      if (--depth < 0) return "leads out of its folder through \"..\"";
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    at = end + 1;
  }
  return "";
}

}  // namespace Nimb
