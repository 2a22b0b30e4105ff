#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ISystem.h"
#include "engine/Math.h"
#include "platform/DesignResolution.h"
#include "platform/Gpu.h"

struct GLFWwindow;

namespace Nimb {

class FrameSignature;
class GameObject;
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
//
// Consecutive DrawSprite calls that share the program, the texture, the quad and the camera
// matrix go to the GPU as one draw (up to SpritesPerDraw), in call order, so the picture is the
// one a draw per call would give. Each sprite's part of the constant block (ObjectMatrix,
// TextureMatrix, DrawParams) goes into an array of sprite records ("SpriteRecords", constant slot
// 1) that the vertex programs index by vertex number / 4: one draw covers a mesh of
// SpritesPerDraw copies of the unit quad. The constant block itself carries the camera. The
// sprites gathered are sent when the batch changes, by Flush, and before the editor host draws.
//
// Filling pixels is the cost of a frame under a software renderer, and blending doubles it (the
// destination is read back), while an unblended quad lets the renderer drop whatever it hides.
// So a sprite at full opacity whose picture shows only opaque texels where it is drawn is drawn
// without blending, and one whose picture has an opaque band of rows (a backdrop, a ground piece
// with a grassy top) is drawn three times through a scissor: the rows showing only the band
// without blending, the rows above and below it blended. Each pixel is drawn once, by the same
// quad, with the colour blending would give it (an opaque texel over anything is itself): the
// picture stays the same to the bit. Only the back buffer's alpha channel, which the window does
// not show, differs there (1 instead of the smallest alpha drawn). A sprite wholly outside the
// view is not sent at all.
class Graphics : public ISystem {
 public:
  static constexpr SystemType Type = GraphicsType;

  Graphics();
  ~Graphics() override;

  // Creates device, swap chain, states, buffers and the two programs. A program that is missing
  // or does not compile ends the process with status 1 and the reason on standard error.
  void Init() override;
  void Update(float) override {}
  // Binds the frame's state and the back buffer as the only target and clears it to the teal
  // ClearColour (the bars around a letterboxed picture black). The window's buffer keeps nothing
  // from one present to the next, so every frame is cleared here, also one that follows no update
  // step.
  void Draw() override;
  // Sends what is gathered and shows the finished frame in the window (the swap chain's present).
  void Present();
  std::int32_t GetType() override { return Type; }

  // Draws the objects in the order given (each object's components draw themselves).
  void DrawObjects(const std::vector<GameObject*>& objects);
  // Sets the constants from the record and draws one quad (gathered into the current batch; a
  // quad of alpha 0, which changes no colour, is not sent); with DebugDraw also its outline.
  void DrawSprite(SpriteDrawData& data);
  // Whether a sprite of one quad at `object` (column-vector form) lies wholly outside the view of
  // the current camera matrix and is left out here, counted as culled, before its record is
  // filled. False whenever it has to go through DrawSprite all the same: culling off, headless,
  // recording, signing or outlining.
  bool LeavesOut(const Mat4& object);
  // The four edges of the record's outline matrix, in the generic program's colours.
  void DrawOutline(SpriteDrawData& data);
  // Sends the sprites gathered so far. Whoever draws into the back buffer other than through
  // DrawSprite (the editor host) calls it first.
  void Flush();

  // From now on every present keeps a copy of the picture it shows (for tests; it costs a
  // read-back per frame). Off by default.
  void KeepPresentedFrames(bool keep);
  // The last presented picture while keeping: RGBA, top row first, width × height pixels (1920 ×
  // 1080 in a window of that size; the letterboxed area at its size in the window otherwise).
  // Empty when headless or not keeping.
  std::vector<std::uint8_t> ReadPresentedFrame(int& width, int& height) const;

  bool DebugDraw = false;  // the editor's "Debug Draw" checkbox
  bool Batching = true;    // false: every DrawSprite is its own draw (for comparing the two)
  bool OpaqueFill = true;  // false: every sprite is blended (for comparing)
  bool Culling = true;     // false: sprites wholly outside the view are sent too (for comparing)
  // false: pictures are read through a sampler that works out a level of detail for every 2 x 2
  // pixels and then reads the same nearest texels (for comparing)
  bool PointSampling = true;
  // For measuring tools: while set, every sprite DrawSprite draws is appended here as the
  // constant block holds it then (the frame benchmark draws the same quads with plain OpenGL).
  struct DrawnSprite {
    Mat4 Object, Camera, Texture;
    float Alpha = 1.0f;
    bool Textured = false;
    std::uint32_t TextureWidth = 0, TextureHeight = 0;  // pixels, when textured
  };
  std::vector<DrawnSprite>* Recording = nullptr;
  // While set (FrameWatch), a frame is written down here instead of drawn: Draw clears nothing
  // and DrawSprite adds the sprite to the signature and sends nothing to the GPU.
  FrameSignature* Signing = nullptr;
  // Draws sent to the GPU since the renderer started (a batch of sprites is one).
  std::uint64_t DrawsSent() const { return drawsSent; }
  // Sprites left out since the renderer started because they lay wholly outside the view.
  std::uint64_t SpritesCulled() const { return spritesCulled; }
  // Sprites drawn since the renderer started with part or all of them unblended.
  std::uint64_t SpritesUnblended() const { return spritesUnblended; }
  // Sprites since the renderer started of which rows showing only fully transparent texels, or
  // the whole sprite, were left out.
  std::uint64_t SpritesWithRowsLeftOut() const { return spritesWithRowsLeftOut; }
  std::uint32_t DeviceFlags = 0;

  static constexpr std::uint32_t BackBufferWidth = DesignWidth;    // pixels
  static constexpr std::uint32_t BackBufferHeight = DesignHeight;  // pixels
  static constexpr float ClearColour[4] = {0.0f, 0.5f, 0.5f, 1.0f};
  // Sprites one draw can carry: the record array the shaders declare (16 KB, the uniform block
  // size every OpenGL 3.3 driver offers).
  static constexpr std::uint32_t SpritesPerDraw = 128;

 private:
  // The parts of Init, in its order: the device, context, swap chain and back buffer view; the
  // two rasterizer states; the two programs; the index, constant, record and batch buffers; the
  // blend states and the sprites' sampler. A part that fails ends the process (FailToStart).
  void CreateDevice(GLFWwindow* window);
  void CreateRasterizerStates();
  void CompilePrograms();
  void CreateBuffers();
  void CreateBlendAndSamplerStates();
  // One sprite's record in the shaders' "SpriteRecords" array: its ObjectMatrix rows, the
  // TextureMatrix rows 0, 1 and 3 (row 2 meets the coordinate's 0), and DrawParams, as the
  // constant block holds them when the sprite is drawn. Eight four-float registers.
  struct SpriteRecord {
    float ObjectRows[16];
    float TextureRows[12];
    float DrawParams[4];
  };
  // How a sprite's pixels are filled: all blended, all unblended, not at all (it shows only fully
  // transparent rows), or split into bands of back-buffer rows (FillParts).
  enum class Fill { Blended, Opaque, Hidden, Split };
  // The bands of a split sprite, top to bottom, together the whole height of the back buffer:
  // rows [Top, Bottom) drawn blended, unblended, or left out (they show only transparent rows).
  enum class Band { Blended, Unblended, LeftOut };
  struct FillPart {
    std::uint32_t Top = 0, Bottom = 0;
    Band How = Band::Blended;
  };
  static constexpr std::size_t MostFillParts = 7;  // three special bands and the four gaps around them
  // The fewest back-buffer rows of unblended or left-out bands for which a sprite is split.
  static constexpr std::uint32_t MinSplitRows = 64;
  struct FillParts {
    FillPart Part[MostFillParts];
    std::size_t Count = 0;
  };
  // What the sprites of one batch share.
  struct BatchKey {
    bool Textured = false;
    bool Opaque = false;  // drawn without blending
    std::shared_ptr<GpuShaderResourceView> Texture;
    std::shared_ptr<GpuBuffer> Quad;
    Mat4 Camera;
  };

  // The sprite's record as the constant block holds it now.
  static SpriteRecord CurrentRecord();
  void UploadConstants(const Mat4& camera);
  void BindProgram(const ShaderProgram& program);
  // Appends the sprite as the constants hold it now (drawn with `texture`, or the generic program
  // without, over `quad`) to the current batch, sending the batch first when it is another.
  void Gather(const std::shared_ptr<GpuShaderResourceView>& texture, const std::shared_ptr<GpuBuffer>& quad,
              bool opaque);
  // How the sprite the constants hold now, drawn from `data`, is filled; for Split its bands.
  Fill ChooseFill(const SpriteDrawData& data, FillParts& parts) const;
  // Whether the quad of the object matrix lies wholly outside the view of the camera matrix (both
  // column-vector form). A view that is not affine culls nothing.
  static bool OutsideView(const Mat4& object, const Mat4& camera);
  // Draws the sprite the constants hold now in its three parts (see Fill::Split), alone.
  void DrawSplit(const std::shared_ptr<GpuShaderResourceView>& texture,
                 const std::shared_ptr<GpuBuffer>& quad, const FillParts& parts);
  // Binds the program, texture, camera, sampler and mesh of the pending batch.
  void BindBatch();
  void SetBlending(bool blended);
  // Writes `count` records (at most SpritesPerDraw) into the record array and draws `indexCount`
  // indices of the bound mesh with them.
  void DrawRecords(const SpriteRecord* records, std::uint32_t count, std::uint32_t indexCount);
  [[noreturn]] static void FailToStart(const std::string& reason);

  GpuViewport viewport;
  GpuRasterizerDesc rasterizerDesc;
  std::shared_ptr<GpuRasterizerState> rasterizerState;
  std::shared_ptr<GpuBuffer> indexBuffer;         // the quad's six indices
  std::shared_ptr<GpuBuffer> outlineIndexBuffer;  // the outline's eight
  std::shared_ptr<GpuBuffer> constantBuffer;      // 208 bytes, dynamic
  std::shared_ptr<GpuBlendState> blendState;
  std::shared_ptr<GpuBlendState> opaqueBlendState;             // no blending
  std::shared_ptr<GpuRasterizerState> scissorRasterizerState;  // the rasterizer state with the scissor test
  const GpuBlendState* boundBlend = nullptr;                   // the state last handed to the context
  // The nearest texel, without and with a level of detail (PointSampling off).
  std::shared_ptr<GpuSamplerState> spriteSampler, lodSampler;
  std::shared_ptr<GpuBuffer> recordBuffer;         // SpritesPerDraw records, dynamic, constant slot 1
  std::shared_ptr<GpuBuffer> batchMesh;            // SpritesPerDraw copies of the unit quad
  std::shared_ptr<GpuBuffer> batchIndexBuffer;     // their six indices each
  std::vector<SpriteRecord> pending;               // the batch gathered so far
  std::shared_ptr<GpuBuffer>* unitQuad = nullptr;  // the quad cache's slot of the unit quad
  BatchKey pendingKey;
  Mat4 uploadedCamera;          // the camera matrix the constant buffer holds
  bool cameraUploaded = false;  // whether uploadedCamera is known
  std::uint64_t drawsSent = 0;
  std::uint64_t spritesCulled = 0;
  std::uint64_t spritesUnblended = 0;
  std::uint64_t spritesWithRowsLeftOut = 0;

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
