/*
 * Issues read prefetches at three distances ahead of the place being drawn. The later steps
 * dereference the object itself, so they work closer in, where an earlier call has probably
 * brought it into the cache.
 */
#include "rendering/DrawPrefetch.h"

#include "objects/GameObject.h"

namespace Nimb {

namespace {
constexpr std::size_t LineBytes = 64;

// Only a hint, for reading (0) and keeping in cache (3); it does not fault on an address past the
// object.
void Fetch(const void* address) { __builtin_prefetch(address, 0, 3); }
}  // namespace

void DrawPrefetch::Ahead(std::size_t at) const {
  const std::size_t count = order.size();
  if (at + ObjectsAhead < count) {
    if (const GameObject* object = order[at + ObjectsAhead]) {
      Fetch(object);
      Fetch(reinterpret_cast<const char*>(object) + LineBytes);
    }
  }
  if (at + ListsAhead < count) {
    if (const GameObject* object = order[at + ListsAhead]; object && !object->Components.empty())
      Fetch(object->Components.data());
  }
  if (at + ComponentsAhead < count) {
    if (const GameObject* object = order[at + ComponentsAhead])
      for (const IComponent* component : object->Components)
        for (std::size_t line = 0; component && line < ComponentLines; ++line)
          Fetch(reinterpret_cast<const char*>(component) + line * LineBytes);
  }
}

}  // namespace Nimb
