// The loudness of the game's mix, measured through OpenAL Soft's loopback device.
//
//   build/debug/bench/nimb_mixlevels [RECORDING.rec ...]     (from the repository root)
//
// 1. Each looping event (the music) alone for one pass of its loop, and each one-shot event alone,
//    at the game's bus volumes with the default settings: RMS and peak in dBFS. For a one-shot
//    sound "loud" is its loudest 50 ms (RMS), the figure to set beside the music's RMS.
// 2. The recordings (default: the journeys under tests/replay/journeys) replayed through the
//    engine in virtual time, the mix captured after every step and summed per scene: RMS, peak
//    and the samples at or over full scale (which a sound card would clip).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "audio/SoundSystem.h"
#include "engine/Engine.h"
#include "platform/AudioStudio.h"
#include "platform/PlatformSettings.h"
#include "platform/ScriptedInputSource.h"
#include "replay/InputPlayer.h"
#include "replay/InputRecording.h"
#include "scenes/GameObjectManager.h"

namespace {

using namespace Nimb;

constexpr int Rate = 48000;
constexpr int WindowFrames = Rate / 20;  // 50 ms

double Db(double value) { return value > 0.0 ? 20.0 * std::log10(value) : -200.0; }

struct Levels {
  double SumSquares = 0.0;
  std::size_t Samples = 0;
  float Peak = 0.0f;
  std::size_t Clipped = 0;
  double LoudestWindow = 0.0;  // the largest RMS of a 50 ms window (windows back to back)
  double windowSum = 0.0;
  std::size_t windowSamples = 0;

  void Add(const std::vector<float>& mix) {
    for (float v : mix) {
      SumSquares += static_cast<double>(v) * v;
      Peak = std::max(Peak, std::fabs(v));
      if (std::fabs(v) >= 1.0f) ++Clipped;
      windowSum += static_cast<double>(v) * v;
      if (++windowSamples == 2 * WindowFrames) {
        LoudestWindow = std::max(LoudestWindow, std::sqrt(windowSum / static_cast<double>(windowSamples)));
        windowSum = 0.0;
        windowSamples = 0;
      }
    }
    Samples += mix.size();
  }
  double Rms() const { return Samples ? std::sqrt(SumSquares / static_cast<double>(Samples)) : 0.0; }
};

std::string PathOf(Studio::EventDescription* description) {
  char path[256] = {};
  description->getPath(path, sizeof path, nullptr);
  return path;
}

// Every event of the game's banks alone, in a studio system of its own.
void MeasureEvents() {
  ScriptedInputSource input;
  SetInputSource(&input);
  Studio::System* system = nullptr;
  Studio::System::create(&system);
  Studio::OutputSettings settings{Studio::OutputMode::Capture, Rate};
  if (system->initialize(SoundSystem::MaxChannels, 0, 0, &settings) != Studio::Ok) {
    std::fprintf(stderr, "the loopback output could not be opened\n");
    std::exit(1);
  }
  std::vector<Studio::EventDescription*> events;
  for (const char* path : SoundSystem::BankPaths) {
    Studio::Bank* bank = nullptr;
    if (system->loadBankFile(path, 0, &bank) != Studio::Ok) {
      std::fprintf(stderr, "%s could not be loaded (run from the repository root)\n", path);
      std::exit(1);
    }
    bank->loadSampleData();
    int count = 0;
    bank->getEventCount(&count);
    std::vector<Studio::EventDescription*> list(static_cast<std::size_t>(count));
    bank->getEventList(list.data(), count, &count);
    events.insert(events.end(), list.begin(), list.end());
  }
  std::printf("%-34s %8s %8s %8s\n", "event (alone)", "RMS", "loud", "peak");
  for (Studio::EventDescription* description : events) {
    bool looping = false;
    description->isLooping(&looping);
    Studio::EventInstance* instance = nullptr;
    if (description->createInstance(&instance) != Studio::Ok) continue;
    instance->start();
    std::vector<float> taken;
    system->takeCapturedSamples(&taken);
    Levels levels;
    // A loop for its whole pass (at most 90 s); a one-shot sound until it stops.
    for (int step = 0; step < 9000; ++step) {
      input.AdvanceMs(10);
      system->update();
      system->takeCapturedSamples(&taken);
      levels.Add(taken);
      Studio::PlaybackState state = Studio::PlaybackState::Playing;
      instance->getPlaybackState(&state);
      if (state == Studio::PlaybackState::Stopped) break;
      if (looping && levels.Samples >= static_cast<std::size_t>(2) * Rate * 90) break;
    }
    instance->stop(Studio::StopMode::Immediate);
    instance->release();
    for (int step = 0; step < 2; ++step) {
      input.AdvanceMs(10);
      system->update();
    }
    system->takeCapturedSamples(&taken);
    // Music: the RMS of the whole pass; a short sound: the RMS of its loudest 50 ms.
    std::printf("%-34s %8.1f %8.1f %8.1f%s\n", PathOf(description).c_str(), Db(levels.Rms()),
                Db(levels.LoudestWindow), Db(levels.Peak), looping ? "   (loop)" : "");
  }
  system->release();
  SetInputSource(nullptr);
}

// A recording replayed with the mix captured, summed per scene in the order first seen.
void MeasureRecording(const std::string& file) {
  InputRecording recording;
  std::string error;
  if (!InputRecording::Load(file, recording, error)) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
    std::exit(1);
  }
  std::srand(1);
  GetPlatformSettings().Headless = true;
  ScriptedInputSource input;
  SetInputSource(&input);
  Studio::DefaultOutputSettings() = {Studio::OutputMode::Capture, Rate};
  Engine::Reset();
  Engine& engine = Engine::Instance();
  engine.Init();
  auto* sound = engine.Get<SoundSystem>();
  auto* objects = engine.Get<GameObjectManager>();
  std::vector<std::string> order;
  std::map<std::string, Levels> scenes;
  Levels whole;
  std::vector<float> mix;
  InputPlayer player(recording, input);
  float loudestPeak = 0.0f;
  std::int64_t loudestStep = 0;
  std::string loudestEvents;
  player.Play(engine, [&](std::int64_t step) {
    sound->GetStudioSystem()->takeCapturedSamples(&mix);
    if (const float peak = mix.empty() ? 0.0f
                                       : std::fabs(*std::max_element(
                                             mix.begin(), mix.end(),
                                             [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
        peak > loudestPeak) {
      loudestPeak = peak;
      loudestStep = step;
      loudestEvents.clear();
      for (auto& [id, instance] : sound->Instances) {
        Studio::EventDescription* description = nullptr;
        instance->getDescription(&description);
        loudestEvents += " " + PathOf(description);
      }
    }
    const std::string scene = objects->CurrentScene.empty() ? "(none)" : objects->CurrentScene;
    if (!scenes.count(scene)) order.push_back(scene);
    scenes[scene].Add(mix);
    whole.Add(mix);
    return true;
  });
  engine.Shutdown();
  SetInputSource(nullptr);
  std::printf("\n%s\n%-20s %8s %8s %8s %8s %9s\n", std::filesystem::path(file).filename().c_str(), "scene",
              "seconds", "RMS", "loud", "peak", "clipped");
  auto line = [](const std::string& name, const Levels& levels) {
    std::printf("%-20s %8.1f %8.1f %8.1f %8.1f %9zu\n", name.c_str(), levels.Samples / 2.0 / Rate,
                Db(levels.Rms()), Db(levels.LoudestWindow), Db(levels.Peak), levels.Clipped);
  };
  for (const std::string& scene : order) line(scene, scenes[scene]);
  line("(whole run)", whole);
  std::printf("loudest step: %lld (%.1f dBFS), sounding:%s\n", static_cast<long long>(loudestStep),
              Db(loudestPeak), loudestEvents.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files(argv + 1, argv + argc);
  if (files.empty())
    for (const char* name : {"journey.rec", "lose.rec"})
      files.push_back(std::string("tests/replay/journeys/") + name);
  std::printf("dBFS; loud = the loudest 50 ms (RMS); stereo float from the loopback device at %d Hz\n\n",
              Rate);
  MeasureEvents();
  for (const std::string& file : files) MeasureRecording(file);
  return 0;
}
