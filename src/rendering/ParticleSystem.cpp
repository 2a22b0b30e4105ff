/*
 * Sizes a dynamic vertex buffer for the particle pool once, in Init, and binds it together with
 * the back buffer in Draw, which does nothing when Init left no context or buffer.
 */
#include "rendering/ParticleSystem.h"

#include "engine/Engine.h"
#include "platform/Gpu.h"
#include "rendering/Graphics.h"

namespace Nimb {

void ParticleSystem::Init() {
  graphics = engine.Get<Graphics>();
  device = GetGraphicsDevice();
  context = GetGraphicsContext();
  Particles.assign(ParticleCount, Particle{});
  // A buffer of no bytes cannot exist; an empty pool simply has none.
  if (!device || ParticleCount == 0) return;
  GpuBufferDesc desc;
  // The size is fixed from the count at Init: 100 particles give 100 * 32 = 3200 bytes.
  desc.ByteWidth = ParticleCount * VertexStride;
  desc.Usage = GpuUsage::Dynamic;
  desc.BindFlags = GpuBindVertexBuffer;
  desc.CpuWrite = true;
  vertexBuffer = device->CreateBuffer(desc, nullptr);
}

void ParticleSystem::Draw() {
  if (!context || !vertexBuffer || VertexCount == 0) return;
  context->IASetVertexBuffers(0, vertexBuffer, VertexStride, 0);
  context->OMSetRenderTargets(GetBackBufferView());
}

}  // namespace Nimb
