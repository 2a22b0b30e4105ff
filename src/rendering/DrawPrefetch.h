#pragma once

#include <cstddef>
#include <vector>

namespace Nimb {

class GameObject;

// Reads ahead of a walk over a draw order. A frame of a scene with thousands of objects waits on
// memory more than it computes: each object, its component list and its components are read
// once a frame, from wherever they were allocated, and a sprite outside the view costs little
// else. Called with the place about to be drawn, it has the memory fetch what the objects a few
// places further on will be read for, in three steps that each rely on the one before having
// arrived: the objects farthest ahead, their component lists nearer, the components' first lines
// nearest. It only fetches: what is drawn, and in which order, stays the walk's.
class DrawPrefetch {
 public:
  explicit DrawPrefetch(const std::vector<GameObject*>& order) : order(order) {}

  void Ahead(std::size_t at) const;

  static constexpr std::size_t ObjectsAhead = 16;
  static constexpr std::size_t ListsAhead = 8;
  static constexpr std::size_t ComponentsAhead = 4;
  // The lines of each component fetched: a sprite reads its first four (its record lies beyond
  // them and is written only when it is drawn).
  static constexpr std::size_t ComponentLines = 4;

 private:
  const std::vector<GameObject*>& order;
};

}  // namespace Nimb
