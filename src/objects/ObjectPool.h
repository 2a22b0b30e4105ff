#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace Nimb {

// Memory for many objects of one size, side by side: blocks of BlockSize bytes, each aligned to
// BlockAlign, carved from slabs of BlocksPerSlab blocks. A scene's objects then lie on few pages
// in the order they were made, and a walk over them reads memory nearly in a line instead of
// hopping between the other allocations made with each of them.
//
// A freed block is reused before a new one is carved. A slab whose blocks are all free starts
// again from its first block; of such empty slabs one is kept for the next allocations and the
// rest are given back. Safe to use from several threads.
class ObjectPool {
 public:
  static constexpr std::size_t BlockAlign = 64;  // bytes; one cache line

  // blockSize: bytes, a multiple of BlockAlign. blocksPerSlab: at least 1.
  ObjectPool(std::size_t blockSize, std::size_t blocksPerSlab);
  // Gives back every slab: whatever still lives in one is gone with it.
  ~ObjectPool();
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // A block of BlockSize bytes, aligned to BlockAlign; throws std::bad_alloc when memory runs out.
  void* Allocate();
  // A block Allocate gave and not yet released; null is ignored.
  void Release(void* block);

  std::size_t BlockSize() const { return blockSize; }
  // Slabs held, empty ones included.
  std::size_t SlabCount() const;
  // Blocks handed out and not released.
  std::size_t LiveCount() const;

 private:
  struct Slab {
    std::byte* base = nullptr;
    std::size_t carved = 0;  // blocks handed out at least once since the slab was (re)started
    std::size_t live = 0;    // blocks handed out and not released
    void* free = nullptr;    // released blocks, each holding the next one's address
  };

  bool HasRoom(const Slab& slab) const { return slab.free || slab.carved < blocksPerSlab; }
  void* Take(Slab& slab);
  // The slab holding the block; slabs.end() for a block of no slab.
  std::vector<Slab>::iterator SlabOf(const void* block);

  const std::size_t blockSize;
  const std::size_t blocksPerSlab;
  mutable std::mutex lock;
  std::vector<Slab> slabs;   // by ascending base
  std::size_t lastUsed = 0;  // index of the slab the last block came from
};

}  // namespace Nimb
