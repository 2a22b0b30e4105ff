#pragma once
// The yardstick of the frame benchmark: what plain OpenGL needs for the same picture. One frame
// clears the window, uploads every quad's four vertices, draws them all in one draw with the
// game's blending and sampling and one texture, and swaps. It draws into the game's own window and
// context, so both pay the same window system and rasteriser. The one texture has the size of the
// picture that covers most of the screen, so that the reference samples as the engine mostly does
// (magnified or minified alike); its content does not matter.

#include <cstdint>
#include <string>
#include <vector>

#include "rendering/Graphics.h"

struct GLFWwindow;

namespace Nimb::Bench {

class ReferenceFrame {
 public:
  // The window's context must be current.
  explicit ReferenceFrame(GLFWwindow* window);
  ~ReferenceFrame();
  ReferenceFrame(const ReferenceFrame&) = delete;
  ReferenceFrame& operator=(const ReferenceFrame&) = delete;

  // False with the reason when the program could not be made.
  bool Ready(std::string& reason) const;
  // The quads to draw: the sprites as the engine drew them (corners through the camera and
  // object matrices, coordinates through the texture matrix, alpha); the texture is made anew.
  void SetQuads(const std::vector<Graphics::DrawnSprite>& sprites);
  std::size_t QuadCount() const { return quadCount; }
  std::uint32_t TextureWidth() const { return textureWidth; }
  std::uint32_t TextureHeight() const { return textureHeight; }
  // One frame: clear, upload, one draw, swap. The OpenGL state it leaves is its own: the engine's
  // GPU layer must forget what it applied before drawing again.
  void Draw();

 private:
  GLFWwindow* window;
  unsigned int program = 0, vertexArray = 0, vertices = 0, indices = 0, texture = 0;
  std::vector<float> vertexData;  // x, y, u, v, alpha per vertex
  std::size_t quadCount = 0;
  std::uint32_t textureWidth = 0, textureHeight = 0;
  std::string failure;
};

}  // namespace Nimb::Bench
