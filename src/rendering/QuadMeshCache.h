#pragma once

#include <cstdint>
#include <memory>

namespace Nimb {

class GpuBuffer;

// The mesh kind of the unit quad: four vertices of 32 bytes (position, then texture coordinate
// or colour), centred on the origin with sides of 1.
inline constexpr std::int32_t UnitQuadMesh = 0;

// The address of the cache slot that holds the vertex buffer of `kind`, creating the unit quad on
// the first call; null for a kind the cache does not hold, and when there is no graphics device
// (headless runs). Slots stay where they are until the device goes away.
std::shared_ptr<GpuBuffer>* GetQuadMesh(std::int32_t kind);

// The unit quad's four vertices as its buffer holds them, eight floats each (the position, then
// the second element), 128 bytes.
const float* UnitQuadVertexData();

// Drops every cached buffer; the renderer calls it before its device goes away.
void ReleaseQuadMeshes();

}  // namespace Nimb
