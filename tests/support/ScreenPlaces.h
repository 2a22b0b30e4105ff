#pragma once
// Where things are on the game's screen, worked out the way a player would find them: from the
// page files (a screen-fixed object's UI_Offsets is its place on the screen) and from how the
// 1920 × 1080 picture fits into a window of another size.

#include <rapidjson/document.h>

#include <functional>
#include <string>

namespace Nimb::Testing {

struct WindowGeometry;

// A pixel of the picture or of a window, from the top left.
struct Point {
  int x = 0, y = 0;
};

// The place, in picture pixels, of the first entity of the page `<dataDir>/<page>.json` for which
// `pick` holds; (-1, -1) when there is none or the page cannot be read. The menus' camera (zoom 5)
// spans 1406.25 world units either side horizontally, 843.75 vertically.
Point PlaceOnPage(const std::string& dataDir, const std::string& page,
                  const std::function<bool(const rapidjson::Value&)>& pick);
// The place of the page's button that runs `action`.
Point ButtonOnPage(const std::string& dataDir, const std::string& page, const std::string& action);

// How the picture fills a window: scaled to fit whole and centred, with bars on the two sides
// that are left over (letterboxed) when their shapes differ.
struct PictureFit {
  double Scale = 1.0;
  double Left = 0.0, Top = 0.0;

  explicit PictureFit(const WindowGeometry& window);
  // The window pixel that shows the picture pixel.
  Point InWindow(Point picture) const;
};

}  // namespace Nimb::Testing
