// How close the game comes to what the machine can do, each figure a ratio taken in one run.
// Run from the repository root on a display of its own (it looks at the screen):
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/release/bench/nimb_framebench [--frames | --start-up]
//
// - Frame: the engine's draw pass (clear, sprites, editor host, present) against a reference
//   frame of plain OpenGL in the same process and window: the same quads in one draw. Measured
//   in alternating blocks, the ratio of each block pair taken, the median shown: the machine is
//   shared and its speed drifts, but rarely within one block pair.
// - Start-up: from exec to the first presented frame with content (the start scene on the
//   screen, not only the clear colour), against a bare GLFW window's first swap (a window
//   cleared teal), alternating runs.
// - Peak RSS of the game after 10 s of Level_1 (of the start scenes while there is no Level_1).
// - One update step of Level_1 and of a 10 000-object scene; the black box's idle step in Level_1.
#include <GLFW/glfw3.h>
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BenchScene.h"
#include "ReferenceFrame.h"
#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "engine/Window.h"
#include "flow/GameFlow.h"
#include "platform/GlfwInputSource.h"
#include "platform/GpuWindowHints.h"
#include "platform/PlatformSettings.h"
#include "rendering/Graphics.h"
#include "replay/BlackBox.h"
#include "scenes/GameObjectManager.h"

// Last: Xlib defines macros (None, Always) that clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace Nimb;
using Clock = std::chrono::steady_clock;

constexpr const char* LevelPath = "./Data/Level_1.json";
constexpr const char* LevelName = "Level_1";
// The scene change reads ./Data/<name>.json: each grid is written there for its case and removed.
constexpr const char* GridName = "BenchGrid";
constexpr int SpriteCounts[] = {0, 200, 1000, 10000};
constexpr int LargestCount = 10000;     // the scene whose update step is measured too
constexpr int FrameBlocks = 9;          // block pairs per case; odd, for the median
constexpr double FrameBlockMs = 150.0;  // engine time a block aims at
constexpr int StartUpRuns = 5;          // of each program
constexpr int StartUpTimeoutMs = 20000;
constexpr int SceneChangeSteps = 3000;  // 30 s of game time at most for a scene change
constexpr int RssSeconds = 10;
constexpr unsigned TealRed = 0, TealGreen = 128, TealBlue = 128;  // the clear colour, as the screen shows it
constexpr unsigned ScreenTolerance = 3;
constexpr const char* PeakRssTag = "peak-rss-mb";

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// ---- child programs ----------------------------------------------------------------------------

std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

std::string GamePath() {
  return (std::filesystem::path(SelfPath()).parent_path().parent_path() / "tovelune").string();
}

// Starts the program with its output thrown away (or, with `out`, standard output into a pipe).
pid_t Spawn(const std::vector<std::string>& args, int* out = nullptr) {
  int pipeEnds[2] = {-1, -1};
  if (out && pipe(pipeEnds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(out ? pipeEnds[1] : null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (out) close(pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (out) {
    close(pipeEnds[1]);
    *out = pipeEnds[0];
  }
  return pid;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Peak resident set of a live process in MB, from /proc; 0 when unknown.
double PeakRssMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0.0;
}

// ---- the screen --------------------------------------------------------------------------------

// The middle of the screen, where the programs' first pictures are looked for. A small window
// there, in a colour none of the programs draws, shows until a program's window covers it: the
// server's own background is black, as is the game's first scene, so a first picture could not
// be told from no picture on it.
class Screen {
 public:
  Screen() : display(XOpenDisplay(nullptr)) {
    if (!display) return;
    const int screen = DefaultScreen(display);
    x = DisplayWidth(display, screen) / 2;
    y = DisplayHeight(display, screen) / 2;
    const Visual* visual = DefaultVisual(display, screen);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = Pixel(visual->red_mask, MarkerRed) |
                                  Pixel(visual->green_mask, MarkerGreen) |
                                  Pixel(visual->blue_mask, MarkerBlue);
    marker = XCreateWindow(display, DefaultRootWindow(display), x - MarkerSide / 2, y - MarkerSide / 2,
                           MarkerSide, MarkerSide, 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWOverrideRedirect | CWBackPixel, &attributes);
  }
  ~Screen() {
    if (!display) return;
    XDestroyWindow(display, marker);
    XCloseDisplay(display);
  }
  bool Open() const { return display != nullptr; }

  // Raises the marker and waits (up to a second) until it shows: the last program's window may
  // linger for a moment after it ended. False when it never showed.
  bool ShowMarker() {
    XMapRaised(display, marker);
    XSync(display, False);
    for (int i = 0; i < 500; ++i) {
      if (Shows(MarkerRed, MarkerGreen, MarkerBlue)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // Whether the middle shows a program's picture: anything but the marker, and with
  // `clearIsContent` false anything but the engine's clear colour too (a frame with nothing
  // drawn on it).
  bool ShowsPicture(bool clearIsContent) {
    unsigned r = 0, g = 0, b = 0;
    if (!Centre(r, g, b)) return false;
    if (Near(r, g, b, MarkerRed, MarkerGreen, MarkerBlue)) return false;
    return clearIsContent || !Near(r, g, b, TealRed, TealGreen, TealBlue);
  }

 private:
  static constexpr unsigned MarkerRed = 255, MarkerGreen = 0, MarkerBlue = 255;
  static constexpr int MarkerSide = 64;

  bool Centre(unsigned& r, unsigned& g, unsigned& b) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    r = Channel(pixel, image->red_mask);
    g = Channel(pixel, image->green_mask);
    b = Channel(pixel, image->blue_mask);
    XDestroyImage(image);
    return true;
  }
  bool Shows(unsigned red, unsigned green, unsigned blue) {
    unsigned r = 0, g = 0, b = 0;
    return Centre(r, g, b) && Near(r, g, b, red, green, blue);
  }
  static bool Near(unsigned r, unsigned g, unsigned b, unsigned red, unsigned green, unsigned blue) {
    auto near = [](unsigned a, unsigned b) { return (a > b ? a - b : b - a) <= ScreenTolerance; };
    return near(r, red) && near(g, green) && near(b, blue);
  }
  static unsigned Channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1ul)) ++shift;
    return static_cast<unsigned>(((pixel & mask) >> shift) * 255ul / (mask >> shift));
  }
  static unsigned long Pixel(unsigned long mask, unsigned value) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1ul)) ++shift;
    return ((mask >> shift) * value / 255ul) << shift;
  }

  Display* display;
  ::Window marker = 0;
  int x = 0, y = 0;
};

// Milliseconds from exec to the program's first picture in the middle of the screen (see
// Screen::ShowsPicture); nothing when it never came.
std::optional<double> TimeToFirstPicture(Screen& screen, const std::vector<std::string>& args,
                                         bool clearIsContent) {
  if (!screen.ShowMarker()) return std::nullopt;
  const Clock::time_point start = Clock::now();
  const pid_t pid = Spawn(args);
  if (pid < 0) return std::nullopt;
  std::optional<double> result;
  while (Ms(Clock::now() - start) < StartUpTimeoutMs) {
    if (screen.ShowsPicture(clearIsContent)) {
      result = Ms(Clock::now() - start);
      break;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  Stop(pid);
  return result;
}

// Milliseconds from exec until the middle of the screen shows the program's first picture, on
// standard output, -1 when it never came; the program is stopped then (for bench/peers.sh).
// With "--content" first, a picture of only the engine's clear colour does not count.
int FirstPicture(std::vector<std::string> args) {
  const bool content = !args.empty() && args[0] == "--content";
  if (content) args.erase(args.begin());
  Screen screen;
  if (!screen.Open()) return 1;
  const std::optional<double> ms = TimeToFirstPicture(screen, args, !content);
  std::printf("first-picture-ms %.1f\n", ms ? *ms : -1.0);
  return 0;
}

void MeasureStartUp() {
  Screen screen;
  if (!screen.Open()) {
    std::printf("start-up: no display\n");
    return;
  }
  std::vector<double> bare, game, ratios;
  for (int run = 0; run < StartUpRuns; ++run) {
    // The bare window's picture is its clear colour; the game's is its start scene.
    const auto b = TimeToFirstPicture(screen, {SelfPath(), "--bare-window"}, true);
    const auto g = TimeToFirstPicture(screen, {GamePath()}, false);
    if (!b || !g) {
      std::printf("start-up: run %d: %s never showed its first frame\n", run,
                  b ? "the game" : "the bare window");
      continue;
    }
    bare.push_back(*b);
    game.push_back(*g);
    ratios.push_back(*g / *b);
    if (std::getenv("NIMB_BENCH_VERBOSE")) std::printf("  run %d: game %.1f ms, bare %.1f ms\n", run, *g, *b);
  }
  std::printf("%-34s %9.1f ms  bare window %7.1f ms  ratio %5.2f  (median of %zu pairs)\n",
              "start-up to first frame", Median(game), Median(bare), Median(ratios), ratios.size());
}

// The bare window: created and cleared as the game's is, swapped once, then idle until stopped.
int BareWindow() {
  if (glfwInit() != GLFW_TRUE) return 1;
  RequestGpuContext();
  GLFWwindow* window = glfwCreateWindow(DesignWidth, DesignHeight, "Bare", glfwGetPrimaryMonitor(), nullptr);
  if (!window) return 1;
  glfwMakeContextCurrent(window);
  auto clearColor =
      reinterpret_cast<void (*)(float, float, float, float)>(glfwGetProcAddress("glClearColor"));
  auto clear = reinterpret_cast<void (*)(unsigned)>(glfwGetProcAddress("glClear"));
  constexpr unsigned ColourBufferBit = 0x00004000;  // GL_COLOR_BUFFER_BIT
  clearColor(Graphics::ClearColour[0], Graphics::ClearColour[1], Graphics::ClearColour[2], 1.0f);
  clear(ColourBufferBit);
  glfwSwapBuffers(window);
  for (;;) glfwWaitEventsTimeout(0.1);
}

// ---- scenes ------------------------------------------------------------------------------------

// Changes to the scene as the game does (fade, read, fade back) and steps until it is current
// with no transition left. False, said on standard output, when it never got there.
bool GoTo(const std::string& name) {
  Engine& engine = Engine::Instance();
  auto* manager = engine.Get<GameObjectManager>();
  auto* flow = engine.Get<GameFlow>();
  flow->ChangeScene(name);
  for (int step = 0; step < SceneChangeSteps; ++step) {
    engine.Update();
    if (flow->TransitionActive) continue;
    if (manager->CurrentScene == name) return true;
    // The start-up sequence (splash screens) may have taken over: ask again.
    flow->ChangeScene(name);
  }
  std::printf("%s: the scene change did not arrive (current: '%s')\n", name.c_str(),
              manager->CurrentScene.c_str());
  return false;
}

bool Arrived(const std::string& name) {
  auto* manager = Engine::Instance().Get<GameObjectManager>();
  auto* flow = Engine::Instance().Get<GameFlow>();
  return manager->CurrentScene == name && !flow->TransitionActive;
}

// ---- peak memory -------------------------------------------------------------------------------

// The game's start-up and main loop, in the scene, for `seconds`; then the peak resident set on
// standard output. A scene file written for the run (`removeAfterRead`) is removed once read.
int Play(const std::string& name, int seconds, const std::string& removeAfterRead = "") {
  mallopt(M_TRIM_THRESHOLD, 256 << 20);  // as the game does
  Engine& engine = Engine::Instance();
  engine.Init();
  GoTo(name);
  if (!removeAfterRead.empty()) std::remove(removeAfterRead.c_str());
  MainLoop loop(engine);
  loop.Start();
  const Clock::time_point start = Clock::now();
  while (Clock::now() - start < std::chrono::seconds(seconds)) loop.RunPass();
  std::printf("%s %.1f\n", PeakRssTag, PeakRssMb(getpid()));
  std::fflush(stdout);
  std::_Exit(0);
}

void MeasurePeakRss() {
  // The game itself, in its start scenes.
  const pid_t game = Spawn({GamePath()});
  std::this_thread::sleep_for(std::chrono::seconds(RssSeconds));
  const double gameMb = PeakRssMb(game);
  Stop(game);
  std::printf("%-34s %9.1f MB\n", "peak RSS, game, 10 s start scenes", gameMb);
  if (!std::filesystem::exists(LevelPath)) return;
  // The same engine and loop in Level_1 (the game cannot be sent there from outside).
  int out = -1;
  const pid_t level = Spawn({SelfPath(), "--play", LevelName, std::to_string(RssSeconds)}, &out);
  std::string text;
  char buffer[64];
  for (ssize_t n; (n = read(out, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out);
  waitpid(level, nullptr, 0);
  // The engine's own status lines come first.
  const size_t tag = text.find(PeakRssTag);
  const double levelMb =
      tag == std::string::npos ? 0.0 : std::atof(text.c_str() + tag + std::strlen(PeakRssTag));
  std::printf("%-34s %9.1f MB\n", "peak RSS, engine, 10 s Level_1", levelMb);
}

// ---- frames and steps --------------------------------------------------------------------------

// Times `frames` calls of draw, in milliseconds per call.
double TimeFrames(const std::function<void()>& draw, int frames) {
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < frames; ++i) draw();
  return Ms(Clock::now() - start) / frames;
}

void MeasureFrame(const std::string& label, const std::string& scene, Bench::ReferenceFrame& reference) {
  Engine& engine = Engine::Instance();
  auto* graphics = engine.Get<Graphics>();
  if (!scene.empty() && !Arrived(scene) && !GoTo(scene)) return;
  std::vector<Graphics::DrawnSprite> drawn;
  graphics->Recording = &drawn;
  engine.Draw();
  graphics->Recording = nullptr;
  reference.SetQuads(drawn);
  GetGraphicsContext()->ForgetAppliedState();

  // No steps between frames: the scene stands still, the frames only draw.
  auto engineFrame = [&] { engine.Draw(); };
  auto referenceFrame = [&] {
    reference.Draw();
    GetGraphicsContext()->ForgetAppliedState();
  };
  // Warm both up and size the blocks so that each takes about FrameBlockMs of engine time.
  const double guess = TimeFrames(engineFrame, 5);
  TimeFrames(referenceFrame, 5);
  const int frames = std::clamp(static_cast<int>(FrameBlockMs / std::max(guess, 0.01)), 5, 400);
  std::vector<double> engineMs, referenceMs, ratios;
  for (int block = 0; block < FrameBlocks; ++block) {
    // Alternating which goes first keeps a drift within the pair from favouring either.
    double e = 0.0, r = 0.0;
    if (block % 2 == 0) {
      e = TimeFrames(engineFrame, frames);
      r = TimeFrames(referenceFrame, frames);
    } else {
      r = TimeFrames(referenceFrame, frames);
      e = TimeFrames(engineFrame, frames);
    }
    engineMs.push_back(e);
    referenceMs.push_back(r);
    ratios.push_back(e / r);
  }
  std::printf(
      "%-22s %6zu quads  engine %7.3f ms  reference %7.3f ms  ratio %5.2f  (min %4.2f, max %4.2f; "
      "texture %ux%u)\n",
      label.c_str(), drawn.size(), Median(engineMs), Median(referenceMs), Median(ratios),
      *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
      reference.TextureWidth(), reference.TextureHeight());
}

void MeasureStep(const std::string& label, const std::string& scene, int stepsPerBlock) {
  Engine& engine = Engine::Instance();
  std::vector<double> perStep;
  for (int block = 0; block < FrameBlocks; ++block) {
    // Play may leave the scene (the player falls and loses): it is entered again, untimed.
    if (!Arrived(scene) && !GoTo(scene)) return;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < stepsPerBlock; ++i) engine.Update();
    perStep.push_back(Ms(Clock::now() - start) * 1000.0 / stepsPerBlock);
  }
  std::printf("%-22s update step %8.1f us  (min %.1f, max %.1f)\n", label.c_str(), Median(perStep),
              *std::min_element(perStep.begin(), perStep.end()),
              *std::max_element(perStep.begin(), perStep.end()));
}

// The black box's idle cost in `scene`: its step (the input sampled from the live window source,
// compared with the last line, a checkpoint of the state hash every 100 steps) with no input
// changing, against the update step, both medians of alternating blocks.
void MeasureBlackBox(const std::string& scene, int stepsPerBlock) {
  Engine& engine = Engine::Instance();
  BlackBox box(GetGlfwInputSource());
  box.AttachTo(engine);
  constexpr int BoxCallsPerStep = 100;  // box steps timed for each update step, for a steady figure
  std::vector<double> stepUs, boxUs;
  for (int block = 0; block < FrameBlocks; ++block) {
    if (!Arrived(scene) && !GoTo(scene)) return;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < stepsPerBlock; ++i) engine.Update();
    const Clock::time_point stepped = Clock::now();
    for (int i = 0; i < stepsPerBlock * BoxCallsPerStep; ++i) box.EndStep();
    const Clock::time_point boxed = Clock::now();
    stepUs.push_back(Ms(stepped - start) * 1000.0 / stepsPerBlock);
    boxUs.push_back(Ms(boxed - stepped) * 1000.0 / (stepsPerBlock * BoxCallsPerStep));
  }
  const double boxStep = Median(boxUs), step = Median(stepUs);
  std::printf(
      "%-22s black box %7.3f us a step, idle  (%.1f %% of the update step, %.1f us; min %.3f, max %.3f)\n",
      scene.c_str(), boxStep, 100.0 * boxStep / step, step, *std::min_element(boxUs.begin(), boxUs.end()),
      *std::max_element(boxUs.begin(), boxUs.end()));
}

int MeasureInProcess() {
  mallopt(M_TRIM_THRESHOLD, 256 << 20);  // as the game does
  Engine& engine = Engine::Instance();
  engine.Init();
  if (!GetGraphicsContext()) {
    std::printf("frames: no renderer\n");
    return 1;
  }
  Bench::ReferenceFrame reference(GetWindowHandle());
  std::string reason;
  if (!reference.Ready(reason)) {
    std::printf("frames: the reference frame cannot be drawn: %s\n", reason.c_str());
    return 1;
  }
  // Before the first step nothing has been read: the engine's frame with nothing to draw against a
  // bare clear and swap.
  MeasureFrame("empty frame", "", reference);
  // Each count is its own scene file: the change to it reads it afresh.
  for (int count : SpriteCounts) {
    const std::string name = std::string(GridName) + std::to_string(count);
    const std::string path = "./Data/" + name + ".json";
    Bench::WriteGridScene(path, name, count);
    MeasureFrame(std::to_string(count) + " sprites", name, reference);
    if (count == LargestCount) MeasureStep(std::to_string(count) + " objects", name, 10);
    std::remove(path.c_str());
  }
  if (std::filesystem::exists(LevelPath)) {
    MeasureFrame(LevelName, LevelName, reference);
    MeasureStep(LevelName, LevelName, 50);
    MeasureBlackBox(LevelName, 200);
  } else {
    std::printf("%-22s (no %s yet)\n", LevelName, LevelPath);
  }
  std::fflush(stdout);
  // Shutting the engine down would take the window with it; the process ends here.
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // Frames are counted as fast as they come: the game started for the start-up figure, like this
  // process, runs with its frame limiter off (limited, its first pass may wait for a step).
  setenv("TOVELUNE_FRAME_LIMIT", "0", 1);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "--bare-window") return BareWindow();
  if (args.size() == 3 && args[0] == "--play") return Play(args[1], std::atoi(args[2].c_str()));
  // For bench/peers.sh: the game's loop over a grid of that many sprites, or the first picture of
  // any program.
  if (args.size() == 3 && args[0] == "--play-grid") {
    const std::string name = std::string(GridName) + args[1];
    const std::string path = "./Data/" + name + ".json";
    Bench::WriteGridScene(path, name, std::atoi(args[1].c_str()));
    return Play(name, std::atoi(args[2].c_str()), path);
  }
  if (args.size() >= 2 && args[0] == "--first-picture")
    return FirstPicture(std::vector<std::string>(args.begin() + 1, args.end()));
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "nimb_framebench needs a display of its own: run it under xvfb-run\n");
    return 1;
  }
  // --start-up: only that figure; --frames: only the figures taken in this process.
  if (!args.empty() && args[0] == "--start-up") {
    MeasureStartUp();
    return 0;
  }
  if (args.empty() || args[0] != "--frames") {
    MeasureStartUp();
    MeasurePeakRss();
  }
  // Last: the engine in this process keeps its window until the end.
  return MeasureInProcess();
}
