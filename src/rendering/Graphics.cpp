#include "rendering/Graphics.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Engine.h"
#include "engine/Window.h"
#include "platform/PlatformSettings.h"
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
constexpr std::uint32_t FirstInstanceCapacity = 1024;  // sprites; the stream doubles when full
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
  auto perSprite = [&elements](const char* name, std::uint32_t offset) {
    GpuInputElementDesc element;
    element.SemanticName = name;
    element.InputSlot = 1;
    element.AlignedByteOffset = offset;
    element.InputSlotClass = GpuInputClass::PerInstance;
    element.InstanceDataStepRate = 1;
    elements.push_back(element);
  };
  constexpr std::uint32_t Row = 16;  // bytes: four floats
  for (std::uint32_t row = 0; row < 4; ++row)
    perSprite(("ObjectRow" + std::to_string(row)).c_str(), row * Row);
  if (!useColour) {
    // Row 2 meets the coordinate's 0 and is left out.
    perSprite("TextureRow0", 4 * Row);
    perSprite("TextureRow1", 5 * Row);
    perSprite("TextureRow3", 6 * Row);
  }
  perSprite("SpriteParams", 7 * Row);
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

  rasterizerDesc = GpuRasterizerDesc{};
  rasterizerDesc.FillMode = GpuFillMode::Solid;
  rasterizerDesc.CullMode = GpuCullMode::None;
  rasterizerState = device->CreateRasterizerState(rasterizerDesc);
  context->RSSetState(rasterizerState);

  textureProgram = std::make_unique<ShaderProgram>("src/Texturevs.glsl", "src/Textureps.glsl", "textures");
  genericProgram =
      std::make_unique<ShaderProgram>("src/GenVertexShader.glsl", "src/GenPixelShader.glsl", "Generic");
  // A game that cannot draw is stopped here rather than left running with a blank window.
  if (!genericProgram->Compile(*device, true, reason)) FailToStart("shader program \"Generic\": " + reason);
  if (!textureProgram->Compile(*device, false, reason)) FailToStart("shader program \"textures\": " + reason);

  context->OMSetRenderTargets(backBufferView);
  context->RSSetState(rasterizerState);
  BindProgram(*genericProgram);

  indexBuffer = ImmutableIndices(*device, QuadIndices, 6);
  outlineIndexBuffer = ImmutableIndices(*device, OutlineIndices, 8);

  GetShaderConstants() = ShaderConstants::Initial();
  GpuBufferDesc constantDesc;
  constantDesc.ByteWidth = sizeof(ShaderConstants);
  constantDesc.Usage = GpuUsage::Dynamic;
  constantDesc.BindFlags = GpuBindConstantBuffer;
  constantDesc.CpuWrite = true;
  constantBuffer = device->CreateBuffer(constantDesc, &GetShaderConstants());
  GpuBufferDesc instanceDesc;
  instanceDesc.ByteWidth = FirstInstanceCapacity * sizeof(SpriteInstance);
  instanceDesc.Usage = GpuUsage::Dynamic;
  instanceDesc.BindFlags = GpuBindVertexBuffer;
  instanceBuffer = device->CreateBuffer(instanceDesc, nullptr);
  pending.reserve(FirstInstanceCapacity);
  if (!indexBuffer || !outlineIndexBuffer || !constantBuffer || !instanceBuffer)
    FailToStart("the renderer's buffers cannot be created");

  context->RSSetViewports(viewport);
  context->IASetIndexBuffer(indexBuffer, GpuFormat::R32Uint, 0);
  context->IASetPrimitiveTopology(GpuTopology::TriangleStrip);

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
  context->OMSetBlendState(blendState, NoBlendFactor, AllSamples);

  // Made once here rather than for every draw; DrawSprite binds it before each quad.
  GpuSamplerDesc samplerDesc;
  samplerDesc.Filter = GpuFilter::MinPointMagMipLinear;
  samplerDesc.AddressU = GpuAddressMode::Wrap;
  samplerDesc.AddressV = GpuAddressMode::Wrap;
  samplerDesc.AddressW = GpuAddressMode::Clamp;
  samplerDesc.MipLodBias = 0.0f;
  samplerDesc.MaxAnisotropy = 0;
  samplerDesc.ComparisonFunc = GpuComparison::Never;
  samplerDesc.MinLod = 1.0f;
  samplerDesc.MaxLod = 3.402823466e+38f;
  spriteSampler = device->CreateSamplerState(samplerDesc);

  activeRenderer = this;
  processDevice = device.get();
  processContext = context.get();
  processSwapChain = swapChain.get();
  processBackBuffer = &backBufferView;
}

void Graphics::Update(float) {
  if (!context) return;
  context->VSSetConstantBuffers(0, constantBuffer);
  context->RSSetState(rasterizerState);
}

void Graphics::Draw() {
  if (!context) return;
  context->OMSetRenderTargets(backBufferView);
  context->ClearRenderTargetView(*backBufferView, ClearColour);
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

  if (Recording)
    Recording->push_back({constants.ObjectMatrix, constants.CameraMatrix, constants.TextureMatrix, data.alpha,
                          data.textureView != nullptr});
  BatchKey key;
  key.Textured = data.textureView != nullptr;
  key.Texture = data.textureView;
  key.Quad = *data.vertexBuffer;
  key.Camera = constants.CameraMatrix;
  Gather(key);
  if (DebugDraw) DrawOutline(data);
  if (!Batching) Flush();
}

void Graphics::Gather(const BatchKey& key) {
  if (!pending.empty() && (key.Textured != pendingKey.Textured || key.Texture != pendingKey.Texture ||
                           key.Quad != pendingKey.Quad || !(key.Camera == pendingKey.Camera)))
    Flush();
  if (pending.empty()) pendingKey = key;
  pending.push_back(CurrentInstance());
}

Graphics::SpriteInstance Graphics::CurrentInstance() {
  const ShaderConstants& constants = GetShaderConstants();
  SpriteInstance instance;
  std::memcpy(instance.ObjectRows, constants.ObjectMatrix.m.data(), sizeof(instance.ObjectRows));
  std::memcpy(instance.TextureRows, &constants.TextureMatrix.m[0], 8 * sizeof(float));
  std::memcpy(instance.TextureRows + 8, &constants.TextureMatrix.m[12], 4 * sizeof(float));
  std::memcpy(instance.DrawParams, constants.DrawParams, sizeof(instance.DrawParams));
  return instance;
}

void Graphics::Flush() {
  if (!context || pending.empty()) return;
  if (pendingKey.Textured) {
    context->PSSetShaderResources(0, pendingKey.Texture);
    BindProgram(*textureProgram);
  } else {
    BindProgram(*genericProgram);
  }
  UploadConstants(pendingKey.Camera);
  context->IASetIndexBuffer(indexBuffer, GpuFormat::R32Uint, 0);
  context->PSSetSamplers(0, spriteSampler);
  context->IASetVertexBuffers(0, pendingKey.Quad, VertexStride, 0);
  context->IASetPrimitiveTopology(GpuTopology::TriangleList);
  DrawInstances(pending.data(), static_cast<std::uint32_t>(pending.size()), QuadIndexCount);
  pending.clear();
  pendingKey = BatchKey{};
}

void Graphics::DrawInstances(const SpriteInstance* instances, std::uint32_t count, std::uint32_t indexCount) {
  const std::uint32_t bytes = count * static_cast<std::uint32_t>(sizeof(SpriteInstance));
  if (bytes > instanceBuffer->Desc().ByteWidth) {
    GpuBufferDesc desc = instanceBuffer->Desc();
    while (desc.ByteWidth < bytes) desc.ByteWidth *= 2;
    if (auto bigger = device->CreateBuffer(desc, nullptr)) instanceBuffer = std::move(bigger);
  }
  if (!context->WriteDiscard(*instanceBuffer, instances, bytes)) return;
  context->IASetVertexBuffers(1, instanceBuffer, sizeof(SpriteInstance), 0);
  context->DrawIndexedInstanced(indexCount, count, 0, 0, 0);
  ++drawsSent;
}

void Graphics::DrawOutline(SpriteDrawData& data) {
  GetShaderConstants().ObjectMatrix = data.outlineMatrix;
  if (!context || !data.vertexBuffer || !*data.vertexBuffer) return;
  // After the sprite it outlines, and before anything drawn later.
  Flush();
  const SpriteInstance outline = CurrentInstance();
  context->IASetPrimitiveTopology(GpuTopology::LineList);
  context->PSSetSamplers(0, data.sampler);
  BindProgram(*genericProgram);
  context->IASetIndexBuffer(outlineIndexBuffer, GpuFormat::R32Uint, 0);
  context->IASetVertexBuffers(0, *data.vertexBuffer, VertexStride, 0);
  UploadConstants(GetShaderConstants().CameraMatrix);
  DrawInstances(&outline, 1, OutlineIndexCount);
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
