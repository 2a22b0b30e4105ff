/*
 * Turns an entity's offsets into picture pixels, and picture pixels into window pixels.
 * ButtonOnPage is PlaceOnPage with a test on the button's action; PictureFit applies one scale and
 * the bar offsets.
 */
#include "support/ScreenPlaces.h"

#include <algorithm>

#include "support/EngineHarness.h"
#include "support/X11Window.h"

namespace Nimb::Testing {

namespace {
constexpr double PictureWidth = 1920.0;
constexpr double PictureHeight = 1080.0;
constexpr double HalfViewX = 1406.25;
constexpr double HalfViewY = 843.75;
}  // namespace

Point PlaceOnPage(const std::string& dataDir, const std::string& page,
                  const std::function<bool(const rapidjson::Value&)>& pick) {
  rapidjson::Document file;
  file.Parse(ReadFileText(dataDir + "/" + page + ".json").c_str());
  if (!file.IsObject() || !file.HasMember("Scene") || !file["Scene"].HasMember("Entities")) return {-1, -1};
  for (const auto& entity : file["Scene"]["Entities"].GetArray()) {
    // A picked entity without a Transform does not end the search; a later match can still be
    // returned.
    if (!entity.IsObject() || !pick(entity) || !entity.HasMember("Transform")) continue;
    const auto& offsets = entity["Transform"]["UI_Offsets"];
    // Offset 0 lands at x 960 and -1406.25 at x 0. World y points up and pixel y down, hence the
    // subtraction: 843.75 gives y 0.
    return {static_cast<int>((offsets[0].GetDouble() / HalfViewX + 1.0) * PictureWidth / 2.0),
            static_cast<int>((1.0 - offsets[1].GetDouble() / HalfViewY) * PictureHeight / 2.0)};
  }
  return {-1, -1};
}

Point ButtonOnPage(const std::string& dataDir, const std::string& page, const std::string& action) {
  return PlaceOnPage(dataDir, page, [&](const rapidjson::Value& entity) {
    return entity.HasMember("Button") && entity["Button"].HasMember("Action") &&
           entity["Button"]["Action"].IsString() && entity["Button"]["Action"].GetString() == action;
  });
}

// The smaller ratio wins so the whole picture fits: a 1920 × 1200 window gives Scale 1, Left 0 and
// Top 60. Scale must stay declared first, as Left and Top are computed from it.
PictureFit::PictureFit(const WindowGeometry& window)
    : Scale(std::min(window.width / PictureWidth, window.height / PictureHeight)),
      Left((window.width - PictureWidth * Scale) / 2.0),
      Top((window.height - PictureHeight * Scale) / 2.0) {}

Point PictureFit::InWindow(Point picture) const {
  return {static_cast<int>(Left + picture.x * Scale), static_cast<int>(Top + picture.y * Scale)};
}

}  // namespace Nimb::Testing
