#include "platform/GpuWindowHints.h"

#include <GLFW/glfw3.h>

namespace Nimb {

namespace {
constexpr int ContextMajorVersion = 3;
constexpr int ContextMinorVersion = 3;
}  // namespace

void RequestGpuContext() {
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, ContextMajorVersion);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, ContextMinorVersion);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  // Sprites are drawn in order with blending and never tested against depth or stencil: a window
  // without those buffers saves a 1920 x 1080 depth-stencil buffer (8 MB in host memory under the
  // software rasteriser).
  glfwWindowHint(GLFW_DEPTH_BITS, 0);
  glfwWindowHint(GLFW_STENCIL_BITS, 0);
}

}  // namespace Nimb
