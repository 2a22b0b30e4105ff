#include "rendering/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Engine.h"
#include "engine/Window.h"
#include "objects/GameObject.h"
#include "platform/GpuTextureLoader.h"
#include "platform/PlatformSettings.h"
#include "rendering/DrawPrefetch.h"
#include "rendering/FrameSignature.h"
#include "rendering/QuadMeshCache.h"
#include "rendering/ShaderConstants.h"
#include "rendering/SpriteDrawData.h"

namespace Nimb {

namespace {

constexpr std::uint32_t QuadIndices[6] = {0, 1, 2, 0, 2, 3};
// Top, right, left and bottom edges of the quad.
constexpr std::uint32_t OutlineIndices[8] = {0, 1, 3, 0, 1, 2, 2, 3};
constexpr std::uint32_t VertexStride = 32;  // bytes: two four-float elements
constexpr std::uint32_t QuadIndexCount = 6;
constexpr std::uint32_t OutlineIndexCount = 8;
constexpr std::uint32_t QuadVertexCount = 4;
constexpr std::uint32_t QuadFloats = QuadVertexCount * VertexStride / sizeof(float);
constexpr float NoBlendFactor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
constexpr std::uint32_t AllSamples = 0xFFFFFFFFu;

// The renderer that owns the process-wide objects (there is one at a time).
Graphics* activeRenderer = nullptr;
GpuDevice* processDevice = nullptr;
GpuContext* processContext = nullptr;
GpuSwapChain* processSwapChain = nullptr;
std::shared_ptr<GpuRenderTargetView>* processBackBuffer = nullptr;

std::shared_ptr<GpuBuffer> ImmutableIndices(GpuDevice& device, const std::uint32_t* indices,
                                            std::uint32_t count) {
  GpuBufferDesc desc;
  desc.ByteWidth = count * sizeof(std::uint32_t);
  desc.Usage = GpuUsage::Immutable;
  desc.BindFlags = GpuBindIndexBuffer;
  return device.CreateBuffer(desc, indices);
}

}  // namespace

GpuDevice* GetGraphicsDevice() { return processDevice; }
GpuContext* GetGraphicsContext() { return processContext; }
GpuSwapChain* GetSwapChain() { return processSwapChain; }
std::shared_ptr<GpuRenderTargetView> GetBackBufferView() {
  return processBackBuffer ? *processBackBuffer : nullptr;
}

ShaderProgram::ShaderProgram(std::string vertexPath, std::string pixelPath, std::string name)
    : VertexPath(std::move(vertexPath)), PixelPath(std::move(pixelPath)), Name(std::move(name)) {}

bool ShaderProgram::Compile(GpuDevice& device, bool useColour, std::string& errors) {
  GpuShaderCode vertexCode;
  if (!GpuCompileFromFile(VertexPath, vertexCode, errors)) return false;
  VertexShader = device.CreateVertexShader(vertexCode, errors);
  if (!VertexShader) return false;

  std::vector<GpuInputElementDesc> elements(2);
  elements[0].SemanticName = "POSITION";
  elements[0].AlignedByteOffset = 0;
  elements[1].SemanticName = useColour ? "COLOR" : "TEXCOORD";
  elements[1].AlignedByteOffset = GpuAppendAligned;
  InputLayout = device.CreateInputLayout(elements, *VertexShader, errors);
  if (!InputLayout) return false;

  GpuShaderCode pixelCode;
  if (!GpuCompileFromFile(PixelPath, pixelCode, errors)) return false;
  PixelShader = device.CreatePixelShader(pixelCode, errors);
  if (!PixelShader) return false;
  return device.LinkProgram(*VertexShader, *PixelShader, InputLayout.get(), errors);
}

Graphics::Graphics() {
  viewport.TopLeftX = 0.0f;
  viewport.TopLeftY = 0.0f;
  viewport.Width = static_cast<float>(BackBufferWidth);
  viewport.Height = static_cast<float>(BackBufferHeight);
  viewport.MinDepth = 0.0f;
  viewport.MaxDepth = 1.0f;
}

Graphics::~Graphics() {
  if (activeRenderer != this) return;
  activeRenderer = nullptr;
  processDevice = nullptr;
  processContext = nullptr;
  processSwapChain = nullptr;
  processBackBuffer = nullptr;
  // At process exit without a shutdown the driver may already be tearing down: let the OpenGL
  // objects go with the process.
  if (Engine::ProcessExiting()) GpuAbandonObjects();
  ReleaseQuadMeshes();
}

void Graphics::FailToStart(const std::string& reason) {
  std::fprintf(stderr, "Tovelune: the renderer cannot start: %s\n", reason.c_str());
  std::fflush(stderr);
  std::exit(1);
}

void Graphics::Init() {
  if (GetPlatformSettings().Headless) return;
  GLFWwindow* window = GetWindowHandle();
  if (!window) FailToStart("there is no game window");
  CreateDevice(window);
  CreateRasterizerStates();
  CompilePrograms();
  CreateBuffers();
  CreateBlendAndSamplerStates();

  activeRenderer = this;
  processDevice = device.get();
  processContext = context.get();
  processSwapChain = swapChain.get();
  processBackBuffer = &backBufferView;
  unitQuad = GetQuadMesh(UnitQuadMesh);
}

void Graphics::CreateDevice(GLFWwindow* window) {
  // The back buffer keeps the design size whatever the window's framebuffer is; presenting
  // scales it to fit.
  GpuSwapChainDesc swapDesc;
  swapDesc.Width = BackBufferWidth;
  swapDesc.Height = BackBufferHeight;
  swapDesc.Format = GpuFormat::R8G8B8A8Unorm;
  std::string reason;
  if (!GpuCreateDeviceAndSwapChain(window, swapDesc, device, context, swapChain, reason)) FailToStart(reason);
  backBufferView = device->CreateRenderTargetView(swapChain->GetBuffer(0));
  if (!backBufferView) FailToStart("the back buffer cannot be drawn into");
}

void Graphics::CreateRasterizerStates() {
  rasterizerDesc = GpuRasterizerDesc{};
  rasterizerDesc.FillMode = GpuFillMode::Solid;
  rasterizerDesc.CullMode = GpuCullMode::None;
  rasterizerState = device->CreateRasterizerState(rasterizerDesc);
  GpuRasterizerDesc scissorDesc = rasterizerDesc;
  scissorDesc.ScissorEnable = true;
  scissorRasterizerState = device->CreateRasterizerState(scissorDesc);
  context->RSSetState(rasterizerState);
}

void Graphics::CompilePrograms() {
  device->UseProgramCache(GetPlatformSettings().ProgramCacheFolder);
  std::string reason;
  textureProgram = std::make_unique<ShaderProgram>("src/Texturevs.glsl", "src/Textureps.glsl", "textures");
  genericProgram =
      std::make_unique<ShaderProgram>("src/GenVertexShader.glsl", "src/GenPixelShader.glsl", "Generic");
  // A game that cannot draw is stopped here rather than left running with a blank window.
  if (!genericProgram->Compile(*device, true, reason)) FailToStart("shader program \"Generic\": " + reason);
  if (!textureProgram->Compile(*device, false, reason)) FailToStart("shader program \"textures\": " + reason);

  context->OMSetRenderTargets(backBufferView);
  context->RSSetState(rasterizerState);
  BindProgram(*genericProgram);
}

void Graphics::CreateBuffers() {
  indexBuffer = ImmutableIndices(*device, QuadIndices, 6);
  outlineIndexBuffer = ImmutableIndices(*device, OutlineIndices, 8);

  GetShaderConstants() = ShaderConstants::Initial();
  GpuBufferDesc constantDesc;
  constantDesc.ByteWidth = sizeof(ShaderConstants);
  constantDesc.Usage = GpuUsage::Dynamic;
  constantDesc.BindFlags = GpuBindConstantBuffer;
  constantDesc.CpuWrite = true;
  constantBuffer = device->CreateBuffer(constantDesc, &GetShaderConstants());
  GpuBufferDesc recordDesc;
  recordDesc.ByteWidth = SpritesPerDraw * sizeof(SpriteRecord);
  recordDesc.Usage = GpuUsage::Dynamic;
  recordDesc.BindFlags = GpuBindConstantBuffer;
  recordBuffer = device->CreateBuffer(recordDesc, nullptr);
  // Copy k of the unit quad is vertices 4k to 4k + 3: the programs find its record at k.
  std::vector<float> meshData;
  std::vector<std::uint32_t> batchIndices;
  for (std::uint32_t copy = 0; copy < SpritesPerDraw; ++copy) {
    meshData.insert(meshData.end(), UnitQuadVertexData(), UnitQuadVertexData() + QuadFloats);
    for (std::uint32_t index : QuadIndices) batchIndices.push_back(copy * QuadVertexCount + index);
  }
  GpuBufferDesc meshDesc;
  meshDesc.ByteWidth = static_cast<std::uint32_t>(meshData.size() * sizeof(float));
  meshDesc.Usage = GpuUsage::Immutable;
  meshDesc.BindFlags = GpuBindVertexBuffer;
  batchMesh = device->CreateBuffer(meshDesc, meshData.data());
  batchIndexBuffer =
      ImmutableIndices(*device, batchIndices.data(), static_cast<std::uint32_t>(batchIndices.size()));
  pending.reserve(SpritesPerDraw);
  if (!indexBuffer || !outlineIndexBuffer || !constantBuffer || !recordBuffer || !batchMesh ||
      !batchIndexBuffer)
    FailToStart("the renderer's buffers cannot be created");

  context->RSSetViewports(viewport);
  context->IASetIndexBuffer(indexBuffer, GpuFormat::R32Uint, 0);
  context->IASetPrimitiveTopology(GpuTopology::TriangleStrip);
}

void Graphics::CreateBlendAndSamplerStates() {
  GpuBlendDesc blendDesc;
  blendDesc.AlphaToCoverageEnable = true;
  blendDesc.IndependentBlendEnable = false;
  GpuRenderTargetBlendDesc& target = blendDesc.RenderTarget[0];
  target.BlendEnable = true;
  target.SrcBlend = GpuBlend::SrcAlpha;
  target.DestBlend = GpuBlend::InvSrcAlpha;
  target.BlendOp = GpuBlendOp::Add;
  target.SrcBlendAlpha = GpuBlend::One;
  target.DestBlendAlpha = GpuBlend::Zero;
  target.BlendOpAlpha = GpuBlendOp::Min;
  target.RenderTargetWriteMask = GpuWriteAll;
  for (int i = 1; i < 8; ++i) blendDesc.RenderTarget[i] = GpuRenderTargetBlendDesc{};
  blendState = device->CreateBlendState(blendDesc);
  GpuBlendDesc opaqueDesc;
  opaqueDesc.RenderTarget[0].RenderTargetWriteMask = GpuWriteAll;
  opaqueBlendState = device->CreateBlendState(opaqueDesc);
  context->OMSetBlendState(blendState, NoBlendFactor, AllSamples);
  boundBlend = blendState.get();

  // Made once here rather than for every draw; each batch binds one before its quads. The
  // sprites' pictures have one level and are read at the nearest texel at any scale. The
  // comparison sampler asks for linear magnification, but its smallest level of detail, 1, makes
  // every read a minified, nearest one: the same texels, at the cost of working out the level of
  // detail for every 2 x 2 pixels.
  GpuSamplerDesc samplerDesc;
  samplerDesc.Filter = GpuFilter::MinMagMipPoint;
  samplerDesc.AddressU = GpuAddressMode::Wrap;
  samplerDesc.AddressV = GpuAddressMode::Wrap;
  samplerDesc.AddressW = GpuAddressMode::Clamp;
  samplerDesc.MipLodBias = 0.0f;
  samplerDesc.MaxAnisotropy = 0;
  samplerDesc.ComparisonFunc = GpuComparison::Never;
  samplerDesc.MinLod = 0.0f;
  samplerDesc.MaxLod = 0.0f;
  spriteSampler = device->CreateSamplerState(samplerDesc);
  samplerDesc.Filter = GpuFilter::MinPointMagMipLinear;
  samplerDesc.MinLod = 1.0f;
  samplerDesc.MaxLod = 3.402823466e+38f;
  lodSampler = device->CreateSamplerState(samplerDesc);
}

void Graphics::DrawObjects(const std::vector<GameObject*>& objects) {
  const DrawPrefetch prefetch(objects);
  for (std::size_t at = 0; at < objects.size(); ++at) {
    prefetch.Ahead(at);
    if (GameObject* object = objects[at]) object->Draw(*this);
  }
}

void Graphics::Draw() {
  if (!context || Signing) return;
  // The frame's state, also after the editor's overlay changed it in the last frame.
  context->VSSetConstantBuffers(0, constantBuffer);
  context->RSSetState(rasterizerState);
  context->OMSetRenderTargets(backBufferView);
  context->ClearRenderTargetView(*backBufferView, ClearColour);
}

void Graphics::Present() {
  if (!context) return;
  Flush();
  // Limited, the swap waits for the display's refresh where the driver honours it.
  if (GpuSwapChain* swapChain = GetSwapChain())
    swapChain->Present(GetPlatformSettings().FrameLimit ? 1 : 0, 0);
}

void Graphics::BindProgram(const ShaderProgram& program) {
  context->IASetInputLayout(program.InputLayout);
  context->PSSetShader(program.PixelShader);
  context->VSSetShader(program.VertexShader);
}

void Graphics::UploadConstants(const Mat4& camera) {
  // The shaders read only the camera from the block; the rest comes with each sprite.
  if (cameraUploaded && camera == uploadedCamera) return;
  if (void* mapped = context->Map(*constantBuffer)) {
    ShaderConstants block = GetShaderConstants();
    block.CameraMatrix = camera;
    std::memcpy(mapped, &block, sizeof(ShaderConstants));
    context->Unmap(*constantBuffer);
    uploadedCamera = camera;
    cameraUploaded = true;
  }
}

void Graphics::DrawSprite(SpriteDrawData& data) {
  ShaderConstants& constants = GetShaderConstants();
  // The constants follow the record also without a device, so that headless runs see the same
  // values a drawing run uploads.
  if (data.textureView) {
    constants.DrawParams[2] = data.timeStep;
    constants.DrawParams[1] = 1.0f;
    constants.TextureMatrix = data.textureMatrix;
  }
  constants.DrawParams[0] = data.alpha;
  constants.ObjectMatrix = data.objectMatrix;
  if (!context || !data.vertexBuffer || !*data.vertexBuffer) return;
  if (Signing) {
    Signing->AddSprite(data, constants, DebugDraw);
    return;
  }
  // A quad of alpha 0 leaves every colour as it is (the blend keeps the destination's), so it is
  // not sent: it would only lower the alpha channel, which the window does not show. The fade
  // picture is such a quad over the whole view in every frame without a transition.
  if (data.alpha == 0.0f) {
    if (DebugDraw) DrawOutline(data);
    return;
  }

  if (Recording)
    Recording->push_back({constants.ObjectMatrix, constants.CameraMatrix, constants.TextureMatrix, data.alpha,
                          data.textureView != nullptr, data.textureDesc ? data.textureDesc->Width : 0,
                          data.textureDesc ? data.textureDesc->Height : 0});
  if (Culling && OutsideView(constants.ObjectMatrix, constants.CameraMatrix)) {
    ++spritesCulled;
    if (DebugDraw) DrawOutline(data);
    return;
  }
  FillParts parts;
  const Fill fill = OpaqueFill ? ChooseFill(data, parts) : Fill::Blended;
  bool unblended = fill == Fill::Opaque, leftOut = fill == Fill::Hidden;
  for (std::size_t i = 0; fill == Fill::Split && i < parts.Count; ++i) {
    unblended |= parts.Part[i].How == Band::Unblended;
    leftOut |= parts.Part[i].How == Band::LeftOut;
  }
  if (unblended) ++spritesUnblended;
  if (leftOut) ++spritesWithRowsLeftOut;
  if (fill == Fill::Split)
    DrawSplit(data.textureView, *data.vertexBuffer, parts);
  else if (fill != Fill::Hidden)
    Gather(data.textureView, *data.vertexBuffer, fill == Fill::Opaque);
  if (DebugDraw) DrawOutline(data);
  if (!Batching) Flush();
}

bool Graphics::LeavesOut(const Mat4& object) {
  if (!Culling || !context || Recording || Signing || DebugDraw) return false;
  if (!OutsideView(object, GetShaderConstants().CameraMatrix)) return false;
  ++spritesCulled;
  return true;
}

bool Graphics::OutsideView(const Mat4& object, const Mat4& camera) {
  // Clip coordinates of the corners (±½, ±½, 0, 1): the centre's, plus or minus half of the
  // object's first two columns as the camera maps them.
  float centre[4], across[4], up[4];
  for (int row : {0, 1, 3}) {
    centre[row] = across[row] = up[row] = 0.0f;
    for (int k = 0; k < 4; ++k) {
      centre[row] += camera(row, k) * object(k, 3);
      across[row] += camera(row, k) * object(k, 0);
      up[row] += camera(row, k) * object(k, 1);
    }
  }
  const float w = centre[3];
  if (across[3] != 0.0f || up[3] != 0.0f || !(w > 0.0f)) return false;
  // The quad is a parallelogram in the view's plane and the view a rectangle: they are apart
  // exactly when one of the four edge directions separates them. Only wholly outside: a quad
  // whose edge lies on the view's edge stays.
  for (int row : {0, 1}) {
    const float extent = 0.5f * (std::fabs(across[row]) + std::fabs(up[row]));
    if (centre[row] - extent > w || centre[row] + extent < -w) return true;
  }
  // Across the quad's own edges: along the normal of one pair of edges the quad spans half the
  // other edge's length either side of its centre, the view w times the normal's two parts.
  for (const float* edge : {across, up}) {
    const float* other = edge == across ? up : across;
    const float normalX = -edge[1], normalY = edge[0];
    const float centreAlong = centre[0] * normalX + centre[1] * normalY;
    const float quadHalf = 0.5f * std::fabs(other[0] * normalX + other[1] * normalY);
    const float viewHalf = w * (std::fabs(normalX) + std::fabs(normalY));
    if (std::fabs(centreAlong) - quadHalf > viewHalf) return true;
  }
  return false;
}

Graphics::Fill Graphics::ChooseFill(const SpriteDrawData& data, FillParts& parts) const {
  // Only a picture drawn at full opacity hides what lies behind it (a larger alpha is clamped).
  if (!data.textureView || !data.opaqueRows || !data.textureDesc || !(data.alpha >= 1.0f))
    return Fill::Blended;
  const PictureOpaqueRows& rows = *data.opaqueRows;
  const std::uint32_t height = data.textureDesc->Height;
  if (height == 0 || rows.End < rows.First || rows.End > height || rows.ClearAbove > height ||
      rows.ClearBelow > height - rows.ClearAbove)
    return Fill::Blended;
  // Opaque throughout: whatever texels any sampling reads, wrapped or not, are opaque.
  if (rows.First == 0 && rows.End == height) return Fill::Opaque;

  // The picture's v (0 at its top) along the quad's texture coordinate t (0 at the quad's top
  // edge) is v = t T(1, 1) + T(3, 1), as long as v does not change across the quad. A frame whose
  // rows wrap around the picture is left blended.
  const ShaderConstants& constants = GetShaderConstants();
  const Mat4& texture = constants.TextureMatrix;
  if (texture(0, 1) != 0.0f) return Fill::Blended;
  const float vTop = texture(3, 1), vBottom = texture(1, 1) + texture(3, 1);
  if (vTop == vBottom || std::min(vTop, vBottom) < 0.0f || std::max(vTop, vBottom) > 1.0f)
    return Fill::Blended;
  // The quad's t over which every read falls in the picture rows [first, end): linear filtering
  // at v reads the two rows nearest v × height − ½, point sampling the one at v × height, so from
  // a texel inside either end of the run on (which also keeps wrapped reads out).
  auto quadRange = [&](std::uint32_t first, std::uint32_t end, float& tLow, float& tHigh) {
    if (end <= first) return false;
    const float low = (static_cast<float>(first) + 1.0f) / static_cast<float>(height);
    const float high = (static_cast<float>(end) - 1.0f) / static_cast<float>(height);
    if (high <= low) return false;
    tLow = (low - vTop) / (vBottom - vTop);
    tHigh = (high - vTop) / (vBottom - vTop);
    if (tLow > tHigh) std::swap(tLow, tHigh);
    return true;
  };
  struct Special {
    std::uint32_t first, end;
    Band how;
  };
  const Special specials[] = {{rows.First, rows.End, Band::Unblended},
                              {0, rows.ClearAbove, Band::LeftOut},
                              {height - rows.ClearBelow, height, Band::LeftOut}};
  float tLow = 0.0f, tHigh = 0.0f;
  for (const Special& special : specials)
    if (quadRange(special.first, special.end, tLow, tHigh) && tLow <= 0.0f && tHigh >= 1.0f)
      return special.how == Band::Unblended ? Fill::Opaque : Fill::Hidden;

  // The bands are bands of back-buffer rows when the view's y follows the quad's y alone, with a
  // constant w: clip y = M(1, 1) y + M(1, 3) for M = camera × object and the quad's y = ½ − t.
  const Mat4& object = constants.ObjectMatrix;
  const Mat4& camera = constants.CameraMatrix;
  auto combined = [&](int row, int col) {
    float sum = 0.0f;
    for (int k = 0; k < 4; ++k) sum += camera(row, k) * object(k, col);
    return sum;
  };
  const float w = combined(3, 3);
  if (combined(1, 0) != 0.0f || combined(3, 0) != 0.0f || combined(3, 1) != 0.0f || !(w > 0.0f))
    return Fill::Blended;
  const float yScale = combined(1, 1), yOffset = combined(1, 3);
  auto rowAt = [&](float t) {  // back-buffer rows from the top, at the quad's t
    const float ndcY = (yScale * (0.5f - t) + yOffset) / w;
    return (1.0f - ndcY) * 0.5f * static_cast<float>(BackBufferHeight);
  };
  // Each special band's whole back-buffer rows, one more row in from each end for the rounding of
  // positions and coordinates on the way to the pixels. The bands' rows of the picture do not
  // overlap, so neither do these.
  FillPart found[3];
  std::size_t foundCount = 0;
  for (const Special& special : specials) {
    if (!quadRange(special.first, special.end, tLow, tHigh)) continue;
    tLow = std::max(tLow, 0.0f);
    tHigh = std::min(tHigh, 1.0f);
    if (tHigh <= tLow) continue;
    float rowLow = rowAt(tLow), rowHigh = rowAt(tHigh);
    if (rowLow > rowHigh) std::swap(rowLow, rowHigh);
    const float first = std::max(std::ceil(rowLow) + 1.0f, 0.0f);
    const float end = std::min(std::floor(rowHigh) - 1.0f, static_cast<float>(BackBufferHeight));
    if (!(end > first)) continue;
    found[foundCount++] = {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(end), special.how};
  }
  // A split sprite is drawn alone, in up to seven draws: only worth it for bands of many rows (a
  // row of small sprites with see-through edges stays one batched draw).
  std::uint32_t specialRows = 0;
  for (std::size_t i = 0; i < foundCount; ++i) specialRows += found[i].Bottom - found[i].Top;
  if (foundCount == 0 || specialRows < MinSplitRows) return Fill::Blended;
  std::sort(found, found + foundCount, [](const FillPart& a, const FillPart& b) { return a.Top < b.Top; });
  // The rows between and around them are blended.
  parts.Count = 0;
  std::uint32_t next = 0;
  for (std::size_t i = 0; i < foundCount; ++i) {
    if (found[i].Top > next) parts.Part[parts.Count++] = {next, found[i].Top, Band::Blended};
    parts.Part[parts.Count++] = found[i];
    next = found[i].Bottom;
  }
  if (next < BackBufferHeight) parts.Part[parts.Count++] = {next, BackBufferHeight, Band::Blended};
  return Fill::Split;
}

void Graphics::SetBlending(bool blended) {
  const std::shared_ptr<GpuBlendState>& wanted = blended ? blendState : opaqueBlendState;
  if (boundBlend == wanted.get()) return;
  context->OMSetBlendState(wanted, NoBlendFactor, AllSamples);
  boundBlend = wanted.get();
}

void Graphics::DrawSplit(const std::shared_ptr<GpuShaderResourceView>& texture,
                         const std::shared_ptr<GpuBuffer>& quad, const FillParts& parts) {
  Flush();
  pendingKey = BatchKey{true, false, texture, quad, GetShaderConstants().CameraMatrix};
  pending.push_back(CurrentRecord());
  BindBatch();
  context->RSSetState(scissorRasterizerState);
  for (std::size_t i = 0; i < parts.Count; ++i) {
    const FillPart& part = parts.Part[i];
    if (part.Bottom <= part.Top || part.How == Band::LeftOut) continue;
    context->RSSetScissorRect({0, static_cast<int>(part.Top), static_cast<int>(BackBufferWidth),
                               static_cast<int>(part.Bottom - part.Top)});
    SetBlending(part.How == Band::Blended);
    DrawRecords(pending.data(), 1, QuadIndexCount);
  }
  context->RSSetState(rasterizerState);
  pending.clear();
  pendingKey = BatchKey{};
}

void Graphics::Gather(const std::shared_ptr<GpuShaderResourceView>& texture,
                      const std::shared_ptr<GpuBuffer>& quad, bool opaque) {
  const Mat4& camera = GetShaderConstants().CameraMatrix;
  // Compared in place: copying the handles for every sprite would cost two reference counts each.
  const bool textured = texture != nullptr;
  if (pending.empty() || textured != pendingKey.Textured || opaque != pendingKey.Opaque ||
      texture != pendingKey.Texture || quad != pendingKey.Quad || !(camera == pendingKey.Camera)) {
    Flush();
    pendingKey = BatchKey{textured, opaque, texture, quad, camera};
  }
  pending.push_back(CurrentRecord());
  // A sprite of another mesh is drawn alone, from its own buffer.
  if (!unitQuad || pendingKey.Quad != *unitQuad) Flush();
}

Graphics::SpriteRecord Graphics::CurrentRecord() {
  const ShaderConstants& constants = GetShaderConstants();
  SpriteRecord record;
  std::memcpy(record.ObjectRows, constants.ObjectMatrix.m.data(), sizeof(record.ObjectRows));
  std::memcpy(record.TextureRows, &constants.TextureMatrix.m[0], 8 * sizeof(float));
  std::memcpy(record.TextureRows + 8, &constants.TextureMatrix.m[12], 4 * sizeof(float));
  std::memcpy(record.DrawParams, constants.DrawParams, sizeof(record.DrawParams));
  return record;
}

void Graphics::Flush() {
  if (!context || pending.empty()) return;
  BindBatch();
  SetBlending(!pendingKey.Opaque);
  const auto total = static_cast<std::uint32_t>(pending.size());
  for (std::uint32_t first = 0; first < total; first += SpritesPerDraw) {
    const std::uint32_t count = std::min(SpritesPerDraw, total - first);
    DrawRecords(pending.data() + first, count, count * QuadIndexCount);
  }
  pending.clear();
  pendingKey = BatchKey{};
}

void Graphics::BindBatch() {
  if (pendingKey.Textured) {
    context->PSSetShaderResources(0, pendingKey.Texture);
    BindProgram(*textureProgram);
  } else {
    BindProgram(*genericProgram);
  }
  UploadConstants(pendingKey.Camera);
  context->PSSetSamplers(0, PointSampling ? spriteSampler : lodSampler);
  context->IASetPrimitiveTopology(GpuTopology::TriangleList);
  if (unitQuad && pendingKey.Quad == *unitQuad) {
    context->IASetIndexBuffer(batchIndexBuffer, GpuFormat::R32Uint, 0);
    context->IASetVertexBuffers(0, batchMesh, VertexStride, 0);
  } else {
    context->IASetIndexBuffer(indexBuffer, GpuFormat::R32Uint, 0);
    context->IASetVertexBuffers(0, pendingKey.Quad, VertexStride, 0);
  }
}

void Graphics::DrawRecords(const SpriteRecord* records, std::uint32_t count, std::uint32_t indexCount) {
  if (!context->WriteDiscard(*recordBuffer, records,
                             count * static_cast<std::uint32_t>(sizeof(SpriteRecord))))
    return;
  context->VSSetConstantBuffers(1, recordBuffer);
  context->DrawIndexed(indexCount, 0, 0);
  ++drawsSent;
}

void Graphics::DrawOutline(SpriteDrawData& data) {
  GetShaderConstants().ObjectMatrix = data.outlineMatrix;
  if (!context || !data.vertexBuffer || !*data.vertexBuffer) return;
  // After the sprite it outlines, and before anything drawn later.
  Flush();
  const SpriteRecord outline = CurrentRecord();
  context->IASetPrimitiveTopology(GpuTopology::LineList);
  SetBlending(true);
  context->PSSetSamplers(0, data.sampler);
  BindProgram(*genericProgram);
  context->IASetIndexBuffer(outlineIndexBuffer, GpuFormat::R32Uint, 0);
  context->IASetVertexBuffers(0, *data.vertexBuffer, VertexStride, 0);
  UploadConstants(GetShaderConstants().CameraMatrix);
  DrawRecords(&outline, 1, OutlineIndexCount);
}

void Graphics::KeepPresentedFrames(bool keep) {
  if (swapChain) swapChain->KeepPresentedPictures(keep);
}

std::vector<std::uint8_t> Graphics::ReadPresentedFrame(int& width, int& height) const {
  width = height = 0;
  if (!swapChain) return {};
  return swapChain->LastPresented(width, height);
}

}  // namespace Nimb
