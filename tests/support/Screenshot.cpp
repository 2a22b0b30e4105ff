#include "support/Screenshot.h"

#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/Engine.h"
#include "engine/Window.h"
#include "rendering/Graphics.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

// Last: Xlib defines macros (None, Always) that clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Nimb::Testing {

namespace {

// Position of the lowest set bit of a channel mask, and the channel's value scaled to 0..255.
int Channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1ul)) ++shift;
  const unsigned long max = mask >> shift;
  return static_cast<int>(((pixel & mask) >> shift) * 255ul / max);
}

// Other tests' windows may vanish while we look at the screen; the default handler would end the
// test process.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

Display* OpenDisplay() {
  XSetErrorHandler(&IgnoreXErrors);
  return XOpenDisplay(nullptr);
}

}  // namespace

int ColourDistance(Colour a, Colour b) {
  return std::max({std::abs(a.R - b.R), std::abs(a.G - b.G), std::abs(a.B - b.B)});
}

Colour Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return {};
  const size_t at = (static_cast<size_t>(y) * Width + x) * 4;
  return {Rgba[at], Rgba[at + 1], Rgba[at + 2]};
}

bool Image::WritePng(const std::string& path) const {
  if (Empty()) return false;
  return stbi_write_png(path.c_str(), Width, Height, 4, Rgba.data(), Width * 4) != 0;
}

Image CapturePresentedFrame() {
  Image image;
  Graphics* graphics = Engine::Instance().Get<Graphics>();
  if (!graphics) return image;
  int width = 0, height = 0;
  image.Rgba = graphics->ReadPresentedFrame(width, height);
  if (image.Rgba.empty()) return image;
  // The window shows colour only: the blend state leaves the smallest alpha drawn in the back
  // buffer, which a PNG viewer would otherwise show as see-through.
  for (size_t at = 3; at < image.Rgba.size(); at += 4) image.Rgba[at] = 255;
  image.Width = width;
  image.Height = height;
  return image;
}

Image CaptureScreen() {
  Display* display = OpenDisplay();
  if (!display) return {};
  const int width = DisplayWidth(display, DefaultScreen(display));
  const int height = DisplayHeight(display, DefaultScreen(display));
  XCloseDisplay(display);
  return CaptureScreen(0, 0, width, height);
}

Image CaptureScreen(int x, int y, int width, int height) {
  Image image;
  Display* display = OpenDisplay();
  if (!display) return image;
  // Everything other clients have sent so far (the game's last frame) is on the screen first.
  XSync(display, False);
  XImage* shot = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (shot) {
    image.Width = width;
    image.Height = height;
    image.Rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column) {
        const unsigned long pixel = XGetPixel(shot, column, row);
        const size_t at = (static_cast<size_t>(row) * width + column) * 4;
        image.Rgba[at] = static_cast<std::uint8_t>(Channel(pixel, shot->red_mask));
        image.Rgba[at + 1] = static_cast<std::uint8_t>(Channel(pixel, shot->green_mask));
        image.Rgba[at + 2] = static_cast<std::uint8_t>(Channel(pixel, shot->blue_mask));
        image.Rgba[at + 3] = 255;
      }
    XDestroyImage(shot);
  }
  XCloseDisplay(display);
  return image;
}

Image CaptureWindow(unsigned long window) {
  Display* display = OpenDisplay();
  if (!display || !window) {
    if (display) XCloseDisplay(display);
    return {};
  }
  XWindowAttributes attributes{};
  int x = 0, y = 0;
  ::Window child = 0;
  const bool known = XGetWindowAttributes(display, window, &attributes) != 0 &&
                     XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  if (known) {
    XRaiseWindow(display, window);
    XSync(display, False);
  }
  XCloseDisplay(display);
  if (!known) return {};
  // The raised window repaints on its next frame.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  return CaptureScreen(x, y, attributes.width, attributes.height);
}

unsigned long OwnGameWindow() {
  GLFWwindow* window = GetWindowHandle();
  return window ? static_cast<unsigned long>(glfwGetX11Window(window)) : 0ul;
}

std::string SaveScreenshot(const Image& image, const std::string& name) {
  const std::filesystem::path folder = TOVELUNE_SCREENSHOT_DIR;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const std::string path = (folder / (name + ".png")).string();
  return image.WritePng(path) ? path : "";
}

}  // namespace Nimb::Testing
