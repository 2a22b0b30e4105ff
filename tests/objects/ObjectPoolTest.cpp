#include "objects/ObjectPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace Nimb {
namespace {

constexpr std::size_t Block = 192;
constexpr std::size_t PerSlab = 4;

std::uintptr_t Address(const void* block) { return reinterpret_cast<std::uintptr_t>(block); }

// Blocks made in a row lie side by side, aligned, slab after slab; a block filled to its end
// leaves its neighbours as they were.
TEST(ObjectPool, MakesBlocksSideBySideAndKeepsThemApart) {
  ObjectPool pool(Block, PerSlab);
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < 2 * PerSlab + 1; ++i) {
    blocks.push_back(pool.Allocate());
    std::memset(blocks.back(), static_cast<int>(i + 1), Block);
  }
  EXPECT_EQ(pool.SlabCount(), 3u);
  EXPECT_EQ(pool.LiveCount(), 2 * PerSlab + 1);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(Address(blocks[i]) % ObjectPool::BlockAlign, 0u) << i;
    if (i % PerSlab != 0) {
      EXPECT_EQ(Address(blocks[i]) - Address(blocks[i - 1]), Block) << i;
    }
    const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
    EXPECT_TRUE(std::all_of(bytes, bytes + Block, [&](unsigned char b) { return b == i + 1; })) << i;
  }
  for (void* block : blocks) pool.Release(block);
  EXPECT_EQ(pool.LiveCount(), 0u);
}

// A released block is the next one given; a slab left empty starts again from its first block,
// and only one empty slab is kept.
TEST(ObjectPool, ReusesWhatWasReleasedAndGivesBackEmptySlabs) {
  ObjectPool pool(Block, PerSlab);
  std::vector<void*> scene;
  for (std::size_t i = 0; i < 3 * PerSlab; ++i) scene.push_back(pool.Allocate());
  void* middle = scene[PerSlab + 1];
  pool.Release(middle);
  EXPECT_EQ(pool.Allocate(), middle);

  // The whole scene goes, last first, as a scene is unloaded.
  for (auto it = scene.rbegin(); it != scene.rend(); ++it) pool.Release(*it);
  EXPECT_EQ(pool.SlabCount(), 1u);
  EXPECT_EQ(pool.LiveCount(), 0u);
  // The next scene is made in a row again, from the kept slab's first block.
  std::vector<void*> next;
  for (std::size_t i = 0; i < PerSlab; ++i) next.push_back(pool.Allocate());
  EXPECT_EQ(pool.SlabCount(), 1u);
  std::vector<void*> slabStarts;
  for (std::size_t i = 0; i < scene.size(); i += PerSlab) slabStarts.push_back(scene[i]);
  EXPECT_NE(std::find(slabStarts.begin(), slabStarts.end(), next.front()), slabStarts.end());
  for (std::size_t i = 1; i < next.size(); ++i)
    EXPECT_EQ(Address(next[i]) - Address(next[i - 1]), Block) << i;
  for (void* block : next) pool.Release(block);
  pool.Release(nullptr);
  EXPECT_EQ(pool.LiveCount(), 0u);
}

// Threads making and releasing blocks at once never get the same live block.
TEST(ObjectPool, NeverGivesOneBlockTwiceAcrossThreads) {
  ObjectPool pool(Block, PerSlab);
  constexpr int Threads = 4, Rounds = 200, Held = 9;
  std::vector<std::vector<void*>> seen(Threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < Threads; ++t)
    workers.emplace_back([&, t] {
      for (int r = 0; r < Rounds; ++r) {
        std::vector<void*> held;
        for (int i = 0; i < Held; ++i) {
          held.push_back(pool.Allocate());
          std::memset(held.back(), t, Block);
        }
        for (void* block : held) {
          const auto* bytes = static_cast<const unsigned char*>(block);
          if (!std::all_of(bytes, bytes + Block, [&](unsigned char b) { return b == t; }))
            seen[t].push_back(block);  // written over by another thread
          pool.Release(block);
        }
      }
    });
  for (std::thread& worker : workers) worker.join();
  for (int t = 0; t < Threads; ++t) EXPECT_TRUE(seen[t].empty()) << "thread " << t;
  EXPECT_EQ(pool.LiveCount(), 0u);
  EXPECT_EQ(pool.SlabCount(), 1u);
}

}  // namespace
}  // namespace Nimb
