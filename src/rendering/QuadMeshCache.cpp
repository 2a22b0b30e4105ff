/*
 * Keeps vertex buffers by mesh kind in a process-wide map and hands out pointers to its slots.
 * GetQuadMesh fills the unit quad's slot on a miss, once there is a graphics device.
 * ReleaseQuadMeshes empties the map, called directly or as a process reset hook, and slot pointers
 * taken before that must not be used afterwards.
 */
#include "rendering/QuadMeshCache.h"

#include <unordered_map>

#include "engine/ProcessReset.h"
#include "platform/Gpu.h"
#include "rendering/Graphics.h"

namespace Nimb {

namespace {

struct QuadVertex {
  float Position[4];
  float Second[4];  // texture coordinate (u, v: v = 0 is the top of the picture) or colour
};
static_assert(sizeof(QuadVertex) == 32);

constexpr QuadVertex UnitQuad[4] = {
    {{0.5f, 0.5f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}},
    {{-0.5f, 0.5f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},
    {{-0.5f, -0.5f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}},
    {{0.5f, -0.5f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f}},
};

// Never destroyed: slots may be referenced by sprites until the very end of the process.
std::unordered_map<std::int32_t, std::shared_ptr<GpuBuffer>>& Cache() {
  static auto* cache = new std::unordered_map<std::int32_t, std::shared_ptr<GpuBuffer>>();
  return *cache;
}

const bool resetHookAdded = (AddProcessResetHook(&ReleaseQuadMeshes), true);

}  // namespace

const float* UnitQuadVertexData() { return reinterpret_cast<const float*>(UnitQuad); }

std::shared_ptr<GpuBuffer>* GetQuadMesh(std::int32_t kind) {
  auto& cache = Cache();
  auto found = cache.find(kind);
  if (found == cache.end()) {
    GpuDevice* device = GetGraphicsDevice();
    if (!device) return nullptr;
    GpuBufferDesc desc;
    desc.ByteWidth = sizeof UnitQuad;
    desc.Usage = GpuUsage::Immutable;
    desc.BindFlags = GpuBindVertexBuffer;
    auto buffer = device->CreateBuffer(desc, UnitQuad);
    if (!buffer) return nullptr;
    // The quad goes under its own kind whatever was asked for, so a miss on kind 5 makes the quad
    // and still returns null.
    cache[UnitQuadMesh] = std::move(buffer);
    found = cache.find(kind);
    if (found == cache.end()) return nullptr;
  }
  // An unordered_map keeps its elements in place when it rehashes, so later insertions leave this
  // pointer valid.
  return &found->second;
}

void ReleaseQuadMeshes() { Cache().clear(); }

}  // namespace Nimb
