/*
 * Runs the game with its input recorded to a file, or plays such files back and checks them.
 * ParseArguments fills the options and Run hands them to Record or Play; Play calls PlayOne for
 * each file until one stops early. Record and PlayOne follow the same order: install an input
 * source that lives on their own stack, initialise the engine, run the steps, then end in
 * ShutDownAndPrint, which detaches that source before it is destroyed. Progress and faults go to
 * standard error, so standard output carries the end lines for comparison.
 */
#include "replay/ReplayProgram.h"

#include <stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "editor/LevelEditor.h"
#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "platform/GlfwInputSource.h"
#include "platform/PlatformSettings.h"
#include "platform/ProcessSignals.h"
#include "platform/ScriptedInputSource.h"
#include "rendering/FrameWatch.h"
#include "rendering/Graphics.h"
#include "replay/GameStateHash.h"
#include "replay/InputPlayer.h"
#include "replay/InputRecorder.h"
#include "replay/InputRecording.h"
#include "flow/GameFlow.h"
#include "scenes/GameObjectManager.h"
#include "scenes/HudState.h"

namespace Nimb {

namespace {

constexpr std::uint8_t Opaque = 255;

// The two lines every run ends with, taken before the engine shuts down (whose systems print
// their own last lines) and printed after it.
std::string EndLines(Engine& engine) {
  const auto* manager = engine.Get<GameObjectManager>();
  const auto* flow = engine.Get<GameFlow>();
  if (!manager || !flow) return "";
  return "Final scene: " + manager->CurrentScene +
         "\nState hash: " + GameStateHashText(GameStateHash(*manager, *flow, engine.Get<HudState>())) + "\n";
}

// The order matters: the lines are read while the engine's systems still exist, and the input
// source is detached only after the shutdown but before the caller's local source goes out of
// scope.
void ShutDownAndPrint(Engine& engine) {
  const std::string lines = EndLines(engine);
  engine.Shutdown();
  SetInputSource(nullptr);
  std::fputs(lines.c_str(), stdout);
  std::fflush(stdout);
}

// Whether a file can be made beside `path` (so that a recorded session is not played for nothing).
bool CanSaveBeside(const std::string& path, std::string& whyNot) {
  // mkstemp creates the file and writes its real name over the six X's, hence the writable buffer.
  // The suffix keeps the probe in the same directory as `path`, and a recording already at `path`
  // is not touched.
  std::string probe = path + ".saving-XXXXXX";
  const int fd = mkstemp(probe.data());
  if (fd < 0) {
    whyNot = std::strerror(errno);
    return false;
  }
  close(fd);
  std::remove(probe.c_str());
  return true;
}

// Reads "300,100,100" as 100, 300. An empty piece is a fault, also after a last comma: in "5," the
// second round starts at 2, the text's size, and finds no number. On false, `shots` may hold the
// pieces read so far.
bool ParseShots(const std::string& text, std::vector<std::int64_t>& shots) {
  shots.clear();
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    std::int64_t step = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + comma;
    const auto [stop, fault] = std::from_chars(first, last, step);
    if (fault != std::errc() || stop != last || step < 1) return false;
    shots.push_back(step);
    start = comma + 1;
  }
  // PlayOne looks steps up with a binary search, which needs them ascending.
  std::sort(shots.begin(), shots.end());
  shots.erase(std::unique(shots.begin(), shots.end()), shots.end());
  return true;
}

// The presented picture after `step` as <dir>/<recording's stem>-<step>.png.
void SaveShot(Engine& engine, const ReplayOptions& options, const std::string& file, std::int64_t step) {
  // A picture that cannot be had or written is only reported; the replay goes on and its exit
  // status stays as it was. Step 120 of "runs/jump.txt" becomes "jump-120.png" in ShotsDir.
  Graphics* graphics = engine.Get<Graphics>();
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba =
      graphics ? graphics->ReadPresentedFrame(width, height) : std::vector<std::uint8_t>();
  const std::string path =
      (std::filesystem::path(options.ShotsDir) /
       (std::filesystem::path(file).stem().string() + "-" + std::to_string(step) + ".png"))
          .string();
  if (rgba.empty()) {
    std::fprintf(stderr, "tovelune-replay: no picture at step %lld for '%s'\n", static_cast<long long>(step),
                 path.c_str());
    return;
  }
  // The window shows colour only; the back buffer's alpha would make the picture see-through.
  for (std::size_t at = 3; at < rgba.size(); at += 4) rgba[at] = Opaque;
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0)
    std::fprintf(stderr, "tovelune-replay: could not write the picture '%s'\n", path.c_str());
  else
    std::fprintf(stderr, "tovelune-replay: step %lld: %s\n", static_cast<long long>(step), path.c_str());
}

// The desync report of a checkpoint the replay did not meet; with `diff`, what differs.
void ReportDesync(const ReplayOptions& options, const std::string& file, const InputPlayer& player,
                  const Checkpoint& checkpoint, const GameState& replayed) {
  const GameState& recorded = player.ExpectedState();
  // The player's expected state can be trusted for naming differences only if it hashes to the
  // checkpoint's own value. If it does not, the recorded scene and the list of differences are
  // left out, as they would mislead.
  const bool detailed = GameStateHash(recorded) == checkpoint.Hash;
  std::string scene = "scene " + replayed.CurrentScene;
  if (detailed && recorded.CurrentScene != replayed.CurrentScene)
    scene += " (recorded: " + recorded.CurrentScene + ")";
  std::fprintf(stderr, "tovelune-replay: desync at step %lld (%s:%d): expected state hash %s, got %s; %s\n",
               static_cast<long long>(checkpoint.Step), file.c_str(), checkpoint.LineNumber,
               GameStateHashText(checkpoint.Hash).c_str(), GameStateHashText(GameStateHash(replayed)).c_str(),
               scene.c_str());
  if (!options.Diff) {
    std::fprintf(stderr,
                 "tovelune-replay: 'play --diff' names what differs; '--no-check' plays on regardless\n");
    return;
  }
  if (!detailed) {
    std::fprintf(stderr,
                 "tovelune-replay: the recording does not hold the state behind this checkpoint's hash: "
                 "what differs cannot be named\n");
    return;
  }
  std::fprintf(stderr, "tovelune-replay: what differs at step %lld:\n",
               static_cast<long long>(checkpoint.Step));
  for (const std::string& line : GameStateDifferences(recorded, replayed))
    std::fprintf(stderr, "  %s\n", line.c_str());
}

// The process's resident set now and at its peak, in MB, from /proc/self/status (0 when unknown).
void ResidentSetMb(double& now, double& peak) {
  now = peak = 0.0;
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return;
  char line[256];
  // Each pattern matches only the line with its own label, so a value whose line is absent stays
  // 0. A line of "VmRSS: 204800 kB" gives 200 MB.
  while (std::fgets(line, sizeof line, status)) {
    long kb = 0;
    if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) now = static_cast<double>(kb) / 1024.0;
    if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) peak = static_cast<double>(kb) / 1024.0;
  }
  std::fclose(status);
}

}  // namespace

std::string ReplayProgram::Usage() {
  return "usage: tovelune-replay record FILE\n"
         "       tovelune-replay play FILE [FILE...] [--real-time] [--headless] [--shots N,M,...]\n"
         "                                 [--shots-dir DIR] [--no-check] [--diff]\n";
}

// The command and the first file are taken by position; options and further files may then come in
// any order. On a fault the options are left partly filled, so the caller should use them only
// after true.
bool ReplayProgram::ParseArguments(const std::vector<std::string>& arguments, ReplayOptions& options,
                                   std::string& error) {
  options = ReplayOptions();
  if (arguments.size() < 2) {
    error = "a command (record or play) and a file are needed";
    return false;
  }
  if (arguments[0] == "record")
    options.Mode = ReplayOptions::Mode::Record;
  else if (arguments[0] == "play")
    options.Mode = ReplayOptions::Mode::Play;
  else {
    error = "unknown command '" + arguments[0] + "' (record or play)";
    return false;
  }
  // The first file is kept twice: Record reads File, while Play goes through Files.
  options.File = arguments[1];
  options.Files = {arguments[1]};
  for (std::size_t i = 2; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option.rfind("--", 0) != 0) {
      if (options.Mode != ReplayOptions::Mode::Play) {
        error = "record takes one file ('" + option + "' is one too many)";
        return false;
      }
      options.Files.push_back(option);
      continue;
    }
    // Known options are told apart from unknown ones before the mode is looked at, so "record F
    // --diff" is told that this is an option of play, and "record F --dif" that it is unknown.
    const bool playOption = option == "--real-time" || option == "--headless" || option == "--shots" ||
                            option == "--shots-dir" || option == "--no-check" || option == "--diff";
    if (!playOption) {
      error = "unknown option '" + option + "'";
      return false;
    }
    if (options.Mode != ReplayOptions::Mode::Play) {
      error = "'" + option + "' is an option of play";
      return false;
    }
    if (option == "--real-time") {
      options.RealTime = true;
    } else if (option == "--headless") {
      options.Headless = true;
    } else if (option == "--no-check") {
      options.Check = false;
    } else if (option == "--diff") {
      options.Diff = true;
    } else {
      // Only --shots and --shots-dir get here, and both take the next argument. Stepping `i` past
      // it keeps the loop from reading the value as another file. A new option without a value
      // needs its own branch above.
      if (i + 1 >= arguments.size()) {
        error = "'" + option + "' needs a value";
        return false;
      }
      const std::string& value = arguments[++i];
      if (option == "--shots-dir") {
        options.ShotsDir = value;
      } else if (!ParseShots(value, options.Shots)) {
        error = "'--shots " + value + "': expected step numbers (1 or more) separated by commas";
        return false;
      }
    }
  }
  // Conflicts are looked for after the loop, since either option of a pair may come first.
  if (options.Headless && !options.Shots.empty()) {
    error = "pictures (--shots) need a window: leave out --headless";
    return false;
  }
  if (options.Diff && !options.Check) {
    error = "'--diff' works on the checks: leave out --no-check";
    return false;
  }
  return true;
}

int ReplayProgram::Run(const ReplayOptions& options) {
  return options.Mode == ReplayOptions::Mode::Record ? Record(options) : Play(options);
}

int ReplayProgram::Record(const ReplayOptions& options) {
  std::string whyNot;
  if (!CanSaveBeside(options.File, whyNot)) {
    std::fprintf(stderr, "tovelune-replay: cannot record into '%s': %s\n", options.File.c_str(),
                 whyNot.c_str());
    return UsageStatus;
  }
  GetPlatformSettings().FrameLimit = FrameLimitFromEnvironment();  // paced as the game is
  // The recorder wraps the window's input and is installed before Init, so the engine has it as
  // its input source from the start.
  InputRecorder recorder(GetGlfwInputSource());
  SetInputSource(&recorder);
  Engine& engine = Engine::Instance();
  engine.Init();
  const auto* manager = engine.Get<GameObjectManager>();
  const auto* flow = engine.Get<GameFlow>();
  const auto* hud = engine.Get<HudState>();
  // The systems can be fetched only after Init. The recorder's callback keeps plain pointers to
  // them, so no checkpoint may be taken once the engine has shut down.
  if (manager && flow)
    recorder.SetStateSource([manager, flow, hud] { return CaptureGameState(*manager, *flow, hud); });
  // EndStep follows Update within the same step, so a state captured there already includes what
  // the step did.
  MainLoop loop(
      [&engine, &recorder] {
        engine.Update();
        recorder.EndStep();
      },
      [&engine] { engine.Draw(); });
  FrameWatch watch(engine);
  if (LevelEditor* editor = engine.Get<LevelEditor>())
    watch.OverlayShown = [editor] { return editor->Visible || editor->NoticeShown(); };
  // This saves drawing only: steps are recorded in the update callback, whether or not a frame
  // follows.
  loop.DrawOnlyChanges([&watch] { return watch.NextFrameDiffers(); });
  loop.Run();
  // The last checkpoint must come before Save to be in the file, and before the shutdown because
  // it reads the engine's state.
  recorder.CheckpointTheEnd();
  if (recorder.Recording().EndStep >= InputRecording::MaxSteps)
    std::fprintf(stderr, "tovelune-replay: the recording stopped at its longest run, %lld steps\n",
                 static_cast<long long>(InputRecording::MaxSteps));
  const bool saved = recorder.Recording().Save(options.File);
  if (saved)
    std::fprintf(stderr, "tovelune-replay: %lld steps recorded into '%s'\n",
                 static_cast<long long>(recorder.Recording().EndStep), options.File.c_str());
  // The end lines are printed even when saving failed; only the exit status tells.
  ShutDownAndPrint(engine);
  return saved ? 0 : 1;
}

int ReplayProgram::Play(const ReplayOptions& options) {
  // Options filled in by hand may set File alone; ParseArguments sets both.
  const std::vector<std::string> files = options.Files.empty() ? std::vector{options.File} : options.Files;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Each recording starts where a new program would: fresh systems, rand() from its first value.
    if (i > 0) Engine::Reset();
    // C gives a program that never calls srand the sequence of seed 1. Without this, a second file
    // would continue the sequence where the first one left it, and could play differently than it
    // does alone.
    std::srand(1);
    bool closed = false;
    const int status = PlayOne(options, files[i], closed);
    if (files.size() > 1) {
      double now = 0.0, peak = 0.0;
      ResidentSetMb(now, peak);
      std::fprintf(stderr, "tovelune-replay: %zu of %zu played (%s); resident set %.1f MB, peak %.1f MB\n",
                   i + 1, files.size(), files[i].c_str(), now, peak);
    }
    // A stopped replay, or a window closed by hand, ends the run.
    if (status != 0 || closed) return status;
  }
  return 0;
}

// A file that does not load returns before the engine is initialised, so it prints no end lines.
// After that, each way out of the step loop passes through ShutDownAndPrint.
int ReplayProgram::PlayOne(const ReplayOptions& options, const std::string& file, bool& closed) {
  InputRecording recording;
  std::string error;
  if (!InputRecording::Load(file, recording, error)) {
    std::fprintf(stderr, "tovelune-replay: %s\n", error.c_str());
    return UsageStatus;
  }
  // Such a shot is only a warning: the replay runs as usual and never reaches that step.
  for (std::int64_t shot : options.Shots)
    if (shot > recording.EndStep)
      std::fprintf(stderr, "tovelune-replay: step %lld is past the recording's end (%lld): no picture\n",
                   static_cast<long long>(shot), static_cast<long long>(recording.EndStep));

  // The headless setting and the input source are both in place before Init, as the engine starts
  // up with them.
  GetPlatformSettings().Headless = options.Headless;
  ScriptedInputSource input;
  SetInputSource(&input);
  Engine& engine = Engine::Instance();
  engine.Init();
  if (Graphics* graphics = engine.Get<Graphics>(); graphics && !options.Shots.empty())
    graphics->KeepPresentedFrames(true);

  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  // Due times count from one fixed start, not from the step before, so a slow step does not delay
  // all later ones. At 100 steps a second, step 250 is due 2.5 seconds after the start.
  const auto due = [start](std::int64_t step) { return start + std::chrono::milliseconds(step * StepMs); };
  const auto* manager = engine.Get<GameObjectManager>();
  const auto* flow = engine.Get<GameFlow>();
  const auto* hud = engine.Get<HudState>();
  int status = 0;
  InputPlayer player(recording, input);
  // Runs after a step; returning false ends the replay there. The check comes first, so a step
  // that fails it is neither drawn nor saved as a picture.
  const std::int64_t steps = player.Play(engine, [&](std::int64_t step) {
    // TakeCheckpoint stands in the initialiser, so it is called at every step even under
    // --no-check; only the comparison is left out then.
    if (const Checkpoint* checkpoint = player.TakeCheckpoint();
        checkpoint && options.Check && manager && flow) {
      const GameState replayed = CaptureGameState(*manager, *flow, hud);
      if (GameStateHash(replayed) != checkpoint->Hash) {
        ReportDesync(options, file, player, *checkpoint, replayed);
        status = DesyncStatus;
        return false;
      }
    }
    const bool shot = std::binary_search(options.Shots.begin(), options.Shots.end(), step);
    if (!options.Headless) {
      // As the game draws: after the steps that are due; at full speed one picture in a pass's
      // worth of steps, so that the window shows how the replay goes.
      const bool caughtUp = options.RealTime && Clock::now() < due(step);
      // In real time, a step that is already late is drawn only for one of the other reasons,
      // which lets the replay catch up. A shot needs its own step drawn first, because SaveShot
      // reads back the presented picture. The last step is drawn so that the window ends on the
      // final state.
      if (shot || caughtUp || step % MaxStepsPerPass == 0 || step == recording.EndStep) engine.Draw();
      if (shot) SaveShot(engine, options, file, step);
    }
    // A due time already past returns at once, so late steps run without a pause.
    if (options.RealTime) std::this_thread::sleep_until(due(step));
    // These two tests ask about the live process and window, not the recorded input. A signal sets
    // a status of its own, while a closed window leaves 0 and sets `closed`, which is what keeps
    // Play from starting the next file.
    if (const int signal = input.LiveStopSignal(); signal != 0) {
      std::fprintf(stderr, "tovelune-replay: %s: stopped\n", StopSignalName(signal).c_str());
      status = StoppedStatus;
      return false;
    }
    if (input.LiveCloseSeen()) {
      closed = true;
      std::fprintf(stderr, "tovelune-replay: the window was closed at step %lld of %lld\n",
                   static_cast<long long>(step), static_cast<long long>(recording.EndStep));
      return false;
    }
    return true;
  });
  // Compares counts instead of testing the reasons, so it covers a desync, a signal and a closed
  // window alike.
  if (steps < recording.EndStep)
    std::fprintf(stderr,
                 "tovelune-replay: stopped after %lld of %lld steps; the state below is that step's\n",
                 static_cast<long long>(steps), static_cast<long long>(recording.EndStep));
  ShutDownAndPrint(engine);
  return status;
}

}  // namespace Nimb
