// A level of our own, written here from the file formats (not the shipped levels), played in the
// built game as a player plays it: on a display of its own, keys and the mouse through the X server
// (xdotool), what it shows read back from the screen. The folder holds the shipped menus,
// archetypes and pictures (its start scene leading straight to the main menu); "Level_1" and
// "Level_2" are ours, each on a sky of a colour nothing else shows, so that the screen tells which
// one is current.
//
// Level_1: the cat stands on the ground, walks right over a toy (the HUD count changes), is
// stopped by a step it can only jump onto, and on the step reaches the win block, whose fireworks
// lead on to Level_2. Level_2: the cat with one health point walks left into poison, dies, and
// the lose screen's "Restart" brings Level_2 back. Each is a test of its own; the second reaches
// Level_2 through a Level_1 whose cat starts on the win block.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <stb_image.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/EngineHarness.h"
#include "support/PrivateDisplay.h"
#include "support/ProgramRun.h"
#include "support/ScreenPlaces.h"
#include "support/Screenshot.h"
#include "support/WaitUntil.h"
#include "support/X11Window.h"

namespace Nimb {
namespace {

using Testing::Colour;
using Testing::Image;
using Testing::Point;
using Testing::Xdotool;

constexpr Colour Level1Sky{230, 20, 190};
constexpr Colour Level2Sky{20, 190, 230};
constexpr int SkyTolerance = 8;
// A level is on the screen (its fade over) when this share of the screen shows its sky.
constexpr double SkyShown = 0.25;
// The game answers at its own pace, which is slow in the sanitizer build on a busy machine.
constexpr int PhaseTimeoutMs = 120000;
// How long a tap or a click holds its key or button: longer than the game takes for one pass of
// steps and a draw, so that the press and the release fall into different steps.
constexpr int HoldMs = 500;

// Where the ground's top edge shows when the camera has settled on a cat standing on it: the
// cat's centre 94.375 above the box top, 0.64 pixels per world unit down the screen, and the grass
// reaching 25 above the box top.
constexpr int StandingGroundEdge = 540 + static_cast<int>((94.375 - 25.0) * 0.64);

// The ground pieces of the shipped levels: a picture `width` wide whose box top is at `top`.
std::string Ground(int x, int top, int width) {
  const std::string w = std::to_string(width);
  return R"({"Archetype": "Platform", "Name": "Ground", "Transform": {"Translation": [)" + std::to_string(x) +
         ", " + std::to_string(top - 975) + R"(], "Scale": [)" + w +
         R"(, 2000]}, "RectCollider": {"Dimensions": [)" + std::to_string(width / 2) +
         R"(, 987.5], "TranslationOffset": [0, -12.5]}, "Sprite": {"SpriteSource": "Meadow_Ground_)" + w +
         R"("}, "Weight": 1})";
}

std::string Sky(const char* source) {
  return std::string(
             R"({"Archetype": "Background", "Name": "Sky", "Transform": {"Translation": [0, 0], "Scale": [12000, 8000]},
    "Sprite": {"SpriteSource": ")") +
         source + R"("}, "Weight": 0.1})";
}

// The cat's sounds, events of the shipped banks.
constexpr const char* CatSounds = R"("SoundEffect": {"Jump": "event:/Boing", "Land": "event:/Land",
    "Collect": "event:/ToyJingle1", "CollectReact": "event:/Playful", "Death": "event:/Yowl"})";

constexpr const char* Fireworks = R"({"Archetype": "vfx", "Name": "WinEffect",
    "Transform": {"Translation": [0, -8000], "Scale": [1500, 1500]}, "Sprite": {"SpriteSource": ""},
    "Animation": {"FrameCount": 1, "FrameDelay": 0.2, "FrameDuration": 0.2}, "Weight": 9})";

// The cat's box bottom is 94.375 below its centre; the win block's 184.375 below its centre.
std::string OwnLevel1() {
  return R"({"Scene": {"SceneName": "Level_1", "MaxCollectibles": 1, "Entities": [)" + Sky("OwnSky1") +
         ",\n" + Ground(-1600, 1000, 400) + ",\n" + Ground(-200, 0, 2400) + ",\n" +  // a wall, the ground
         Ground(1400, 250, 800) + ",\n" + Ground(2000, 1200, 400) + ",\n" +          // the step, a wall
         R"({"Archetype": "Player", "Transform": {"Translation": [-1000, 150]},
    "PlayerController": {"JumpOnPress": false}, )" +
         CatSounds + R"(},
    {"Archetype": "Collectible", "Transform": {"Translation": [-400, 70]}, "Weight": 2},
    {"Archetype": "WinBlock", "Transform": {"Translation": [1662.5, 434.375]}, "WinBlock": {"NextScene": "Level_2"}, "Weight": 2},
    )" + Fireworks +
         "]}}";
}

// A Level_1 whose cat starts on its win block: the shortest way to Level_2.
std::string Level1OnTheWinBlock() {
  return R"({"Scene": {"SceneName": "Level_1", "MaxCollectibles": 0, "Entities": [)" + Sky("OwnSky1") +
         ",\n" + Ground(0, 0, 2400) + ",\n" +
         R"({"Archetype": "Player", "Transform": {"Translation": [0, 150]}, )" + CatSounds + R"(},
    {"Archetype": "WinBlock", "Transform": {"Translation": [0, 184.375]}, "WinBlock": {"NextScene": "Level_2"}, "Weight": 2},
    )" + Fireworks +
         "]}}";
}

std::string OwnLevel2() {
  return R"({"Scene": {"SceneName": "Level_2", "MaxCollectibles": 0, "Entities": [)" + Sky("OwnSky2") +
         ",\n" + Ground(-1400, 1000, 400) + ",\n" + Ground(0, 0, 2400) + ",\n" + Ground(1000, 1000, 400) +
         ",\n" +
         R"({"Archetype": "Player", "Transform": {"Translation": [200, 150]}, "Health": {"CurrentHealth": 1}, )" +
         CatSounds + R"(},
    {"Archetype": "LoseBlock", "Name": "Poison", "Transform": {"Translation": [-700, 112.5]}, "Weight": 1.2},
    )" + Fireworks +
         "]}}";
}

// The shipped sprite sources plus the two skies.
std::string WithSkies(const std::string& shipped) {
  rapidjson::Document table;
  table.Parse(shipped.c_str());
  if (!table.IsObject() || !table.HasMember("SharedResources")) return "";
  auto& sources = table["SharedResources"];
  auto& alloc = table.GetAllocator();
  for (const char* name : {"OwnSky1", "OwnSky2"}) {
    rapidjson::Value entry(rapidjson::kObjectType);
    entry.AddMember("SourceName", rapidjson::Value(name, alloc), alloc);
    entry.AddMember("Texture", rapidjson::Value((std::string("./Data/") + name + ".png").c_str(), alloc),
                    alloc);
    sources.AddMember(rapidjson::Value(name, alloc), entry, alloc);
  }
  rapidjson::StringBuffer text;
  rapidjson::Writer<rapidjson::StringBuffer> writer(text);
  table.Accept(writer);
  return text.GetString();
}

void WriteFlat(const std::string& path, Colour colour) {
  Image image{4, 4, {}};
  for (int i = 0; i < 16; ++i)
    image.Rgba.insert(image.Rgba.end(),
                      {static_cast<std::uint8_t>(colour.R), static_cast<std::uint8_t>(colour.G),
                       static_cast<std::uint8_t>(colour.B), 255});
  ASSERT_TRUE(image.WritePng(path)) << path;
}

// The share of the picture (every fourth pixel each way) near `colour`.
double Share(const Image& shot, Colour colour) {
  if (shot.Empty()) return 0.0;
  int near = 0, all = 0;
  for (int y = 0; y < shot.Height; y += 4)
    for (int x = 0; x < shot.Width; x += 4, ++all)
      if (Testing::ColourDistance(shot.At(x, y), colour) <= SkyTolerance) ++near;
  return static_cast<double>(near) / all;
}

// Mean difference of the channels of the squares of half size `half` around `at`.
double Difference(const Image& a, const Image& b, Point at, int half) {
  double sum = 0.0;
  int count = 0;
  for (int y = at.y - half; y <= at.y + half; ++y)
    for (int x = at.x - half; x <= at.x + half; ++x, ++count) {
      const Colour p = a.At(x, y), q = b.At(x, y);
      sum += std::abs(p.R - q.R) + std::abs(p.G - q.G) + std::abs(p.B - q.B);
    }
  return sum / (3.0 * count);
}

// The rows, from the top third down, at which columns right of the cat (it stands at the middle,
// the toy further right) stop showing the sky: the grass's edge; empty where a column shows none.
std::vector<int> GroundEdge(const Image& shot) {
  std::vector<int> rows;
  for (int x : {1100, 1200, 1550, 1700}) {
    int y = 360;
    while (y < shot.Height && Testing::ColourDistance(shot.At(x, y), Level1Sky) <= SkyTolerance) ++y;
    if (y == 360 || y == shot.Height) return {};
    rows.push_back(y);
  }
  return rows;
}

// The picture file of a sprite source, as the sprite-source table names it; empty when unreadable.
Image PictureOf(const std::string& source) {
  rapidjson::Document table;
  table.Parse(Testing::ReadFileText("Data/Resources/SharedResources.json").c_str());
  if (!table.IsObject() || !table.HasMember("SharedResources") ||
      !table["SharedResources"].HasMember(source.c_str()))
    return {};
  const auto& entry = table["SharedResources"][source.c_str()];
  if (!entry.HasMember("Texture") || !entry["Texture"].IsString()) return {};
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(entry["Texture"].GetString(), &width, &height, &channels, 4);
  if (!pixels) return {};
  Image picture{width, height,
                std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(width) * height * 4)};
  stbi_image_free(pixels);
  return picture;
}

// The mean colour of the square of half size `half` around (x, y).
Colour MeanAround(const Image& image, int x, int y, int half) {
  long r = 0, g = 0, b = 0, count = 0;
  for (int v = y - half; v <= y + half; ++v)
    for (int u = x - half; u <= x + half; ++u, ++count) {
      const Colour c = image.At(u, v);
      r += c.R, g += c.G, b += c.B;
    }
  return {static_cast<int>(r / count), static_cast<int>(g / count), static_cast<int>(b / count)};
}

// Whether the screen shows `picture` stretched over all of it (as a screen's background is drawn),
// compared by mean colours around a few points of its lower half, which the screens keep clear.
bool ShowsAllOver(const Image& shot, const Image& picture) {
  if (shot.Empty() || picture.Empty()) return false;
  for (auto [u, v] : {std::pair{0.5, 0.78}, {0.42, 0.78}, {0.06, 0.93}, {0.94, 0.93}, {0.25, 0.6}}) {
    const Colour seen =
        MeanAround(shot, static_cast<int>(u * shot.Width), static_cast<int>(v * shot.Height), 8);
    const int half = 8 * picture.Width / shot.Width;
    const Colour drawn =
        MeanAround(picture, static_cast<int>(u * picture.Width), static_cast<int>(v * picture.Height), half);
    if (Testing::ColourDistance(seen, drawn) > 12) return false;
  }
  return true;
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Where the shipped page `page` of the test's folder puts what `pick` finds.
Point PlaceOn(const std::string& page, const std::function<bool(const rapidjson::Value&)>& pick) {
  return Testing::PlaceOnPage("Data", page, pick);
}

class OwnLevelProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.Ready()) GTEST_SKIP() << "Xvfb could not be started";
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
    Testing::CopyDataStartingAtMainMenu(dir);
    dir.WriteFile("Data/Level_2.json", OwnLevel2());
    const std::string resources = WithSkies(Testing::ReadFileText("Data/Resources/SharedResources.json"));
    ASSERT_FALSE(resources.empty()) << "the shipped sprite-source table could not be read";
    dir.WriteFile("Data/Resources/SharedResources.json", resources);
    WriteFlat(dir.Path() + "/Data/OwnSky1.png", Level1Sky);
    WriteFlat(dir.Path() + "/Data/OwnSky2.png", Level2Sky);
  }
  void TearDown() override {
    for (const char* key : {"a", "d", "space"}) Xdotool(std::string("keyup ") + key);
  }
  // Starts the game with `level1` as Level_1 and clicks "Play" on the main menu until the screen
  // shows the sky `until` (Level_1's, or Level_2's when Level_1 leads on at once).
  void Play(const std::string& level1, Colour until) {
    dir.WriteFile("Data/Level_1.json", level1);
    const Point play = ButtonOf("MainMenu", "SetToLevel1");
    ASSERT_GE(play.x, 0) << "no Play button on the main menu";
    program = std::make_unique<Testing::ProgramRun>(dir.Path(),
                                                    std::vector<std::string>{"DISPLAY=" + display.Name()});
    window = x11.WaitForWindow(program->Pid(), "Tovelune", 60000);
    ASSERT_NE(window, 0u) << program->Err();
    Xdotool("windowfocus --sync " + std::to_string(window));
    const bool shown = WaitUntil([&] {
      Click(play);
      return Shows(until);
    });
    if (!shown) Save("NotShown");
    ASSERT_TRUE(shown) << (until == Level1Sky ? "Level_1" : "Level_2") << " never showed\n" << program->Err();
  }
  // The game ends through its close button, and our levels read without a complaint and the cat
  // had all it needs.
  void ExpectQuitsWithoutComplaints() {
    x11.RequestClose(window);
    ASSERT_TRUE(program->Wait(30000)) << "the game did not quit after its close button";
    EXPECT_EQ(program->ExitCode(), 0);
    for (const char* text : {"Level_1.json", "Level_2.json", "SharedResources.json", "object 'Player'"})
      EXPECT_EQ(program->Err().find(text), std::string::npos) << program->Err();
  }

  static Point ButtonOf(const std::string& page, const std::string& action) {
    return Testing::ButtonOnPage("Data", page, action);
  }
  Image Shot() { return Testing::CaptureWindow(window); }
  bool Shows(Colour sky) { return Share(Shot(), sky) >= SkyShown; }
  // Whether `done` comes true within `timeoutMs`; false at once when the game has ended.
  bool WaitUntil(const std::function<bool()>& done, int timeoutMs = PhaseTimeoutMs) {
    bool held = false;
    Testing::WaitUntil(
        [&] {
          held = done();
          return held || program->Wait(0);
        },
        timeoutMs);
    return held;
  }
  void Click(Point at) {
    // Through a pixel beside it: the window system drops a motion that ends exactly where it last
    // put the pointer itself (when the game gave the pointer back after a splash screen), and the
    // game then keeps the pointer where it was before.
    for (int beside : {4, 0}) {
      Xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(at.x + beside) + " " +
              std::to_string(at.y));
      Pause(150);
    }
    Xdotool("mousedown 1");
    Pause(HoldMs);
    Xdotool("mouseup 1");
  }
  void Save(const std::string& name) { Testing::SaveScreenshot(Shot(), "OwnLevelProgram." + name); }

  Testing::PrivateDisplay display;  // first: the display outlives the program
  Testing::ScopedWorkDir dir;
  Testing::X11Display x11;
  std::unique_ptr<Testing::ProgramRun> program;
  unsigned long window = 0;
};

TEST_F(OwnLevelProgramTest, TheCatWalksOverAToyJumpsOntoAStepAndItsWinBlockLeadsToTheNextLevel) {
  const Point count =
      PlaceOn("UI", [](const rapidjson::Value& e) { return e.HasMember("CollectibleOverlay"); });
  ASSERT_GE(count.x, 0) << "no collected count on the HUD";
  Play(OwnLevel1(), Level1Sky);
  if (HasFatalFailure()) return;
  // Standing: the cat comes down onto the ground and stays there, and the camera settles on it:
  // the ground's edge keeps still a little below the middle of the screen.
  Image standing;
  std::vector<int> edge;
  const bool rested = WaitUntil([&] {
    const std::vector<int> before = GroundEdge(Shot());
    Pause(500);
    standing = Shot();
    edge = GroundEdge(standing);
    return !edge.empty() && edge == before;
  });
  Testing::SaveScreenshot(standing, "OwnLevelProgram.Standing");
  ASSERT_TRUE(rested) << "the cat never came to rest";
  for (int row : edge)
    EXPECT_NEAR(row, StandingGroundEdge, 20)
        << "the camera follows the cat: the ground is not where it stands";

  // Walking right over the toy: the count on the HUD changes.
  Xdotool("keydown d");
  ASSERT_TRUE(WaitUntil([&] { return Difference(standing, Shot(), count, 30) > 12.0; }))
      << "the HUD count never changed";
  Save("Collected");
  // Hopping onto the step and on to the win block; its fireworks lead on to Level_2. This cat
  // jumps again while the key stays held (its level sets "JumpOnPress" false).
  Xdotool("keydown space");
  ASSERT_TRUE(WaitUntil([&] { return Shows(Level2Sky); })) << "Level_2 never showed\n" << program->Err();
  Xdotool("keyup space");
  Xdotool("keyup d");
  Save("Won");
  ExpectQuitsWithoutComplaints();
}

TEST_F(OwnLevelProgramTest, TheCatDiesInPoisonAndTheLoseScreensRestartBringsItsLevelBack) {
  const Point restart = ButtonOf("Lose_Scene", "Restart");
  ASSERT_GE(restart.x, 0) << "no Restart button on the lose screen";
  const Image losePicture = PictureOf("LoseBackground");
  ASSERT_FALSE(losePicture.Empty()) << "no lose screen picture";
  Play(Level1OnTheWinBlock(), Level2Sky);
  if (HasFatalFailure()) return;
  const Image level2 = Shot();
  Testing::SaveScreenshot(level2, "OwnLevelProgram.Level2");
  ASSERT_FALSE(ShowsAllOver(level2, losePicture)) << "a level cannot be told apart from the lose screen";

  // Walking left into the poison with one health point: the cat dies and the lose screen shows.
  Xdotool("keydown a");
  ASSERT_TRUE(WaitUntil([&] { return Share(Shot(), Level2Sky) < 0.01; })) << "Level_2 never ended";
  Xdotool("keyup a");
  ASSERT_TRUE(WaitUntil([&] { return ShowsAllOver(Shot(), losePicture); })) << "the lose screen never showed";
  Save("LoseScreen");
  // Its "Restart" brings Level_2 back.
  ASSERT_TRUE(WaitUntil([&] {
    Click(restart);
    return Shows(Level2Sky);
  })) << "Restart did not bring Level_2 back\n"
      << program->Err();
  ExpectQuitsWithoutComplaints();
}

}  // namespace
}  // namespace Nimb
