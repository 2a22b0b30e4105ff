/*
 * Provides a device, a context and a swap chain in the style of Direct3D 11 on top of OpenGL 3.3.
 * The device makes the objects and links shader pairs into programs, by way of a cache of program
 * binaries when one is in use. The context mainly notes what its setters are given; DrawIndexed
 * then has ApplyState compare that with what was last applied and send OpenGL the differences. The
 * swap chain stands for the window's framebuffer: a GLFW callback keeps its size, a clear fits the
 * picture into it, and draws are scaled to that place until the next clear. Code that changes
 * OpenGL state on its own must be followed by ForgetAppliedState.
 */
#include "platform/Gpu.h"

#include "platform/GpuProgramCache.h"
#include "platform/RegularFile.h"

#include <epoxy/gl.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Nimb {

namespace {

// Set by GpuAbandonObjects and not set back here: from then on the destructors leave OpenGL and
// GLFW alone.
bool abandoned = false;

// The swap chain that follows its window's size, and the handler the window had before.
GpuSwapChain* sizedSwapChain = nullptr;
// There is one such pair for the process, so a later swap chain with a window takes the size
// events over from an earlier one.
GLFWframebuffersizefun previousSizeHandler = nullptr;

// OpenGL objects can only be deleted while some context is current and the process is not
// ending; otherwise they go with the process.
bool CanTalkToGl() { return !abandoned && glfwGetCurrentContext() != nullptr; }

// The index flag wins over the constant flag; a buffer with neither is treated as a vertex buffer.
GLenum BufferTarget(std::uint32_t bindFlags) {
  if (bindFlags & GpuBindIndexBuffer) return GL_ELEMENT_ARRAY_BUFFER;
  if (bindFlags & GpuBindConstantBuffer) return GL_UNIFORM_BUFFER;
  return GL_ARRAY_BUFFER;
}

GLenum BlendFactor(GpuBlend blend) {
  switch (blend) {
    case GpuBlend::Zero:
      return GL_ZERO;
    case GpuBlend::One:
      return GL_ONE;
    case GpuBlend::SrcColor:
      return GL_SRC_COLOR;
    case GpuBlend::InvSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case GpuBlend::SrcAlpha:
      return GL_SRC_ALPHA;
    case GpuBlend::InvSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
    case GpuBlend::DestAlpha:
      return GL_DST_ALPHA;
    case GpuBlend::InvDestAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
    case GpuBlend::DestColor:
      return GL_DST_COLOR;
    case GpuBlend::InvDestColor:
      return GL_ONE_MINUS_DST_COLOR;
  }
  // Reached by a value that no case names; One leaves that side of the blend unscaled.
  return GL_ONE;
}

GLenum BlendEquation(GpuBlendOp op) {
  switch (op) {
    case GpuBlendOp::Add:
      return GL_FUNC_ADD;
    case GpuBlendOp::Subtract:
      return GL_FUNC_SUBTRACT;
    case GpuBlendOp::RevSubtract:
      return GL_FUNC_REVERSE_SUBTRACT;
    case GpuBlendOp::Min:
      return GL_MIN;
    case GpuBlendOp::Max:
      return GL_MAX;
  }
  return GL_FUNC_ADD;
}

GLint AddressMode(GpuAddressMode mode) {
  switch (mode) {
    case GpuAddressMode::Wrap:
      return GL_REPEAT;
    case GpuAddressMode::Mirror:
      return GL_MIRRORED_REPEAT;
    case GpuAddressMode::Clamp:
      return GL_CLAMP_TO_EDGE;
    case GpuAddressMode::Border:
      return GL_CLAMP_TO_BORDER;
  }
  return GL_REPEAT;
}

GLenum CompareFunc(GpuComparison comparison) {
  switch (comparison) {
    case GpuComparison::Never:
      return GL_NEVER;
    case GpuComparison::Less:
      return GL_LESS;
    case GpuComparison::Equal:
      return GL_EQUAL;
    case GpuComparison::LessEqual:
      return GL_LEQUAL;
    case GpuComparison::Greater:
      return GL_GREATER;
    case GpuComparison::NotEqual:
      return GL_NOTEQUAL;
    case GpuComparison::GreaterEqual:
      return GL_GEQUAL;
    case GpuComparison::Always:
      return GL_ALWAYS;
  }
  return GL_NEVER;
}

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The length OpenGL reports counts the closing zero and is 0 when there is no log. The buffer
  // gets at least one character, so the strlen below finds a zero in either case.
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  log.resize(std::strlen(log.c_str()));
  return log;
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  glGetProgramInfoLog(program, length, nullptr, log.data());
  log.resize(std::strlen(log.c_str()));
  return log;
}

// Returns 0 on failure, which OpenGL never uses as a shader's name, with the file's path and the
// compiler's log in `errors`. On success `errors` is left as it was, and the caller owns the
// shader.
GLuint CompileStage(GLenum stage, const GpuShaderCode& code, std::string& errors) {
  GLuint shader = glCreateShader(stage);
  const char* text = code.Text.c_str();
  // With no length given, OpenGL reads the text up to its first zero byte.
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    errors = code.Path + ": " + ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// The viewport (in the target's pixels, y down) as an OpenGL viewport of the framebuffer drawn
// into (y up), scaled into the target's placement there.
GpuRect PlaceViewport(const GpuRenderTargetView& target, const GpuViewport& viewport) {
  const GpuRect placement = target.Placement();
  const double scaleX = static_cast<double>(placement.Width) / target.Width();
  const double scaleY = static_cast<double>(placement.Height) / target.Height();
  // The viewport's lower edge measured from the target's bottom. For a 1920 x 1080 target placed
  // at (0, 0) in 1280 x 720, a viewport at the top with height 540 gives 1080 - 0 - 540 = 540;
  // scaled by 2/3 that is Y 360 with height 360, the upper half in OpenGL's terms.
  const double bottom = target.Height() - viewport.TopLeftY - viewport.Height;
  GpuRect rect;
  rect.X = placement.X + static_cast<int>(std::lround(viewport.TopLeftX * scaleX));
  rect.Y = placement.Y + static_cast<int>(std::lround(bottom * scaleY));
  // The size is rounded apart from the position, so a viewport keeps its size in the framebuffer
  // wherever it stands.
  rect.Width = static_cast<int>(std::lround(viewport.Width * scaleX));
  rect.Height = static_cast<int>(std::lround(viewport.Height * scaleY));
  return rect;
}

// The rectangle (in the target's pixels, y down) in the framebuffer drawn into (y up), each edge
// scaled into the target's placement on its own: two rectangles that share an edge in the target
// share it in the framebuffer, so that neither a gap nor an overlap opens between them.
GpuRect PlaceEdges(const GpuRenderTargetView& target, const GpuViewport& box) {
  const GpuRect placement = target.Placement();
  const double scaleX = static_cast<double>(placement.Width) / target.Width();
  const double scaleY = static_cast<double>(placement.Height) / target.Height();
  const double bottom = target.Height() - box.TopLeftY - box.Height;
  const double top = target.Height() - box.TopLeftY;
  // With a scale of 2/3, boxes 0 to 100 and 100 to 200 become 0 to 67 and 67 to 133: the shared
  // edge is rounded once for both. Rounding the widths instead would give 67 twice and end the
  // second box at 134.
  const int left = placement.X + static_cast<int>(std::lround(box.TopLeftX * scaleX));
  const int right = placement.X + static_cast<int>(std::lround((box.TopLeftX + box.Width) * scaleX));
  const int low = placement.Y + static_cast<int>(std::lround(bottom * scaleY));
  const int high = placement.Y + static_cast<int>(std::lround(top * scaleY));
  // Never negative, since glScissor refuses a negative width or height.
  return {left, low, std::max(0, right - left), std::max(0, high - low)};
}

// The pixels of a rectangle of a framebuffer as RGBA bytes, top row first.
std::vector<std::uint8_t> ReadTopDown(GLuint framebuffer, const GpuRect& rect) {
  if (rect.Width <= 0 || rect.Height <= 0) return {};
  std::vector<std::uint8_t> bottomUp(static_cast<size_t>(rect.Width) * rect.Height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // A row length left by other code would space the rows apart and make glReadPixels write past
  // the end of the buffer.
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(rect.X, rect.Y, rect.Width, rect.Height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // The read binding goes to 0 and not back to what it was; this layer tracks the draw binding
  // alone.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  std::vector<std::uint8_t> topDown(bottomUp.size());
  const size_t row = static_cast<size_t>(rect.Width) * 4;
  // OpenGL delivers the bottom row first. In a picture of 720 rows, row 0 of the result is row 719
  // of what was read.
  for (int y = 0; y < rect.Height; ++y)
    std::memcpy(topDown.data() + static_cast<size_t>(y) * row,
                bottomUp.data() + static_cast<size_t>(rect.Height - 1 - y) * row, row);
  return topDown;
}

}  // namespace

// ---- resources ------------------------------------------------------------------------------

GpuBuffer::~GpuBuffer() {
  if (id && CanTalkToGl()) glDeleteBuffers(1, &id);
}

GpuTexture2D::~GpuTexture2D() {
  if (id && CanTalkToGl()) glDeleteTextures(1, &id);
}

GpuRenderTargetView::~GpuRenderTargetView() {
  // A view of the window's buffer keeps framebuffer 0, which belongs to the window and is not
  // deleted.
  if (framebuffer && CanTalkToGl()) glDeleteFramebuffers(1, &framebuffer);
}

GpuRect GpuRenderTargetView::Placement() const {
  // Kept in the texture and not in the view, so all views of the window's buffer see the place the
  // last clear gave the picture.
  if (texture->windowBuffer) return texture->placement;
  return {0, 0, static_cast<int>(Width()), static_cast<int>(Height())};
}

int GpuRenderTargetView::FramebufferWidth() const {
  // The window's real size in pixels, where Width() is the size the picture is drawn for.
  return texture->windowBuffer ? texture->framebufferWidth : static_cast<int>(Width());
}

int GpuRenderTargetView::FramebufferHeight() const {
  return texture->windowBuffer ? texture->framebufferHeight : static_cast<int>(Height());
}

GpuVertexShader::~GpuVertexShader() {
  if (id && CanTalkToGl()) glDeleteShader(id);
}

GpuPixelShader::~GpuPixelShader() {
  if (id && CanTalkToGl()) glDeleteShader(id);
}

GpuSamplerState::~GpuSamplerState() {
  if (id && CanTalkToGl()) glDeleteSamplers(1, &id);
}

// ---- device ---------------------------------------------------------------------------------

GpuDevice::GpuDevice(GLFWwindow* window) : window(window) {}

GpuDevice::~GpuDevice() {
  if (!CanTalkToGl()) return;
  // The device owns the linked programs; the shaders they were linked from are deleted by their
  // own destructors.
  for (const LinkedProgram& linked : programs) glDeleteProgram(linked.program);
}

// Returns null for a size of zero and for an immutable buffer without data, which could never be
// filled later.
std::shared_ptr<GpuBuffer> GpuDevice::CreateBuffer(const GpuBufferDesc& desc, const void* initialData) {
  if (desc.ByteWidth == 0) return nullptr;
  if (desc.Usage == GpuUsage::Immutable && !initialData) return nullptr;
  auto buffer = std::make_shared<GpuBuffer>();
  buffer->desc = desc;
  // The copy in main memory that Map hands out and Unmap sends.
  if (desc.CpuWrite) buffer->staging.assign(desc.ByteWidth, 0);
  const GLenum target = BufferTarget(desc.BindFlags);
  glGenBuffers(1, &buffer->id);
  // Index buffers are bound through a vertex array; bind as a plain array buffer to fill it so
  // that no vertex array's state changes.
  const GLenum fillTarget = target == GL_ELEMENT_ARRAY_BUFFER ? GL_ARRAY_BUFFER : target;
  glBindBuffer(fillTarget, buffer->id);
  std::vector<std::uint8_t> zeros;
  // Without data the buffer is filled with zeros, because glBufferData given a null pointer leaves
  // the contents undefined.
  if (!initialData) {
    zeros.assign(desc.ByteWidth, 0);
    initialData = zeros.data();
  }
  glBufferData(fillTarget, desc.ByteWidth, initialData,
               desc.Usage == GpuUsage::Dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  glBindBuffer(fillTarget, 0);
  return buffer;
}

// Returns null for an empty size, a format other than 8-bit RGBA, or a side longer than the driver
// allows. With null pixels the texture gets its storage but undefined contents, which suits one
// that is cleared or drawn into before it is read.
std::shared_ptr<GpuTexture2D> GpuDevice::CreateTexture2D(const GpuTexture2DDesc& desc, const void* pixels) {
  if (desc.Width == 0 || desc.Height == 0 || desc.Format != GpuFormat::R8G8B8A8Unorm) return nullptr;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (desc.Width > static_cast<std::uint32_t>(maxSize) || desc.Height > static_cast<std::uint32_t>(maxSize))
    return nullptr;
  auto texture = std::make_shared<GpuTexture2D>();
  texture->desc = desc;
  // The description tells what was made, not what was asked for: one level, whatever the caller
  // wanted.
  texture->desc.MipLevels = 1;
  // Put back at the end, because the context skips binding a texture it believes is still bound.
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glGenTextures(1, &texture->id);
  glBindTexture(GL_TEXTURE_2D, texture->id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows are read as tightly packed, whatever unpacking other code had set.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Stored colour values, no sRGB decoding: a plain 8-bit RGBA texture. Row 0 of the data is
  // texture coordinate v = 0, the top of the picture.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(desc.Width),
               static_cast<GLsizei>(desc.Height), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // One level only; what a texture without sampler object shows: linear filtering, clamped.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // OpenGL's default expects a chain of smaller levels, and a sampler with a mipmap filter would
  // find this texture incomplete. Ending the chain at level 0 makes it complete for such samplers
  // too.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return texture;
}

std::shared_ptr<GpuShaderResourceView> GpuDevice::CreateShaderResourceView(
    std::shared_ptr<GpuTexture2D> texture) {
  if (!texture) return nullptr;
  auto view = std::make_shared<GpuShaderResourceView>();
  view->texture = std::move(texture);
  return view;
}

std::shared_ptr<GpuRenderTargetView> GpuDevice::CreateRenderTargetView(
    std::shared_ptr<GpuTexture2D> texture) {
  if (!texture) return nullptr;
  auto view = std::make_shared<GpuRenderTargetView>();
  if (texture->windowBuffer) {  // the window's own framebuffer, 0
    view->texture = std::move(texture);
    return view;
  }
  GLint previous = 0;
  // The draw binding is put back below, so the context's record of the bound target stays true.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &view->framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, view->framebuffer);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->id, 0);
  const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
  // The view's destructor deletes the framebuffer made above, so nothing is left behind.
  if (!complete) return nullptr;
  view->texture = std::move(texture);
  return view;
}

std::shared_ptr<GpuVertexShader> GpuDevice::CreateVertexShader(const GpuShaderCode& code,
                                                               std::string& errors) {
  // Kept programs need no compiling: the shader is compiled when its program is not kept.
  const GLuint id = programCache ? 0 : CompileStage(GL_VERTEX_SHADER, code, errors);
  // With a program cache an id of 0 is expected and is no failure. Mistakes in the text then come
  // to light in LinkPair, when the pair is not in the cache.
  if (!id && !programCache) return nullptr;
  auto shader = std::make_shared<GpuVertexShader>();
  shader->id = id;
  // The serial names the shader in the list of programs. The OpenGL name would not do: it may be 0
  // until a late compile, and OpenGL may give a deleted name out again.
  shader->serial = nextSerial++;
  shader->path = code.Path;
  // The text is kept for a late compile and to look the program up in the cache.
  shader->text = code.Text;
  return shader;
}

std::shared_ptr<GpuPixelShader> GpuDevice::CreatePixelShader(const GpuShaderCode& code, std::string& errors) {
  const GLuint id = programCache ? 0 : CompileStage(GL_FRAGMENT_SHADER, code, errors);
  // The same rule as for vertex shaders: 0 is a failure only when there is no cache to wait for.
  if (!id && !programCache) return nullptr;
  auto shader = std::make_shared<GpuPixelShader>();
  shader->id = id;
  shader->serial = nextSerial++;
  shader->path = code.Path;
  shader->text = code.Text;
  return shader;
}

// The vertex shader is not looked at. Whether it reads the named elements is checked in
// LinkProgram, once there is a linked program to ask.
std::shared_ptr<GpuInputLayout> GpuDevice::CreateInputLayout(const std::vector<GpuInputElementDesc>& elements,
                                                             const GpuVertexShader&, std::string& errors) {
  auto layout = std::make_shared<GpuInputLayout>();
  // Where the next appended element goes, counted for each slot apart.
  std::uint32_t next[GpuInputSlots] = {};
  for (const GpuInputElementDesc& element : elements) {
    if (element.Format != GpuFormat::R32G32B32A32Float || element.InputSlot >= GpuInputSlots) {
      errors = "input element " + element.SemanticName +
               ": only four-float elements in slots 0 and 1 are supported";
      return nullptr;
    }
    std::uint32_t& slotNext = next[element.InputSlot];
    const std::uint32_t offset =
        element.AlignedByteOffset == GpuAppendAligned ? slotNext : element.AlignedByteOffset;
    layout->elements.push_back({element.SemanticName, element.InputSlot, offset});
    // An element is four floats of 4 bytes. Three appended elements in one slot get offsets 0, 16
    // and 32; one given offset 64 makes the next appended one start at 80.
    slotNext = offset + 16;
  }
  return layout;
}

std::shared_ptr<GpuSamplerState> GpuDevice::CreateSamplerState(const GpuSamplerDesc& desc) {
  auto sampler = std::make_shared<GpuSamplerState>();
  glGenSamplers(1, &sampler->id);
  // The values for MinMagMipLinear, whose case below changes nothing.
  GLint minFilter = GL_LINEAR_MIPMAP_LINEAR, magFilter = GL_LINEAR;
  switch (desc.Filter) {
    case GpuFilter::MinMagMipPoint:
      minFilter = GL_NEAREST_MIPMAP_NEAREST;
      magFilter = GL_NEAREST;
      break;
    case GpuFilter::MinPointMagMipLinear:
      // In OpenGL's name the first word is the filter within a level and the second the one
      // between levels: nearest texel, blended across two levels.
      minFilter = GL_NEAREST_MIPMAP_LINEAR;
      magFilter = GL_LINEAR;
      break;
    case GpuFilter::MinMagMipLinear:
      break;
  }
  glSamplerParameteri(sampler->id, GL_TEXTURE_MIN_FILTER, minFilter);
  glSamplerParameteri(sampler->id, GL_TEXTURE_MAG_FILTER, magFilter);
  glSamplerParameteri(sampler->id, GL_TEXTURE_WRAP_S, AddressMode(desc.AddressU));
  glSamplerParameteri(sampler->id, GL_TEXTURE_WRAP_T, AddressMode(desc.AddressV));
  glSamplerParameteri(sampler->id, GL_TEXTURE_WRAP_R, AddressMode(desc.AddressW));
  glSamplerParameterf(sampler->id, GL_TEXTURE_LOD_BIAS, desc.MipLodBias);
  glSamplerParameterf(sampler->id, GL_TEXTURE_MIN_LOD, desc.MinLod);
  glSamplerParameterf(sampler->id, GL_TEXTURE_MAX_LOD, desc.MaxLod);
  glSamplerParameterfv(sampler->id, GL_TEXTURE_BORDER_COLOR, desc.BorderColor);
  glSamplerParameteri(sampler->id, GL_TEXTURE_COMPARE_FUNC,
                      static_cast<GLint>(CompareFunc(desc.ComparisonFunc)));
  return sampler;
}

// OpenGL 3.3 has no blend objects, so this holds the description until ApplyBlend sends it. States
// are compared by pointer: two equal ones made apart count as different and are sent again, so it
// pays to share them.
std::shared_ptr<GpuBlendState> GpuDevice::CreateBlendState(const GpuBlendDesc& desc) {
  auto state = std::make_shared<GpuBlendState>();
  state->desc = desc;
  return state;
}

// Holds the description alone, as a blend state does; ApplyRasterizer turns it into OpenGL calls.
std::shared_ptr<GpuRasterizerState> GpuDevice::CreateRasterizerState(const GpuRasterizerDesc& desc) {
  auto state = std::make_shared<GpuRasterizerState>();
  state->desc = desc;
  return state;
}

// Links the pair ahead of its first draw, so that errors reach the caller; ProgramFor, which runs
// while drawing, drops them. Pairs already linked are found by their serials. With a null layout
// the inputs are not checked.
bool GpuDevice::LinkProgram(const GpuVertexShader& vs, const GpuPixelShader& ps, const GpuInputLayout* layout,
                            std::string& errors) {
  GLuint program = 0;
  for (const LinkedProgram& linked : programs)
    if (linked.vs == vs.serial && linked.ps == ps.serial) program = linked.program;
  if (!program) {
    program = LinkPair(vs, ps, errors);
    if (!program) return false;
  }
  if (layout)
    for (const GpuInputLayout::Element& element : layout->elements)
      if (glGetAttribLocation(program, element.Name.c_str()) < 0) {
        // OpenGL lists only inputs that the program really uses, so one that is declared but has
        // no effect is reported here too. The program itself stays in the list.
        errors = vs.path + ": the vertex program reads no input named " + element.Name;
        return false;
      }
  return true;
}

// Tries the cache first and compiles only when that gives nothing. A successful program is
// remembered for later draws; a failed one is not, and 0 is returned with `errors` set.
unsigned int GpuDevice::LinkPair(const GpuVertexShader& vs, const GpuPixelShader& ps, std::string& errors) {
  if (const GLuint kept = ProgramFromCache(vs, ps)) {
    Remember(vs, ps, kept);
    ++programsFromCache;
    return kept;
  }
  // Shaders made while a cache is in use come here uncompiled; those already compiled pass
  // straight through.
  if (!CompileLater(GL_VERTEX_SHADER, vs.id, vs.path, vs.text, errors) ||
      !CompileLater(GL_FRAGMENT_SHADER, ps.id, ps.path, ps.text, errors))
    return 0;
  const GLuint program = glCreateProgram();
  // The hint has to be set before linking to count for that link. The call is newer than OpenGL
  // 3.3, but a cache exists only when UseProgramCache has found support for program binaries.
  if (programCache) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glAttachShader(program, vs.id);
  glAttachShader(program, ps.id);
  glLinkProgram(program);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    errors = vs.path + " with " + ps.path + ": " + ProgramLog(program);
    glDeleteProgram(program);
    return 0;
  }
  ++programsCompiled;
  if (programCache) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    GpuProgramCache::Binary binary;
    binary.Bytes.resize(static_cast<size_t>(std::max(length, 0)));
    GLenum format = 0;
    GLsizei written = 0;
    if (length > 0) glGetProgramBinary(program, length, &written, &format, binary.Bytes.data());
    // Cut to what the driver really wrote. `written` stays 0 when there was nothing to fetch, and
    // then nothing is stored.
    binary.Bytes.resize(static_cast<size_t>(std::max(written, 0)));
    binary.Format = format;
    if (!binary.Bytes.empty()) programCache->Store(vs.path, ps.path, vs.text, ps.text, binary);
  }
  Remember(vs, ps, program);
  return program;
}

// Returns 0 when there is no cache, no entry or a binary the driver refuses; LinkPair then
// compiles the pair from its text and stores the new binary.
unsigned int GpuDevice::ProgramFromCache(const GpuVertexShader& vs, const GpuPixelShader& ps) {
  GpuProgramCache::Binary binary;
  if (!programCache || !programCache->Load(vs.path, ps.path, vs.text, ps.text, binary)) return 0;
  const GLuint program = glCreateProgram();
  glProgramBinary(program, binary.Format, binary.Bytes.data(), static_cast<GLsizei>(binary.Bytes.size()));
  GLint ok = GL_FALSE;
  // A driver may refuse a binary, for example after it has been updated, and says so through the
  // link status as for an ordinary link.
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  glDeleteProgram(program);
  programCache->ReportRefused(vs.path, ps.path);
  return 0;
}

bool GpuDevice::CompileLater(unsigned int stage, unsigned int& id, const std::string& path,
                             const std::string& text, std::string& errors) {
  // `id` is the shader's own field, so a shader used in several programs is compiled once.
  if (id) return true;
  id = CompileStage(stage, GpuShaderCode{path, text}, errors);
  return id != 0;
}

void GpuDevice::Remember(const GpuVertexShader& vs, const GpuPixelShader& ps, unsigned int program) {
  // The constant blocks take their vertex-stage slots (a program from the cache comes without
  // them); the texture is pixel-stage slot 0.
  const char* const blocks[GpuConstantSlots] = {"ShaderConstants", "SpriteRecords"};
  for (GLuint slot = 0; slot < GpuConstantSlots; ++slot) {
    // A freshly linked program has its blocks at binding 0, where both would read the same buffer.
    // The names are therefore tied to slots 0 and 1, the slots VSSetConstantBuffers takes. A
    // program that does not use a block has no index for it, and the block is skipped.
    const GLuint block = glGetUniformBlockIndex(program, blocks[slot]);
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, slot);
  }
  programs.push_back({vs.serial, ps.serial, program});
}

// Best called before shaders are created: with a cache in place they are compiled only when
// needed, while those made earlier have been compiled already. An empty folder, or a driver
// without binary formats, leaves the device without a cache.
void GpuDevice::UseProgramCache(const std::string& folder) {
  if (folder.empty()) return;
  GLint formats = 0;
  // Asking for the number of formats is itself an OpenGL error where the feature is absent, so
  // support is checked first and the count otherwise stays 0.
  if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary"))
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  if (formats <= 0) {
    std::fprintf(stderr,
                 "Tovelune: the OpenGL driver hands out no program binaries: shader programs are "
                 "compiled at every start\n");
    return;
  }
  auto text = [](GLenum name) {
    const auto* value = reinterpret_cast<const char*>(glGetString(name));
    // glGetString may return null, from which a string must not be built.
    return std::string(value ? value : "");
  };
  // A program binary is good only for the driver that made it, so the driver's maker, renderer and
  // version are given along with the folder.
  programCache = std::make_shared<GpuProgramCache>(
      folder, text(GL_VENDOR) + " | " + text(GL_RENDERER) + " | " + text(GL_VERSION));
}

// Runs for each draw that gets past the first checks of ApplyState. A pair that never went through
// LinkProgram is linked here, in the middle of a frame; if that fails the message is dropped and
// the draw is skipped.
unsigned int GpuDevice::ProgramFor(const GpuVertexShader& vs, const GpuPixelShader& ps) {
  for (const LinkedProgram& linked : programs)
    if (linked.vs == vs.serial && linked.ps == ps.serial) return linked.program;
  std::string errors;
  return LinkPair(vs, ps, errors);
}

// GLFW keeps the current context for each thread, so this can be true on one thread and false on
// another.
bool GpuDevice::IsCurrentOnThisThread() const { return window && glfwGetCurrentContext() == window; }

// ---- context --------------------------------------------------------------------------------

GpuContext::GpuContext(GpuDevice& device) : device(device) { glGenVertexArrays(1, &vertexArray); }

GpuContext::~GpuContext() {
  if (vertexArray && CanTalkToGl()) glDeleteVertexArrays(1, &vertexArray);
}

// Clears the view whatever target is set for drawing. For the window's buffer it also places the
// picture for the coming draws, so a changed window size takes effect at this call and not halfway
// through a frame.
void GpuContext::ClearRenderTargetView(GpuRenderTargetView& view, const float rgba[4]) {
  GpuTexture2D& texture = *view.texture;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, view.framebuffer);
  // glClear obeys the colour mask and the scissor test, either of which a draw may have left
  // limiting it.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (!texture.windowBuffer) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    glClear(GL_COLOR_BUFFER_BIT);
  } else {
    const int width = texture.framebufferWidth;
    const int height = texture.framebufferHeight;
    const GpuRect rect = GpuSwapChain::FitRect(width, height, static_cast<int>(texture.desc.Width),
                                               static_cast<int>(texture.desc.Height));
    texture.placement = rect;
    if (rect.Width == width && rect.Height == height) {
      glDisable(GL_SCISSOR_TEST);
      glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
      glClear(GL_COLOR_BUFFER_BIT);
    } else {
      // Only the bars are cleared black and only the picture in its colour: no pixel is filled
      // twice.
      glEnable(GL_SCISSOR_TEST);
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      // The bars stand left and right when the picture begins right of the edge, otherwise below
      // and above. A 1600 x 720 framebuffer with a 1920 x 1080 picture gives a picture of 1280 x
      // 720 at X 160, and bars 160 wide at X 0 and X 1440.
      const GpuRect bars[2] = {
          rect.X > 0 ? GpuRect{0, 0, rect.X, height} : GpuRect{0, 0, width, rect.Y},
          rect.X > 0 ? GpuRect{rect.X + rect.Width, 0, width - rect.X - rect.Width, height}
                     : GpuRect{0, rect.Y + rect.Height, width, height - rect.Y - rect.Height},
      };
      for (const GpuRect& bar : bars) {
        // A bar without area is passed over.
        if (bar.Width <= 0 || bar.Height <= 0) continue;
        glScissor(bar.X, bar.Y, bar.Width, bar.Height);
        glClear(GL_COLOR_BUFFER_BIT);
      }
      if (rect.Width > 0 && rect.Height > 0) {
        glScissor(rect.X, rect.Y, rect.Width, rect.Height);
        glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        glClear(GL_COLOR_BUFFER_BIT);
      }
      glDisable(GL_SCISSOR_TEST);
    }
  }
  // The clear may have been for another view, so the drawing target is bound again. The lines
  // below record what the clear changed, and the next draw then restores the scissor test and
  // colour mask if its states need them.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target ? target->framebuffer : 0);
  applied.Target = target;
  applied.ScissorEnabled = false;
  applied.ColourMask = GpuWriteAll;
}

void GpuContext::OMSetRenderTargets(std::shared_ptr<GpuRenderTargetView> view) {
  target = std::move(view);
  // Bound at once too: drawing that bypasses this context (the editor overlay) lands there.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target ? target->framebuffer : 0);
  applied.Target = target;
}

void GpuContext::OMSetBlendState(std::shared_ptr<GpuBlendState> state, const float blendFactor[4],
                                 std::uint32_t sampleMask) {
  blend = std::move(state);
  // Sent at once and not compared later, so the blend colour is no part of the applied state.
  glBlendColor(blendFactor[0], blendFactor[1], blendFactor[2], blendFactor[3]);
  // Targets have one sample per pixel, where a sample mask has no effect.
  (void)sampleMask;
}

// Noted only, and sent by ApplyRasterizer at the next draw. Null stands for the default
// description.
void GpuContext::RSSetState(std::shared_ptr<GpuRasterizerState> state) { rasterizer = std::move(state); }

void GpuContext::RSSetViewports(const GpuViewport& value) { viewport = value; }

// Has an effect only while the rasterizer state enables the scissor test. The rectangle is in the
// target's pixels, y down.
void GpuContext::RSSetScissorRect(const GpuRect& rect) { scissor = rect; }

void GpuContext::IASetInputLayout(std::shared_ptr<GpuInputLayout> value) { layout = std::move(value); }

void GpuContext::IASetVertexBuffers(std::uint32_t slot, std::shared_ptr<GpuBuffer> buffer,
                                    std::uint32_t stride, std::uint32_t offset) {
  if (slot >= GpuInputSlots) return;
  streams[slot] = VertexStream{std::move(buffer), stride, offset};
}

void GpuContext::IASetIndexBuffer(std::shared_ptr<GpuBuffer> buffer, GpuFormat format, std::uint32_t offset) {
  // DrawIndexed counts in 4-byte indices. Any other format leaves no index buffer, and ApplyState
  // then refuses the draw.
  if (format != GpuFormat::R32Uint) buffer = nullptr;
  indexBuffer = std::move(buffer);
  indexOffset = offset;
}

void GpuContext::IASetPrimitiveTopology(GpuTopology value) { topology = value; }

void GpuContext::VSSetShader(std::shared_ptr<GpuVertexShader> shader) { vertexShader = std::move(shader); }

void GpuContext::PSSetShader(std::shared_ptr<GpuPixelShader> shader) { pixelShader = std::move(shader); }

void GpuContext::VSSetConstantBuffers(std::uint32_t slot, std::shared_ptr<GpuBuffer> buffer) {
  if (slot < GpuConstantSlots) constants[slot] = std::move(buffer);
}

void GpuContext::PSSetShaderResources(std::uint32_t slot, std::shared_ptr<GpuShaderResourceView> view) {
  // The programs read one texture, from slot 0; other slots are ignored.
  if (slot == 0) texture = std::move(view);
}

void GpuContext::PSSetSamplers(std::uint32_t slot, std::shared_ptr<GpuSamplerState> value) {
  if (slot == 0) sampler = std::move(value);
}

// Hands out the copy in main memory, not the driver's. What was written earlier through Map is
// still there, and OpenGL sees changes only at Unmap. Null for a buffer made without CpuWrite.
void* GpuContext::Map(GpuBuffer& buffer) {
  if (!buffer.desc.CpuWrite || buffer.staging.empty()) return nullptr;
  return buffer.staging.data();
}

void GpuContext::Unmap(GpuBuffer& buffer) {
  if (buffer.staging.empty()) return;
  // An index buffer is filled through the array target, because the index binding is part of the
  // vertex array and ApplyState relies on it staying put.
  const GLenum target = BufferTarget(buffer.desc.BindFlags) == GL_ELEMENT_ARRAY_BUFFER
                            ? GL_ARRAY_BUFFER
                            : BufferTarget(buffer.desc.BindFlags);
  glBindBuffer(target, buffer.id);
  // A fresh store each time: the driver never waits for draws still reading the old one.
  glBufferData(target, static_cast<GLsizeiptr>(buffer.staging.size()), buffer.staging.data(),
               GL_DYNAMIC_DRAW);
  // This frees only the general binding point. Constant buffers bound to slots stay bound, and as
  // the buffer keeps its name the context's record of them holds as well.
  glBindBuffer(target, 0);
}

// Writes straight to the driver, past the copy that Map hands out. It accepts only dynamic buffers
// and between 1 byte and the full size. Whatever lies beyond `bytes` is undefined afterwards, so
// each call must write all that the next draws read.
bool GpuContext::WriteDiscard(GpuBuffer& buffer, const void* data, std::uint32_t bytes) {
  if (buffer.desc.Usage != GpuUsage::Dynamic || bytes > buffer.desc.ByteWidth || bytes == 0) return false;
  const GLenum target = BufferTarget(buffer.desc.BindFlags) == GL_ELEMENT_ARRAY_BUFFER
                            ? GL_ARRAY_BUFFER
                            : BufferTarget(buffer.desc.BindFlags);
  glBindBuffer(target, buffer.id);
  // A fresh store (the driver never waits for draws still reading the old one) of the whole size:
  // a constant block may declare more than is written.
  glBufferData(target, buffer.desc.ByteWidth, nullptr, GL_STREAM_DRAW);
  glBufferSubData(target, 0, bytes, data);
  glBindBuffer(target, 0);
  return true;
}

// Makes the next draw send its state in full. The record of vertex inputs is left alone, since it
// describes the context's own vertex array and not state shared with other code.
void GpuContext::ForgetAppliedState() { applied = AppliedState{}; }

// Brings OpenGL up to date with the noted state and draws. Nothing is drawn with an undefined
// topology or while ApplyState finds something missing.
void GpuContext::DrawIndexed(std::uint32_t indexCount, std::uint32_t startIndex, std::int32_t baseVertex) {
  GLenum mode = GL_TRIANGLES;
  switch (topology) {
    case GpuTopology::TriangleList:
      mode = GL_TRIANGLES;
      break;
    case GpuTopology::TriangleStrip:
      mode = GL_TRIANGLE_STRIP;
      break;
    case GpuTopology::LineList:
      mode = GL_LINES;
      break;
    case GpuTopology::Undefined:
      return;
  }
  if (!ApplyState()) return;
  // An offset into the bound index buffer, which OpenGL takes in the form of a pointer. Start
  // index 6 with no buffer offset is byte 24.
  const void* firstByte =
      reinterpret_cast<const void*>(indexOffset + static_cast<std::uintptr_t>(startIndex) * 4);
  glDrawElementsBaseVertex(mode, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, firstByte, baseVertex);
}

bool GpuContext::ApplyState() {
  // These five are needed for a draw. Blend state, rasterizer state, texture, sampler and constant
  // buffers may be null and have a fallback in the steps below.
  if (!target || !vertexShader || !pixelShader || !layout || !indexBuffer) return false;
  // Only the slots the layout reads need a buffer.
  for (const GpuInputLayout::Element& element : layout->elements)
    if (!streams[element.Slot].Buffer) return false;
  const GLuint program = device.ProgramFor(*vertexShader, *pixelShader);
  if (!program) return false;

  // True for the first draw and after ForgetAppliedState: nothing recorded can be relied on, so
  // the steps below skip their comparisons.
  const bool all = !applied.Valid;
  if (all) {  // state this layer never changes
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray);
  }
  ApplyTarget(all);
  ApplyRasterizer(all);
  ApplyBlend(all);
  ApplyBindings(program, all);
  ApplyVertexInput(program);
  // The index binding belongs to the vertex array, so it can be set only once that array is bound.
  if (all || applied.IndexBuffer != indexBuffer) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer->id);
    // The record shares ownership. While it does, no new buffer can appear at the same address and
    // be taken for this one; the other recorded objects rely on this too.
    applied.IndexBuffer = indexBuffer;
  }
  applied.Valid = true;
  return true;
}

void GpuContext::ApplyTarget(bool all) {
  if (all || applied.Target != target) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->framebuffer);
    applied.Target = target;
  }
  // The placement of the window's buffer may change with every frame's clear, so the viewport is
  // compared as it lands in the framebuffer.
  const GpuRect placed = PlaceViewport(*target, viewport);
  if (all || placed.X != applied.Viewport.X || placed.Y != applied.Viewport.Y ||
      placed.Width != applied.Viewport.Width || placed.Height != applied.Viewport.Height) {
    glViewport(placed.X, placed.Y, placed.Width, placed.Height);
    glDepthRange(viewport.MinDepth, viewport.MaxDepth);
    applied.Viewport = placed;
  }
}

void GpuContext::ApplyRasterizer(bool all) {
  const GpuRasterizerDesc raster = rasterizer ? rasterizer->desc : GpuRasterizerDesc{};
  if (all || applied.Rasterizer != rasterizer) {
    glPolygonMode(GL_FRONT_AND_BACK, raster.FillMode == GpuFillMode::Wireframe ? GL_LINE : GL_FILL);
    if (raster.CullMode == GpuCullMode::None) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(raster.CullMode == GpuCullMode::Front ? GL_FRONT : GL_BACK);
    }
    glFrontFace(raster.FrontCounterClockwise ? GL_CCW : GL_CW);
    // OpenGL's switch works the other way round: turning depth clamping on is what turns clipping
    // at the near and far planes off.
    if (raster.DepthClipEnable)
      glDisable(GL_DEPTH_CLAMP);
    else
      glEnable(GL_DEPTH_CLAMP);
    if (raster.AntialiasedLineEnable)
      glEnable(GL_LINE_SMOOTH);
    else
      glDisable(GL_LINE_SMOOTH);
    applied.Rasterizer = rasterizer;
  }
  // Clears change the scissor test and the colour mask too, so these two are kept apart.
  if (all || applied.ScissorEnabled != raster.ScissorEnable) {
    if (raster.ScissorEnable)
      glEnable(GL_SCISSOR_TEST);
    else
      glDisable(GL_SCISSOR_TEST);
  }
  if (raster.ScissorEnable) {
    // Placed as a viewport of the same rectangle would be, so that rectangles sharing an edge in
    // the target's pixels share it in the framebuffer too.
    GpuViewport box;
    box.TopLeftX = static_cast<float>(scissor.X);
    box.TopLeftY = static_cast<float>(scissor.Y);
    box.Width = static_cast<float>(scissor.Width);
    box.Height = static_cast<float>(scissor.Height);
    const GpuRect placedBox = PlaceEdges(*target, box);
    // Sent again whenever the test was off before, even for an equal rectangle: a clear sets its
    // own scissor rectangles and records the test as off, so the last one recorded here may be
    // gone.
    if (all || !applied.ScissorEnabled || placedBox.X != applied.Scissor.X ||
        placedBox.Y != applied.Scissor.Y || placedBox.Width != applied.Scissor.Width ||
        placedBox.Height != applied.Scissor.Height) {
      glScissor(placedBox.X, placedBox.Y, placedBox.Width, placedBox.Height);
      applied.Scissor = placedBox;
    }
  }
  // Updated last, because the comparison above needs to know whether the test was on before this
  // draw.
  applied.ScissorEnabled = raster.ScissorEnable;
}

void GpuContext::ApplyBlend(bool all) {
  const GpuBlendDesc blendDesc = blend ? blend->desc : GpuBlendDesc{};
  // There is one colour target, so the first entry of the description is the one used.
  const GpuRenderTargetBlendDesc& rt = blendDesc.RenderTarget[0];
  if (all || applied.Blend != blend) {
    if (blendDesc.AlphaToCoverageEnable)
      glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    else
      glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    if (blend && rt.BlendEnable) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(BlendFactor(rt.SrcBlend), BlendFactor(rt.DestBlend), BlendFactor(rt.SrcBlendAlpha),
                          BlendFactor(rt.DestBlendAlpha));
      glBlendEquationSeparate(BlendEquation(rt.BlendOp), BlendEquation(rt.BlendOpAlpha));
    } else {
      glDisable(GL_BLEND);
    }
    applied.Blend = blend;
  }
  // Compared apart from the blend state, since a clear opens the mask while the state stays the
  // same. Without a blend state all four channels are written.
  const std::uint8_t mask = blend ? rt.RenderTargetWriteMask : static_cast<std::uint8_t>(GpuWriteAll);
  if (all || applied.ColourMask != mask) {
    glColorMask((mask & GpuWriteRed) != 0, (mask & GpuWriteGreen) != 0, (mask & GpuWriteBlue) != 0,
                (mask & GpuWriteAlpha) != 0);
    applied.ColourMask = mask;
  }
}

void GpuContext::ApplyBindings(GLuint program, bool all) {
  if (all || applied.Program != program) {
    glUseProgram(program);
    applied.Program = program;
  }
  for (std::uint32_t slot = 0; slot < GpuConstantSlots; ++slot)
    if (all || applied.Constants[slot] != constants[slot]) {
      // The slot number is the binding that Remember gave the program's block of the same slot.
      glBindBufferBase(GL_UNIFORM_BUFFER, slot, constants[slot] ? constants[slot]->id : 0);
      applied.Constants[slot] = constants[slot];
    }
  if (all || applied.Texture != texture) {
    // Goes to texture unit 0, which ApplyState makes the active one whenever it sends the full
    // state.
    glBindTexture(GL_TEXTURE_2D, texture ? texture->texture->id : 0);
    applied.Texture = texture;
  }
  if (all || applied.Sampler != sampler) {
    // With sampler 0 the texture's own settings apply, the linear and clamped ones from
    // CreateTexture2D.
    glBindSampler(0, sampler ? sampler->id : 0);
    applied.Sampler = sampler;
  }
}

void GpuContext::ApplyVertexInput(GLuint program) {
  // Only slots the layout reads are copied. The others stay empty, so a change to a stream that is
  // not in use does not cause the inputs to be set up again.
  VertexStream wantedStreams[GpuInputSlots];
  for (const GpuInputLayout::Element& element : layout->elements)
    wantedStreams[element.Slot] = streams[element.Slot];
  bool sameStreams = true;
  for (std::uint32_t slot = 0; slot < GpuInputSlots; ++slot)
    sameStreams = sameStreams && vertexSetup.streams[slot] == wantedStreams[slot];
  if (vertexSetup.program != program || vertexSetup.layout != layout || !sameStreams) {
    std::uint32_t wanted = 0;
    for (const GpuInputLayout::Element& element : layout->elements) {
      const GLint location = glGetAttribLocation(program, element.Name.c_str());
      // A location is -1 when the program does not read the input. The upper limit is there
      // because the locations in use are kept as bits of a 32-bit number.
      if (location < 0 || location >= 32) continue;
      const VertexStream& stream = wantedStreams[element.Slot];
      wanted |= 1u << location;
      // glVertexAttribPointer takes over whichever buffer is bound here, so each element binds its
      // own before the call. Refilling that buffer later keeps its name, and the input stays
      // valid.
      glBindBuffer(GL_ARRAY_BUFFER, stream.Buffer->id);
      glEnableVertexAttribArray(static_cast<GLuint>(location));
      glVertexAttribPointer(
          static_cast<GLuint>(location), 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stream.Stride),
          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(stream.Offset + element.Offset)));
    }
    // Switches off inputs the previous setup used and this one does not. With locations 0, 1 and 2
    // on and only 0 and 1 wanted, location 2 is disabled and would otherwise still read its old
    // buffer.
    for (GLuint location = 0; location < 32; ++location)
      if ((enabledAttributes & (1u << location)) && !(wanted & (1u << location)))
        glDisableVertexAttribArray(location);
    enabledAttributes = wanted;
    vertexSetup.program = program;
    vertexSetup.layout = layout;
    for (std::uint32_t slot = 0; slot < GpuInputSlots; ++slot)
      vertexSetup.streams[slot] = wantedStreams[slot];
  }
}

// ---- swap chain -----------------------------------------------------------------------------

GpuSwapChain::GpuSwapChain(GpuDevice& device, const GpuSwapChainDesc& desc) : device(device) {
  // A constructor cannot return a failure, so the back buffer is left null;
  // GpuCreateDeviceAndSwapChain checks for that.
  if (desc.Width == 0 || desc.Height == 0 || desc.Format != GpuFormat::R8G8B8A8Unorm) return;
  backBuffer = std::make_shared<GpuTexture2D>();
  backBuffer->desc.Width = desc.Width;
  backBuffer->desc.Height = desc.Height;
  backBuffer->desc.Format = desc.Format;
  backBuffer->desc.BindFlags = GpuBindRenderTarget;
  backBuffer->windowBuffer = true;
  // Until the first clear fits it to the window, the picture fills a framebuffer of its own size.
  backBuffer->placement = {0, 0, static_cast<int>(desc.Width), static_cast<int>(desc.Height)};
  backBuffer->framebufferWidth = static_cast<int>(desc.Width);
  backBuffer->framebufferHeight = static_cast<int>(desc.Height);
  if (GLFWwindow* window = device.Window()) {
    // Asked once; from now on the size handler keeps it (every ask is a round trip to the display).
    glfwGetFramebufferSize(window, &backBuffer->framebufferWidth, &backBuffer->framebufferHeight);
    GLFWframebuffersizefun previous =
        glfwSetFramebufferSizeCallback(window, &GpuSwapChain::OnFramebufferSize);
    // When the handler was already ours it is not kept as the previous one, as it would then call
    // itself without end.
    if (previous != &GpuSwapChain::OnFramebufferSize) previousSizeHandler = previous;
    sizedSwapChain = this;
  }
}

GpuSwapChain::~GpuSwapChain() {
  // Only the swap chain now receiving the size events may put the earlier handler back; one that
  // has been replaced leaves the window as it is.
  if (sizedSwapChain != this) return;
  sizedSwapChain = nullptr;
  if (!abandoned && device.Window()) {
    glfwSetFramebufferSizeCallback(device.Window(), previousSizeHandler);
    previousSizeHandler = nullptr;
  }
}

void GpuSwapChain::OnFramebufferSize(GLFWwindow* window, int width, int height) {
  // Only the size is stored. The picture's place follows at the next clear, so it does not move
  // between draws of one frame.
  if (sizedSwapChain && sizedSwapChain->device.Window() == window && sizedSwapChain->backBuffer) {
    sizedSwapChain->backBuffer->framebufferWidth = width;
    sizedSwapChain->backBuffer->framebufferHeight = height;
  }
  if (previousSizeHandler) previousSizeHandler(window, width, height);
}

std::shared_ptr<GpuTexture2D> GpuSwapChain::GetBuffer(std::uint32_t index) {
  return index == 0 ? backBuffer : nullptr;
}

void GpuSwapChain::KeepPresentedPictures(bool keep) {
  keepPresented = keep;
  if (!keep) {
    lastPresented.clear();
    // Clearing alone would keep the memory of a whole picture reserved.
    lastPresented.shrink_to_fit();
    lastPresentedWidth = lastPresentedHeight = 0;
  }
}

// The reference is to the swap chain's own picture, which the next Present may replace and
// KeepPresentedPictures(false) empties; copy it to keep it. Both sizes are 0 when there is none.
const std::vector<std::uint8_t>& GpuSwapChain::LastPresented(int& width, int& height) const {
  width = lastPresentedWidth;
  height = lastPresentedHeight;
  return lastPresented;
}

GpuSwapChain::Rect GpuSwapChain::FitRect(int framebufferWidth, int framebufferHeight, int pictureWidth,
                                         int pictureHeight) {
  Rect rect;
  if (framebufferWidth <= 0 || framebufferHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return rect;
  // Integer cross-multiplication keeps exact fits exact (1920 × 1080 into 1280 × 720).
  const long long wide = static_cast<long long>(framebufferWidth) * pictureHeight;
  // Compares the two shapes without dividing. For 1280 x 1024 and a 1920 x 1080 picture, `wide` is
  // 1,382,400 and `tall` 1,966,080: the framebuffer is taller, the height becomes 1,382,400 / 1920
  // = 720, and Y is (1024 - 720) / 2 = 152.
  const long long tall = static_cast<long long>(framebufferHeight) * pictureWidth;
  if (wide >= tall) {  // the framebuffer is wider than the picture: bars left and right
    rect.Height = framebufferHeight;
    rect.Width = static_cast<int>(tall / pictureHeight);
  } else {  // taller: bars above and below
    rect.Width = framebufferWidth;
    rect.Height = static_cast<int>(wide / pictureWidth);
  }
  rect.X = (framebufferWidth - rect.Width) / 2;
  rect.Y = (framebufferHeight - rect.Height) / 2;
  return rect;
}

void GpuSwapChain::Present(std::uint32_t syncInterval, std::uint32_t) {
  GLFWwindow* window = device.Window();
  if (!window || !backBuffer) return;
  // The interval is passed to GLFW only when it changes. It applies to the current context, so
  // Present belongs on the thread that holds the window's.
  if (swapInterval != static_cast<int>(syncInterval)) {
    swapInterval = static_cast<int>(syncInterval);
    glfwSwapInterval(swapInterval);
  }
  if (keepPresented) {
    // What the window is about to show; its buffer is undefined once swapped.
    const GpuRect rect = backBuffer->placement;
    lastPresented = ReadTopDown(0, rect);
    // Sizes of 0 go with an empty picture, as when the picture has no area in the window.
    lastPresentedWidth = lastPresented.empty() ? 0 : rect.Width;
    lastPresentedHeight = lastPresented.empty() ? 0 : rect.Height;
  }
  glfwSwapBuffers(window);
}

// ---- creation -------------------------------------------------------------------------------

bool GpuCreateDeviceAndSwapChain(GLFWwindow* window, const GpuSwapChainDesc& desc,
                                 std::shared_ptr<GpuDevice>& device, std::shared_ptr<GpuContext>& context,
                                 std::shared_ptr<GpuSwapChain>& swapChain, std::string& reason) {
  // Checked first, because the version query and the constructors below all call OpenGL and need a
  // current context.
  if (!window || glfwGetCurrentContext() != window) {
    reason = "the window has no current OpenGL context";
    return false;
  }
  // The version comes as ten times the major number plus the minor: 33 is 3.3, and 46 is taken
  // apart as 46 / 10 = 4 and 46 % 10 = 6 for the message.
  if (epoxy_gl_version() < 33) {
    reason = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
             std::to_string(epoxy_gl_version() % 10);
    return false;
  }
  device = std::make_shared<GpuDevice>(window);
  context = std::make_shared<GpuContext>(*device);
  swapChain = std::make_shared<GpuSwapChain>(*device, desc);
  if (!swapChain->GetBuffer(0)) {
    reason = "the back buffer of " + std::to_string(desc.Width) + " x " + std::to_string(desc.Height) +
             " pixels could not be created";
    // Released in the reverse order of their making, since the context and the swap chain are
    // built on the device.
    swapChain.reset();
    context.reset();
    device.reset();
    return false;
  }
  return true;
}

void GpuAbandonObjects() { abandoned = true; }

// Reads the text only; compiling is left to the device. Use `code` only when this returns true, as
// a file found to be empty has already been stored in it.
bool GpuCompileFromFile(const std::string& path, GpuShaderCode& code, std::string& errors) {
  std::string text, whyNot;
  if (!ReadRegularFile(path, text, whyNot)) {
    errors = path + ": cannot be read (" + whyNot + ")";
    return false;
  }
  code.Path = path;
  code.Text = std::move(text);
  // A file of nothing but blanks and line ends counts as empty too, and is reported by its path
  // before it can reach the shader compiler.
  if (code.Text.find_first_not_of(" \t\r\n") == std::string::npos) {
    errors = path + ": the file is empty";
    return false;
  }
  return true;
}

}  // namespace Nimb
