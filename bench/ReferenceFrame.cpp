/*
 * Turns the engine's drawn sprites into one indexed batch of triangles and presents it with a
 * single draw call. The constructor builds the program, the buffers and the vertex layout.
 * SetQuads does the matrix work on the CPU, keeps the finished vertices in vertexData, and fills
 * the index buffer and the texture. Draw then uploads vertexData and draws it; before the first
 * SetQuads it only clears and swaps. The constructor, destructor, SetQuads and Draw need the
 * window's context to be current.
 */
#include "ReferenceFrame.h"

#include <epoxy/gl.h>
#include <GLFW/glfw3.h>

#include <cmath>
#include <map>
#include <utility>

#include "platform/DesignResolution.h"

namespace Nimb::Bench {

namespace {

// Positions arrive already projected and divided by w, so the shader passes them on with w = 1.
constexpr const char* VertexCode = R"(#version 330 core
in vec2 Position;
in vec2 Coord;
in float Alpha;
out vec2 FrameCoord;
out float FrameAlpha;
void main() {
  gl_Position = vec4(Position, 0.0, 1.0);
  FrameCoord = Coord;
  FrameAlpha = Alpha;
}
)";

constexpr const char* PixelCode = R"(#version 330 core
uniform sampler2D Picture;
in vec2 FrameCoord;
in float FrameAlpha;
out vec4 Colour;
void main() {
  vec4 texel = texture(Picture, FrameCoord);
  Colour = vec4(texel.rgb, texel.a * FrameAlpha);
}
)";

// The attribute offsets in the constructor and the insertion order in SetQuads both depend on this
// layout.
constexpr int FloatsPerVertex = 5;
constexpr int FallbackTextureSize = 64;  // pixels, when nothing is textured
// The unit quad's corners and their texture coordinates, as the engine's quad mesh has them.
constexpr float Corners[4][2] = {{0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
// Entry n belongs to corner n above. v runs downwards: the corners at y = +0.5 have v = 0.
constexpr float Coords[4][2] = {{1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};

// Returns the shader even when it does not compile; the caller learns of it only through failure,
// which is left alone on success.
GLuint Compile(GLenum stage, const char* code, std::string& failure) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &code, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) failure = "the reference shader does not compile";
  return shader;
}

}  // namespace

ReferenceFrame::ReferenceFrame(GLFWwindow* window) : window(window) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, VertexCode, failure);
  const GLuint ps = Compile(GL_FRAGMENT_SHADER, PixelCode, failure);
  program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, ps);
  // Locations take effect at the next link, so they are bound before it. They must match the
  // attribute indices 0, 1 and 2 set up below.
  glBindAttribLocation(program, 0, "Position");
  glBindAttribLocation(program, 1, "Coord");
  glBindAttribLocation(program, 2, "Alpha");
  glLinkProgram(program);
  // An attached shader is only marked for deletion here and lives until the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(ps);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  // A compile failure also makes the link fail, so the earlier, more exact reason is kept.
  if (linked != GL_TRUE && failure.empty()) failure = "the reference program does not link";

  glGenTextures(1, &texture);
  glGenVertexArrays(1, &vertexArray);
  glGenBuffers(1, &vertices);
  glGenBuffers(1, &indices);
  glBindVertexArray(vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, vertices);
  // 5 floats make 20 bytes per vertex: position at byte 0, coordinates at 8, alpha at 16.
  const GLsizei stride = FloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
  // The vertex array has recorded which buffer each attribute reads, so the array buffer can be
  // unbound as well.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

ReferenceFrame::~ReferenceFrame() {
  glDeleteBuffers(1, &vertices);
  glDeleteBuffers(1, &indices);
  glDeleteVertexArrays(1, &vertexArray);
  glDeleteTextures(1, &texture);
  glDeleteProgram(program);
}

bool ReferenceFrame::Ready(std::string& reason) const {
  reason = failure;
  return failure.empty();
}

void ReferenceFrame::SetQuads(const std::vector<Graphics::DrawnSprite>& sprites) {
  quadCount = sprites.size();
  vertexData.clear();
  vertexData.reserve(quadCount * 4 * FloatsPerVertex);
  for (const Graphics::DrawnSprite& sprite : sprites) {
    for (int corner = 0; corner < 4; ++corner) {
      // Column vectors: the object matrix takes the corner to world space, then the camera matrix
      // takes it to clip space.
      const float p[4] = {Corners[corner][0], Corners[corner][1], 0.0f, 1.0f};
      float world[4] = {};
      for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k) world[row] += sprite.Object(row, k) * p[k];
      float clip[4] = {};
      for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k) clip[row] += sprite.Camera(row, k) * world[k];
      const float u = Coords[corner][0], v = Coords[corner][1];
      // The texture matrix is applied the other way round, to the row vector (u, v, 0, 1), so its
      // translation lies in row 3.
      const Mat4& t = sprite.Texture;
      // A w of zero is replaced by 1 to avoid dividing by zero.
      const float w = clip[3] != 0.0f ? clip[3] : 1.0f;
      vertexData.insert(vertexData.end(), {clip[0] / w, clip[1] / w, u * t(0, 0) + v * t(1, 0) + t(3, 0),
                                           u * t(0, 1) + v * t(1, 1) + t(3, 1), sprite.Alpha});
    }
  }
  std::vector<std::uint32_t> indexData;
  indexData.reserve(quadCount * 6);
  // Two triangles share the diagonal from corner 0 to corner 2; quad 1 gives 4, 5, 6, 4, 6, 7.
  for (std::uint32_t quad = 0; quad < quadCount; ++quad)
    for (std::uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) indexData.push_back(quad * 4 + index);
  // The element buffer binding belongs to the vertex array, so it is made while that is bound, and
  // Draw gets the indices by binding the vertex array alone.
  glBindVertexArray(vertexArray);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexData.size() * sizeof(std::uint32_t)),
               indexData.empty() ? nullptr : indexData.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);

  // The texture size that covers most of the screen, by the quads' areas in pixels.
  std::map<std::pair<std::uint32_t, std::uint32_t>, double> coverage;
  for (std::size_t quad = 0; quad < quadCount; ++quad) {
    if (!sprites[quad].Textured || !sprites[quad].TextureWidth || !sprites[quad].TextureHeight) continue;
    const float* v = &vertexData[quad * 4 * FloatsPerVertex];
    auto at = [v](int corner, int axis) { return v[corner * FloatsPerVertex + axis]; };
    // Half the cross product of the diagonals is the area in clip units, which half the design
    // size per axis scales to pixels. A quad from -1 to 1 gives 8 / 2 = 4, times a quarter of the
    // screen's pixels: the whole screen.
    const double area = std::abs((at(2, 0) - at(0, 0)) * (at(3, 1) - at(1, 1)) -
                                 (at(3, 0) - at(1, 0)) * (at(2, 1) - at(0, 1))) /
                        2.0 * (DesignWidth / 2.0) * (DesignHeight / 2.0);
    coverage[{sprites[quad].TextureWidth, sprites[quad].TextureHeight}] += area;
  }
  std::pair<std::uint32_t, std::uint32_t> size{FallbackTextureSize, FallbackTextureSize};
  // Starting below zero lets a size whose quads have no area still win over the fallback. On a tie
  // the first in map order stays, the one with the smaller width, then the smaller height.
  double most = -1.0;
  for (const auto& [dimensions, area] : coverage)
    if (area > most) {
      most = area;
      size = dimensions;
    }
  // Every fourth byte, the alpha, is 255, so a quad's opacity comes from its vertex alpha alone.
  // The colour bytes wrap at 256: byte 8 gives 296, stored as 40.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.first) * size.second * 4);
  for (std::size_t at = 0; at < pixels.size(); ++at)
    pixels[at] = at % 4 == 3 ? 255 : static_cast<std::uint8_t>(at * 37);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(size.first),
               static_cast<GLsizei>(size.second), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // As the game's sprite sampler: the nearest texel at any scale, repeating.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
  textureWidth = size.first;
  textureHeight = size.second;
}

void ReferenceFrame::Draw() {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, static_cast<GLsizei>(DesignWidth), static_cast<GLsizei>(DesignHeight));
  // glClear obeys the scissor test and the colour mask, so both are reset first.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.0f, 0.5f, 0.5f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  if (quadCount > 0) {
    glEnable(GL_BLEND);
    // Colour is mixed by source alpha. For alpha GL_MIN ignores the factors and keeps the smaller
    // value: 0.5 drawn over the cleared 1.0 leaves 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_MIN);
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A bound sampler object would override the filter and wrap settings that SetQuads gave the
    // texture.
    glBindSampler(0, 0);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    // Uploaded every frame, as a game whose sprites move would.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexData.size() * sizeof(float)),
                 vertexData.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
  }
  glfwSwapBuffers(window);
}

}  // namespace Nimb::Bench
