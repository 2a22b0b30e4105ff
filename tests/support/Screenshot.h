#pragma once
// Pictures of what the game shows, for tests: the frame the game presented (read back from its
// back buffer) or the whole test display as a player sees it. Saved as PNG for a person to look at.

#include <cstdint>
#include <string>
#include <vector>

namespace Nimb::Testing {

struct Colour {
  int R = 0, G = 0, B = 0;
  bool operator==(const Colour&) const = default;
};

// The largest difference of one channel between the two colours.
int ColourDistance(Colour a, Colour b);

// RGBA pixels, top row first.
struct Image {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgba;

  bool Empty() const { return Width == 0 || Height == 0; }
  // The colour at (x, y) from the top left; black outside the picture.
  Colour At(int x, int y) const;
  // Writes a PNG; false when the file cannot be written.
  bool WritePng(const std::string& path) const;
};

// The picture the game showed at its last present (1920 × 1080 in a window of that size, the
// letterboxed area otherwise), opaque as the window shows it. The harness keeps presented
// pictures for this. Empty when there is no renderer (headless runs).
Image CapturePresentedFrame();
// The test display's screen (the X root window). Empty when there is no display.
Image CaptureScreen();
// A part of the test display's screen, from (x, y) at the top left.
Image CaptureScreen(int x, int y, int width, int height);

// The on-screen pixels of a top-level X window, raised above the others first (tests share one
// display, and other tests' windows may cover it). Empty when it cannot be read.
Image CaptureWindow(unsigned long window);
// The X window of the game window of this process; 0 when there is none.
unsigned long OwnGameWindow();

// Writes the image as <build folder>/screenshots/<name>.png and returns that path ("" on failure).
std::string SaveScreenshot(const Image& image, const std::string& name);

}  // namespace Nimb::Testing
