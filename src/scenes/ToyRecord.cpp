/*
 * Keeps one entry per scene name, so the sums count a level at most once. Leave overwrites or
 * appends an entry, Enter removes it, and both totals are added up afresh from the list at each
 * call.
 */
#include "scenes/ToyRecord.h"

#include <algorithm>

namespace Nimb {

namespace {

std::string Count(std::int32_t found, std::int32_t total) {
  return std::to_string(found) + " of " + std::to_string(total);
}

}  // namespace

void ToyRecord::Leave(const std::string& scene, std::int32_t found, std::int32_t total) {
  for (Level& level : levels)
    if (level.Scene == scene) {
      // Replaces rather than adds: leaving with 3 of 8 and later with 6 of 8 counts 6, not 9.
      level.Found = found;
      level.Total = total;
      return;
    }
  levels.push_back({scene, found, total});
}

void ToyRecord::Enter(const std::string& scene) {
  std::erase_if(levels, [&](const Level& level) { return level.Scene == scene; });
}

std::int32_t ToyRecord::Found() const {
  std::int32_t sum = 0;
  for (const Level& level : levels) sum += level.Found;
  return sum;
}

std::int32_t ToyRecord::Total() const {
  std::int32_t sum = 0;
  for (const Level& level : levels) sum += level.Total;
  return sum;
}

std::string ToyRecord::LevelLine(const Level& level) {
  std::string name = level.Scene;
  std::replace(name.begin(), name.end(), '_', ' ');
  return name + ": " + Count(level.Found, level.Total);
}

std::string ToyRecord::TotalLine() const { return "Total: " + Count(Found(), Total()); }

}  // namespace Nimb
