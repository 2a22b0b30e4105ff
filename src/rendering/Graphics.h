#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ISystem.h"
#include "platform/DesignResolution.h"
#include "platform/Gpu.h"

namespace Nimb {

struct SpriteDrawData;

// One compiled vertex/pixel program pair and the input layout built against its vertex program.
class ShaderProgram {
 public:
  // Paths are relative to the working directory.
  ShaderProgram(std::string vertexPath, std::string pixelPath, std::string name);

  // Reads and compiles both programs, builds the input layout ("POSITION", then "COLOR" when
  // useColour is set, else "TEXCOORD"; four floats each, 32 bytes a vertex) and links the pair.
  // False with a message naming the file and the compiler's or linker's text.
  bool Compile(GpuDevice& device, bool useColour, std::string& errors);

  std::string VertexPath;
  std::string PixelPath;
  std::shared_ptr<GpuInputLayout> InputLayout;
  std::shared_ptr<GpuVertexShader> VertexShader;
  std::shared_ptr<GpuPixelShader> PixelShader;
  std::string Name;  // informational
};

// The renderer: owns the GPU device, the immediate context, the swap chain and its back buffer,
// compiles the two shader programs and draws one unit quad per DrawSprite call. The back buffer is
// the window's framebuffer, drawn into directly: a 1920 × 1080 picture for the whole run,
// letterboxed into the window's size; the editor host presents it. Headless runs create nothing
// and draw nothing.
class Graphics : public ISystem {
 public:
  static constexpr SystemType Type = GraphicsType;

  Graphics();
  ~Graphics() override;

  // Creates device, swap chain, states, buffers and the two programs. A program that is missing
  // or does not compile ends the process with status 1 and the reason on standard error.
  void Init() override;
  // Rebinds the per-frame state.
  void Update(float dt) override;
  // Binds the back buffer as the only target and clears it to the teal ClearColour (the bars
  // around a letterboxed picture black). The window's buffer keeps nothing from one present to
  // the next, so every frame is cleared here, also one that follows no update step.
  void Draw() override;
  std::int32_t GetType() override { return Type; }

  // Uploads the constants and draws one quad; with DebugDraw also its outline.
  void DrawSprite(SpriteDrawData& data);
  // The four edges of the record's outline matrix, in the generic program's colours.
  void DrawOutline(SpriteDrawData& data);

  // From now on every present keeps a copy of the picture it shows (for tests; it costs a
  // read-back per frame). Off by default.
  void KeepPresentedFrames(bool keep);
  // The last presented picture while keeping: RGBA, top row first, width × height pixels (1920 ×
  // 1080 in a window of that size; the letterboxed area at its size in the window otherwise).
  // Empty when headless or not keeping.
  std::vector<std::uint8_t> ReadPresentedFrame(int& width, int& height) const;

  bool DebugDraw = false;  // the editor's "Debug Draw" checkbox
  std::uint32_t DeviceFlags = 0;

  static constexpr std::uint32_t BackBufferWidth = DesignWidth;    // pixels
  static constexpr std::uint32_t BackBufferHeight = DesignHeight;  // pixels
  static constexpr float ClearColour[4] = {0.0f, 0.5f, 0.5f, 1.0f};

 private:
  void UploadConstants();
  void BindProgram(const ShaderProgram& program);
  [[noreturn]] static void FailToStart(const std::string& reason);

  GpuViewport viewport;
  GpuRasterizerDesc rasterizerDesc;
  std::shared_ptr<GpuRasterizerState> rasterizerState;
  std::shared_ptr<GpuBuffer> indexBuffer;         // the quad's six indices
  std::shared_ptr<GpuBuffer> outlineIndexBuffer;  // the outline's eight
  std::shared_ptr<GpuBuffer> constantBuffer;      // 208 bytes, dynamic
  std::shared_ptr<GpuBlendState> blendState;
  std::shared_ptr<GpuSamplerState> spriteSampler;

  std::shared_ptr<GpuDevice> device;
  std::shared_ptr<GpuContext> context;
  std::shared_ptr<GpuSwapChain> swapChain;
  std::shared_ptr<GpuRenderTargetView> backBufferView;
  std::unique_ptr<ShaderProgram> textureProgram;
  std::unique_ptr<ShaderProgram> genericProgram;
};

// The process-wide GPU objects of the renderer; null before Graphics::Init, after the renderer
// is destroyed and in headless runs. Used by the texture loader, the quad cache and the editor.
GpuDevice* GetGraphicsDevice();
GpuContext* GetGraphicsContext();
GpuSwapChain* GetSwapChain();
std::shared_ptr<GpuRenderTargetView> GetBackBufferView();

}  // namespace Nimb
