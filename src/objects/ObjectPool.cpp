/*
 * Hands out fixed-size blocks from slabs kept sorted by address. Allocate tries the slab used
 * last, then the lowest with room, then adds a new one; Release finds a block's slab by its
 * address, so blocks carry no header. The public calls that touch the slabs hold the lock, and
 * Take and SlabOf rely on their caller holding it.
 */
#include "objects/ObjectPool.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <new>

namespace Nimb {

// Sizes round up to a multiple of BlockAlign, with one unit as the minimum: 100 becomes 128, and 0
// becomes 64. This keeps each block in a slab aligned and gives aligned_alloc a size that is a
// multiple of its alignment.
ObjectPool::ObjectPool(std::size_t blockSize, std::size_t blocksPerSlab)
    : blockSize(std::max<std::size_t>(BlockAlign, (blockSize + BlockAlign - 1) / BlockAlign * BlockAlign)),
      blocksPerSlab(std::max<std::size_t>(1, blocksPerSlab)) {}

ObjectPool::~ObjectPool() {
  for (Slab& slab : slabs) std::free(slab.base);
}

// The slab must have room. A released block holds the next free address in its own first bytes, so
// that link is read before the block is handed out.
void* ObjectPool::Take(Slab& slab) {
  void* block = slab.free;
  if (block)
    slab.free = *static_cast<void**>(block);
  else
    block = slab.base + slab.carved++ * blockSize;
  ++slab.live;
  return block;
}

void* ObjectPool::Allocate() {
  std::lock_guard<std::mutex> guard(lock);
  if (lastUsed < slabs.size() && HasRoom(slabs[lastUsed])) return Take(slabs[lastUsed]);
  // The lowest slab with room: a scene made after another was let go fills memory from the bottom.
  for (std::size_t i = 0; i < slabs.size(); ++i)
    if (HasRoom(slabs[i])) {
      lastUsed = i;
      return Take(slabs[i]);
    }
  auto* base = static_cast<std::byte*>(std::aligned_alloc(BlockAlign, blockSize * blocksPerSlab));
  if (!base) throw std::bad_alloc();
  Slab slab;
  slab.base = base;
  const auto at = std::upper_bound(slabs.begin(), slabs.end(), base,
                                   [](const std::byte* b, const Slab& s) { return b < s.base; });
  // The index is taken before the insert, which invalidates the iterator.
  lastUsed = static_cast<std::size_t>(at - slabs.begin());
  slabs.insert(at, slab);
  return Take(slabs[lastUsed]);
}

std::vector<ObjectPool::Slab>::iterator ObjectPool::SlabOf(const void* block) {
  const auto* address = static_cast<const std::byte*>(block);
  auto after = std::upper_bound(slabs.begin(), slabs.end(), address,
                                [](const std::byte* b, const Slab& s) { return b < s.base; });
  // Only the last slab starting at or below the address can hold it; an address below the first
  // base has no such slab.
  if (after == slabs.begin()) return slabs.end();
  auto slab = std::prev(after);
  return address < slab->base + blockSize * blocksPerSlab ? slab : slabs.end();
}

void ObjectPool::Release(void* block) {
  if (!block) return;
  std::lock_guard<std::mutex> guard(lock);
  const auto slab = SlabOf(block);
  assert(slab != slabs.end() && "a block this pool did not give");
  if (slab == slabs.end()) return;
  *static_cast<void**>(block) = slab->free;
  slab->free = block;
  if (--slab->live > 0) return;
  // Empty: it starts again from its first block, and goes if another empty slab is kept already.
  slab->free = nullptr;
  // The free list and the carved count are reset together; with only one reset, a block could be
  // given out twice or lost.
  slab->carved = 0;
  const bool anotherEmpty =
      std::any_of(slabs.begin(), slabs.end(), [&](const Slab& s) { return &s != &*slab && s.live == 0; });
  if (!anotherEmpty) return;
  const auto index = static_cast<std::size_t>(slab - slabs.begin());
  std::free(slab->base);
  slabs.erase(slab);
  // Slabs above the erased one moved down by one. If lastUsed was the erased slab, it now names
  // its successor or the end, which Allocate checks for.
  if (lastUsed > index) --lastUsed;
}

std::size_t ObjectPool::SlabCount() const {
  std::lock_guard<std::mutex> guard(lock);
  return slabs.size();
}

std::size_t ObjectPool::LiveCount() const {
  std::lock_guard<std::mutex> guard(lock);
  std::size_t live = 0;
  for (const Slab& slab : slabs) live += slab.live;
  return live;
}

}  // namespace Nimb
