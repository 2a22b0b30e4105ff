#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Nimb {

// The toys found in each level of the current run of levels, in the order the levels were first
// finished or left. The game flow keeps it at every scene change: a level that is left keeps its
// count, a level entered again (after a lose) counts afresh, and the main menu starts a new run.
// Nothing of it outlives the process.
class ToyRecord {
 public:
  struct Level {
    std::string Scene;       // the level's scene name ("Level_1")
    std::int32_t Found = 0;  // toys collected before the level was left
    std::int32_t Total = 0;  // the level's toy total ("MaxCollectibles")
  };

  // A new run: no level counts.
  void Clear() { levels.clear(); }
  // The level `scene` was left with `found` of `total` toys: its entry takes them where it stood,
  // or comes last when the level had none.
  void Leave(const std::string& scene, std::int32_t found, std::int32_t total);
  // The level `scene` starts afresh, every toy back in it: what it held no longer counts.
  void Enter(const std::string& scene);

  // Toys found over the levels left, and the toys those levels hold.
  std::int32_t Found() const;
  std::int32_t Total() const;
  const std::vector<Level>& Levels() const { return levels; }

  // Whether every toy of a level (or of a run) was found; never for a total of none.
  static bool Complete(std::int32_t found, std::int32_t total) { return total > 0 && found >= total; }
  // The summary lines, in the game's words: "Level 1: 6 of 8" (underscores of the scene name
  // shown as spaces) and "Total: 14 of 16".
  static std::string LevelLine(const Level& level);
  std::string TotalLine() const;

 private:
  std::vector<Level> levels;
};

}  // namespace Nimb
