#pragma once

namespace Nimb {

// Asks GLFW to give the next window it creates the context the GPU layer draws with: OpenGL 3.3
// core, forward compatible, with no depth or stencil buffer. Call after glfwInit and before
// glfwCreateWindow.
void RequestGpuContext();

}  // namespace Nimb
