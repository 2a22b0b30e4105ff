#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ISystem.h"

namespace Nimb {

class Engine;
class GpuBuffer;
class GpuContext;
class GpuDevice;
class Graphics;

// A particle renderer whose pool is empty: it sizes a dynamic vertex buffer for its particles
// and draws them after the frame has been presented. With no particles there is no buffer and
// nothing is drawn.
class ParticleSystem : public ISystem {
 public:
  static constexpr SystemType Type = ParticleSystemType;
  static constexpr std::uint32_t VertexStride = 32;  // bytes per particle vertex

  // One particle's record (48 bytes).
  struct Particle {
    float Position[2];
    float Velocity[2];
    float Colour[4];
    float Life;
    float Size;
    float Rotation;
    float Spin;
  };
  static_assert(sizeof(Particle) == 48);

  explicit ParticleSystem(Engine& engine) : engine(engine) {}

  // Resolves the renderer's device and context and sizes the vertex buffer for the pool.
  void Init() override;
  void Update(float) override {}
  // Binds the particle vertices and the back buffer and draws them; nothing without particles.
  void Draw() override;
  std::int32_t GetType() override { return Type; }

  std::uint32_t ParticleCount = 0;
  std::uint32_t VertexCount = 0;
  std::vector<Particle> Particles;  // ParticleCount records, all zero

  // Whether a vertex buffer exists (never, while the pool is empty).
  bool HasVertexBuffer() const { return vertexBuffer != nullptr; }

 private:
  Engine& engine;
  GpuDevice* device = nullptr;    // non-owning; null when headless
  GpuContext* context = nullptr;  // non-owning; null when headless
  Graphics* graphics = nullptr;   // non-owning
  std::shared_ptr<GpuBuffer> vertexBuffer;
};

}  // namespace Nimb
