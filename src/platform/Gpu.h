#pragma once
// A thin GPU layer shaped like a Direct3D 11 device, immediate context and swap chain, built on
// OpenGL 3.3 core. The renderer talks to this layer only; nothing above src/platform sees OpenGL.
//
// Objects are shared, reference-counted handles (std::shared_ptr) that release their OpenGL
// object when the last handle goes. All use is on the thread the device is current on (the main
// thread, or a worker while the main thread waits for it; see GpuDevice::MakeCurrent).
//
// Conventions kept from the model: render targets and textures are addressed with row 0 at the
// top; clip space has y up; matrices in the constant block are stored row after row and the
// shader programs read each stored row as a matrix row.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DesignResolution.h"

struct GLFWwindow;

namespace Nimb {

enum class GpuUsage { Default, Immutable, Dynamic };

enum GpuBindFlags : std::uint32_t {
  GpuBindVertexBuffer = 1u << 0,
  GpuBindIndexBuffer = 1u << 1,
  GpuBindConstantBuffer = 1u << 2,
  GpuBindShaderResource = 1u << 3,
  GpuBindRenderTarget = 1u << 4,
};

// Pixel and vertex-element formats this layer knows.
enum class GpuFormat { Unknown, R8G8B8A8Unorm, R32G32B32A32Float, R32Uint };

struct GpuBufferDesc {
  std::uint32_t ByteWidth = 0;
  GpuUsage Usage = GpuUsage::Default;
  std::uint32_t BindFlags = 0;  // exactly one of vertex, index or constant buffer
  bool CpuWrite = false;        // may be mapped for writing (dynamic buffers)
};

// A rectangle of framebuffer pixels, from the bottom left.
struct GpuRect {
  int X = 0, Y = 0, Width = 0, Height = 0;
};

struct GpuTexture2DDesc {
  std::uint32_t Width = 0;   // pixels
  std::uint32_t Height = 0;  // pixels
  std::uint32_t MipLevels = 1;
  GpuFormat Format = GpuFormat::R8G8B8A8Unorm;
  std::uint32_t BindFlags = GpuBindShaderResource;
};

class GpuBuffer {
 public:
  ~GpuBuffer();
  const GpuBufferDesc& Desc() const { return desc; }

 private:
  friend class GpuDevice;
  friend class GpuContext;
  unsigned int id = 0;
  GpuBufferDesc desc;
  std::vector<std::uint8_t> staging;  // what Map hands out for dynamic buffers
};

class GpuTexture2D {
 public:
  ~GpuTexture2D();
  const GpuTexture2DDesc& Desc() const { return desc; }

 private:
  friend class GpuDevice;
  friend class GpuContext;
  friend class GpuSwapChain;
  friend class GpuRenderTargetView;
  unsigned int id = 0;
  GpuTexture2DDesc desc;
  // The window's buffer (the swap chain's back buffer) has no texture of its own: it is the
  // window's framebuffer, where the picture of the described size takes `placement` (letterboxed
  // to keep its aspect ratio) of a framebuffer `framebufferWidth` × `framebufferHeight` pixels.
  bool windowBuffer = false;
  GpuRect placement;
  int framebufferWidth = 0;
  int framebufferHeight = 0;
};

// A texture as the pixel stage reads it.
class GpuShaderResourceView {
 public:
  const GpuTexture2D& Texture() const { return *texture; }

 private:
  friend class GpuDevice;
  friend class GpuContext;
  std::shared_ptr<GpuTexture2D> texture;
};

// A texture, or the window's buffer, as a drawing target. Viewports, clears and read-backs are
// in the target's own pixels (Width × Height); on the window's buffer they land in the
// letterboxed rectangle the picture takes in the window (Placement), scaled to fit.
class GpuRenderTargetView {
 public:
  ~GpuRenderTargetView();
  std::uint32_t Width() const { return texture->Desc().Width; }
  std::uint32_t Height() const { return texture->Desc().Height; }
  // Where the picture lies in the framebuffer drawn into: the whole texture for a texture
  // target; for the window's buffer, the rectangle fitted into the window when the frame was
  // last cleared.
  GpuRect Placement() const;
  // The size of the framebuffer drawn into, in pixels.
  int FramebufferWidth() const;
  int FramebufferHeight() const;

 private:
  friend class GpuDevice;
  friend class GpuContext;
  friend class GpuSwapChain;
  unsigned int framebuffer = 0;
  std::shared_ptr<GpuTexture2D> texture;
};

// Shader source as read from a program file; compiled when a shader object is created from it.
struct GpuShaderCode {
  std::string Path;
  std::string Text;
};

// A shader stage's program. With a program cache in use (GpuDevice::UseProgramCache) it is
// compiled only when a program linked from it is not found in the cache.
class GpuVertexShader {
 public:
  ~GpuVertexShader();

 private:
  friend class GpuDevice;
  friend class GpuContext;
  mutable unsigned int id = 0;  // 0 until compiled
  std::uint64_t serial = 0;     // the device's number for it
  std::string path;
  std::string text;
};

class GpuPixelShader {
 public:
  ~GpuPixelShader();

 private:
  friend class GpuDevice;
  friend class GpuContext;
  mutable unsigned int id = 0;  // 0 until compiled
  std::uint64_t serial = 0;     // the device's number for it
  std::string path;
  std::string text;
};

class GpuProgramCache;

// Offset value meaning "right after the previous element".
inline constexpr std::uint32_t GpuAppendAligned = 0xffffffffu;

// Input slots a layout may read from: 0 and 1.
inline constexpr std::uint32_t GpuInputSlots = 2;

// Vertex-stage constant-buffer slots and the program blocks bound to them: "ShaderConstants" is
// slot 0, "SpriteRecords" slot 1.
inline constexpr std::uint32_t GpuConstantSlots = 2;

struct GpuInputElementDesc {
  std::string SemanticName;  // the vertex program's input of that name receives the element
  GpuFormat Format = GpuFormat::R32G32B32A32Float;
  std::uint32_t InputSlot = 0;                         // below GpuInputSlots
  std::uint32_t AlignedByteOffset = GpuAppendAligned;  // appending follows the slot's previous element
};

class GpuInputLayout {
 private:
  friend class GpuDevice;
  friend class GpuContext;
  struct Element {
    std::string Name;
    std::uint32_t Slot = 0;
    std::uint32_t Offset = 0;  // bytes from the start of a vertex of its slot
  };
  std::vector<Element> elements;
};

enum class GpuFilter { MinMagMipPoint, MinPointMagMipLinear, MinMagMipLinear };
enum class GpuAddressMode { Wrap, Mirror, Clamp, Border };
enum class GpuComparison { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

struct GpuSamplerDesc {
  GpuFilter Filter = GpuFilter::MinMagMipLinear;
  GpuAddressMode AddressU = GpuAddressMode::Clamp;
  GpuAddressMode AddressV = GpuAddressMode::Clamp;
  GpuAddressMode AddressW = GpuAddressMode::Clamp;
  float MipLodBias = 0.0f;
  std::uint32_t MaxAnisotropy = 0;
  GpuComparison ComparisonFunc = GpuComparison::Never;
  float BorderColor[4] = {0, 0, 0, 0};
  float MinLod = 0.0f;
  float MaxLod = 3.402823466e+38f;
};

class GpuSamplerState {
 public:
  ~GpuSamplerState();

 private:
  friend class GpuDevice;
  friend class GpuContext;
  unsigned int id = 0;
};

enum class GpuBlend {
  Zero,
  One,
  SrcColor,
  InvSrcColor,
  SrcAlpha,
  InvSrcAlpha,
  DestAlpha,
  InvDestAlpha,
  DestColor,
  InvDestColor
};
enum class GpuBlendOp { Add, Subtract, RevSubtract, Min, Max };
enum GpuColorWrite : std::uint8_t {
  GpuWriteRed = 1,
  GpuWriteGreen = 2,
  GpuWriteBlue = 4,
  GpuWriteAlpha = 8,
  GpuWriteAll = 15
};

struct GpuRenderTargetBlendDesc {
  bool BlendEnable = false;
  GpuBlend SrcBlend = GpuBlend::One;
  GpuBlend DestBlend = GpuBlend::Zero;
  GpuBlendOp BlendOp = GpuBlendOp::Add;
  GpuBlend SrcBlendAlpha = GpuBlend::One;
  GpuBlend DestBlendAlpha = GpuBlend::Zero;
  GpuBlendOp BlendOpAlpha = GpuBlendOp::Add;
  std::uint8_t RenderTargetWriteMask = 0;
};

struct GpuBlendDesc {
  bool AlphaToCoverageEnable = false;  // only has an effect on multisampled targets
  bool IndependentBlendEnable = false;
  GpuRenderTargetBlendDesc RenderTarget[8];  // only target 0 is used: there is one colour target
};

class GpuBlendState {
 private:
  friend class GpuDevice;
  friend class GpuContext;
  GpuBlendDesc desc;
};

enum class GpuFillMode { Solid, Wireframe };
enum class GpuCullMode { None, Front, Back };

struct GpuRasterizerDesc {
  GpuFillMode FillMode = GpuFillMode::Solid;
  GpuCullMode CullMode = GpuCullMode::None;
  bool FrontCounterClockwise = false;
  bool DepthClipEnable = false;
  bool ScissorEnable = false;
  bool AntialiasedLineEnable = false;
};

class GpuRasterizerState {
 private:
  friend class GpuDevice;
  friend class GpuContext;
  GpuRasterizerDesc desc;
};

struct GpuViewport {
  float TopLeftX = 0.0f;
  float TopLeftY = 0.0f;
  float Width = 0.0f;
  float Height = 0.0f;
  float MinDepth = 0.0f;
  float MaxDepth = 1.0f;
};

enum class GpuTopology { Undefined, TriangleList, TriangleStrip, LineList };

// Creates resources and state objects. Owns nothing that outlives its handles, except the linked
// programs of vertex/pixel pairs, which it keeps until it is destroyed.
class GpuDevice {
 public:
  explicit GpuDevice(GLFWwindow* window);
  ~GpuDevice();
  GpuDevice(const GpuDevice&) = delete;
  GpuDevice& operator=(const GpuDevice&) = delete;

  // Null when the description is unusable; initialData may be null (zero-filled).
  std::shared_ptr<GpuBuffer> CreateBuffer(const GpuBufferDesc& desc, const void* initialData);
  // Pixels: Width × Height RGBA bytes, top row first. Null for an unusable description.
  std::shared_ptr<GpuTexture2D> CreateTexture2D(const GpuTexture2DDesc& desc, const void* pixels);
  std::shared_ptr<GpuShaderResourceView> CreateShaderResourceView(std::shared_ptr<GpuTexture2D> texture);
  std::shared_ptr<GpuRenderTargetView> CreateRenderTargetView(std::shared_ptr<GpuTexture2D> texture);
  // Compiles the code; null with the compiler's log in `errors` when it does not compile.
  std::shared_ptr<GpuVertexShader> CreateVertexShader(const GpuShaderCode& code, std::string& errors);
  std::shared_ptr<GpuPixelShader> CreatePixelShader(const GpuShaderCode& code, std::string& errors);
  // Null with a reason for elements this layer cannot feed. Whether the vertex program reads
  // every element is checked when the program is linked with the layout (LinkProgram).
  std::shared_ptr<GpuInputLayout> CreateInputLayout(const std::vector<GpuInputElementDesc>& elements,
                                                    const GpuVertexShader& shader, std::string& errors);
  std::shared_ptr<GpuSamplerState> CreateSamplerState(const GpuSamplerDesc& desc);
  std::shared_ptr<GpuBlendState> CreateBlendState(const GpuBlendDesc& desc);
  std::shared_ptr<GpuRasterizerState> CreateRasterizerState(const GpuRasterizerDesc& desc);

  // Links the pair (once; later calls reuse the program). False with the linker's log, or when
  // `layout` is given and the linked program reads no input of one of its element names.
  bool LinkProgram(const GpuVertexShader& vs, const GpuPixelShader& ps, const GpuInputLayout* layout,
                   std::string& errors);

  // Whether the device can be used on the calling thread (its OpenGL context is current here).
  bool IsCurrentOnThisThread() const;

  // From now on linked programs are kept in `folder` and taken from there (GpuProgramCache.h),
  // and shaders created later are compiled only when their program is not found there. Does
  // nothing (and says why on standard error) when the driver hands out no program binaries; an
  // empty folder keeps nothing.
  void UseProgramCache(const std::string& folder);
  // Whether programs are being kept (UseProgramCache found the driver able to).
  bool KeepsPrograms() const { return programCache != nullptr; }
  // Programs linked from compiled shaders, and programs taken from the cache, since the device
  // was made.
  std::uint32_t ProgramsCompiled() const { return programsCompiled; }
  std::uint32_t ProgramsFromCache() const { return programsFromCache; }

  GLFWwindow* Window() const { return window; }

 private:
  friend class GpuContext;
  unsigned int ProgramFor(const GpuVertexShader& vs, const GpuPixelShader& ps);
  unsigned int LinkPair(const GpuVertexShader& vs, const GpuPixelShader& ps, std::string& errors);
  // The pair's program from the cache, or 0 when it has none the driver takes.
  unsigned int ProgramFromCache(const GpuVertexShader& vs, const GpuPixelShader& ps);
  // Compiles the shader now if it was left for later; false with the compiler's log.
  static bool CompileLater(unsigned int stage, unsigned int& id, const std::string& path,
                           const std::string& text, std::string& errors);
  // Gives the program's constant blocks their slots and remembers it as the pair's.
  void Remember(const GpuVertexShader& vs, const GpuPixelShader& ps, unsigned int program);

  GLFWwindow* window;  // not owned
  struct LinkedProgram {
    std::uint64_t vs = 0, ps = 0;
    unsigned int program = 0;
  };
  std::vector<LinkedProgram> programs;
  std::uint64_t nextSerial = 1;
  std::shared_ptr<GpuProgramCache> programCache;  // null: programs are not kept
  std::uint32_t programsCompiled = 0;
  std::uint32_t programsFromCache = 0;
};

// The immediate context: records the pipeline state and issues draws with it.
class GpuContext {
 public:
  explicit GpuContext(GpuDevice& device);
  ~GpuContext();
  GpuContext(const GpuContext&) = delete;
  GpuContext& operator=(const GpuContext&) = delete;

  // Fills the target with the colour. On the window's buffer this starts a frame: the picture's
  // place in the window is fitted to the window's size as last reported, the bars around it are
  // cleared black.
  void ClearRenderTargetView(GpuRenderTargetView& target, const float rgba[4]);
  // One colour target (or none); there is no depth-stencil view in this layer.
  void OMSetRenderTargets(std::shared_ptr<GpuRenderTargetView> target);
  void OMSetBlendState(std::shared_ptr<GpuBlendState> state, const float blendFactor[4],
                       std::uint32_t sampleMask);
  void RSSetState(std::shared_ptr<GpuRasterizerState> state);
  void RSSetViewports(const GpuViewport& viewport);
  // The scissor rectangle in the target's pixels from the top left (scaled into the target's
  // placement as the viewport is); draws keep to it while the rasterizer state enables the test.
  void RSSetScissorRect(const GpuRect& rect);
  void IASetInputLayout(std::shared_ptr<GpuInputLayout> layout);
  void IASetVertexBuffers(std::uint32_t slot, std::shared_ptr<GpuBuffer> buffer, std::uint32_t stride,
                          std::uint32_t offset);
  // Index format R32Uint only.
  void IASetIndexBuffer(std::shared_ptr<GpuBuffer> buffer, GpuFormat format, std::uint32_t offset);
  void IASetPrimitiveTopology(GpuTopology topology);
  void VSSetShader(std::shared_ptr<GpuVertexShader> shader);
  void PSSetShader(std::shared_ptr<GpuPixelShader> shader);
  void VSSetConstantBuffers(std::uint32_t slot, std::shared_ptr<GpuBuffer> buffer);
  void PSSetShaderResources(std::uint32_t slot, std::shared_ptr<GpuShaderResourceView> view);
  // An empty sampler leaves the texture's own sampling: linear filtering, clamped coordinates.
  void PSSetSamplers(std::uint32_t slot, std::shared_ptr<GpuSamplerState> sampler);

  // Write-discard mapping of a dynamic buffer: the returned memory replaces the whole buffer at
  // Unmap. Null for a buffer that cannot be mapped.
  void* Map(GpuBuffer& buffer);
  void Unmap(GpuBuffer& buffer);
  // Write-discard of the start of a dynamic buffer: `bytes` (at most its ByteWidth) of data
  // replace its content, the rest is undefined. False for a buffer that is not dynamic or too small.
  bool WriteDiscard(GpuBuffer& buffer, const void* data, std::uint32_t bytes);

  // Draws with the state set above. Does nothing while a required piece (shaders, layout, a
  // vertex buffer for each slot the layout reads, index buffer, target) is missing. Only the state
  // that changed since the last draw is sent to OpenGL.
  void DrawIndexed(std::uint32_t indexCount, std::uint32_t startIndex, std::int32_t baseVertex);
  // Forgets what was last sent to OpenGL, so that the next draw sends all of its state: for code
  // that changes OpenGL state behind this context (the editor overlay's backend).
  void ForgetAppliedState();

 private:
  GpuDevice& device;
  unsigned int vertexArray = 0;
  std::shared_ptr<GpuRenderTargetView> target;
  std::shared_ptr<GpuBlendState> blend;
  std::shared_ptr<GpuRasterizerState> rasterizer;
  GpuViewport viewport;
  GpuRect scissor;
  std::shared_ptr<GpuInputLayout> layout;
  struct VertexStream {
    std::shared_ptr<GpuBuffer> Buffer;
    std::uint32_t Stride = 0;
    std::uint32_t Offset = 0;
    bool operator==(const VertexStream&) const = default;
  };
  VertexStream streams[GpuInputSlots];
  std::shared_ptr<GpuBuffer> indexBuffer;
  std::uint32_t indexOffset = 0;
  GpuTopology topology = GpuTopology::Undefined;
  std::shared_ptr<GpuVertexShader> vertexShader;
  std::shared_ptr<GpuPixelShader> pixelShader;
  std::shared_ptr<GpuBuffer> constants[GpuConstantSlots];
  std::shared_ptr<GpuShaderResourceView> texture;
  std::shared_ptr<GpuSamplerState> sampler;

  // Sends the recorded state that differs from `applied`; false while a draw cannot be made.
  bool ApplyState();
  // The parts of ApplyState, each sending what differs (everything when `all`): the target and
  // its viewport; the rasterizer state and the scissor box; blending and the colour mask; the
  // program, constant buffers, texture and sampler; the vertex streams of the layout.
  void ApplyTarget(bool all);
  void ApplyRasterizer(bool all);
  void ApplyBlend(bool all);
  void ApplyBindings(unsigned int program, bool all);
  void ApplyVertexInput(unsigned int program);

  // What OpenGL was last given by this context; nothing is known while !Valid. The objects are
  // held so that none can be freed, and its OpenGL name reused, while it is remembered.
  struct AppliedState {
    bool Valid = false;
    std::shared_ptr<GpuRenderTargetView> Target;
    GpuRect Viewport;
    std::shared_ptr<GpuRasterizerState> Rasterizer;
    std::shared_ptr<GpuBlendState> Blend;
    bool ScissorEnabled = false;
    GpuRect Scissor;  // as placed in the framebuffer; known while ScissorEnabled
    std::uint8_t ColourMask = GpuWriteAll;
    unsigned int Program = 0;
    std::shared_ptr<GpuBuffer> Constants[GpuConstantSlots];
    std::shared_ptr<GpuShaderResourceView> Texture;
    std::shared_ptr<GpuSamplerState> Sampler;
    std::shared_ptr<GpuBuffer> IndexBuffer;
  };
  AppliedState applied;
  std::uint32_t enabledAttributes = 0;  // bit per vertex attribute location left enabled
  // The vertex arrays as last set up in vertexArray: the same program, layout and streams need no
  // new set-up (only this context changes vertexArray). The setup holds the layout and the
  // buffers, so none can be freed and its address reused while it is remembered.
  struct VertexSetup {
    unsigned int program = 0;
    std::shared_ptr<GpuInputLayout> layout;
    VertexStream streams[GpuInputSlots];
  };
  VertexSetup vertexSetup;
};

struct GpuSwapChainDesc {
  std::uint32_t Width = DesignWidth;  // back-buffer size in pixels, fixed for the whole run
  std::uint32_t Height = DesignHeight;
  GpuFormat Format = GpuFormat::R8G8B8A8Unorm;
};

// The window's presentation. The back buffer is the window's own framebuffer, drawn into
// directly: a picture of the described size, letterboxed into whatever size the window has
// (black bars fill the rest; see GpuRenderTargetView). Present swaps the window's buffers, after
// which the back buffer's content is undefined: every frame starts with a clear.
class GpuSwapChain {
 public:
  // Follows the window's framebuffer size from now on, as GLFW reports it while polling events
  // (the window's earlier size handler, if any, still runs).
  GpuSwapChain(GpuDevice& device, const GpuSwapChainDesc& desc);
  // Gives the window its earlier size handler back.
  ~GpuSwapChain();
  GpuSwapChain(const GpuSwapChain&) = delete;
  GpuSwapChain& operator=(const GpuSwapChain&) = delete;

  std::shared_ptr<GpuTexture2D> GetBuffer(std::uint32_t index);
  // syncInterval 0 shows the frame at once; 1 waits for the display's vertical blank.
  void Present(std::uint32_t syncInterval, std::uint32_t flags);

  // While set, Present first copies the picture it shows (see LastPresented). Costs a read-back
  // of the whole picture per frame; off by default.
  void KeepPresentedPictures(bool keep);
  // The picture of the last Present while keeping: RGBA, top row first, width × height pixels
  // (the letterboxed rectangle at its size in the window). Empty before that.
  const std::vector<std::uint8_t>& LastPresented(int& width, int& height) const;

  using Rect = GpuRect;
  // Where the picture goes inside a framebuffer of that size, keeping its aspect ratio.
  static Rect FitRect(int framebufferWidth, int framebufferHeight, int pictureWidth, int pictureHeight);

 private:
  static void OnFramebufferSize(GLFWwindow* window, int width, int height);

  GpuDevice& device;
  std::shared_ptr<GpuTexture2D> backBuffer;
  int swapInterval = -1;
  bool keepPresented = false;
  std::vector<std::uint8_t> lastPresented;
  int lastPresentedWidth = 0;
  int lastPresentedHeight = 0;
};

// Creates the device, the immediate context and the swap chain on the window's OpenGL context,
// which must be current on the calling thread. False with a reason when the context is unusable.
bool GpuCreateDeviceAndSwapChain(GLFWwindow* window, const GpuSwapChainDesc& desc,
                                 std::shared_ptr<GpuDevice>& device, std::shared_ptr<GpuContext>& context,
                                 std::shared_ptr<GpuSwapChain>& swapChain, std::string& reason);

// From now on GPU objects are let go without releasing their OpenGL objects: the process is
// ending and the driver may be tearing down. Cannot be undone.
void GpuAbandonObjects();

// Reads a shader program file. False with a reason when it cannot be read or is empty.
bool GpuCompileFromFile(const std::string& path, GpuShaderCode& code, std::string& errors);

}  // namespace Nimb
