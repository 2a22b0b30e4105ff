#pragma once
// The yardstick of the frame benchmark: what plain OpenGL needs for the same picture. One frame
// clears the window, uploads every quad's four vertices, draws them all in one draw with the
// game's blending and one texture, and swaps. It draws into the game's own window and context, so
// both pay the same window system and rasteriser.

#include <cstdint>
#include <string>
#include <vector>

#include "rendering/Graphics.h"

struct GLFWwindow;

namespace Nimb::Bench {

class ReferenceFrame {
 public:
  // The texture is read from `picturePath` (any sprite sheet of the game). The window's context
  // must be current.
  ReferenceFrame(GLFWwindow* window, const std::string& picturePath);
  ~ReferenceFrame();
  ReferenceFrame(const ReferenceFrame&) = delete;
  ReferenceFrame& operator=(const ReferenceFrame&) = delete;

  // False with the reason when the program or the texture could not be made.
  bool Ready(std::string& reason) const;
  // The quads to draw: the sprites as the engine drew them (corners through the camera and
  // object matrices, coordinates through the texture matrix, alpha).
  void SetQuads(const std::vector<Graphics::DrawnSprite>& sprites);
  std::size_t QuadCount() const { return quadCount; }
  // One frame: clear, upload, one draw, swap. The OpenGL state it leaves is its own: the engine's
  // GPU layer must forget what it applied before drawing again.
  void Draw();

 private:
  GLFWwindow* window;
  unsigned int program = 0, vertexArray = 0, vertices = 0, indices = 0, texture = 0;
  std::vector<float> vertexData;  // x, y, u, v, alpha per vertex
  std::size_t quadCount = 0;
  std::string failure;
};

}  // namespace Nimb::Bench
