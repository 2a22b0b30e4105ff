// The game's mix as the shipped banks make it, read back from the loopback device: every sound
// effect sits within 6 dB of the music, the themes are equally loud, and the busiest moments of
// play stay under full scale.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/SoundSystem.h"
#include "platform/AudioStudio.h"
#include "platform/AudioTestSupport.h"
#include "platform/ScriptedInputSource.h"

namespace Nimb {
namespace {

constexpr int Rate = 48000;
constexpr std::size_t WindowSamples = 2 * Rate / 20;  // 50 ms of stereo

double Db(double value) { return 20.0 * std::log10(std::max(value, 1e-10)); }

struct Loudness {
  double Rms = 0.0;            // over the whole sound (a loop: one pass)
  double LoudestWindow = 0.0;  // the largest RMS of 50 ms windows, back to back
  float Peak = 0.0f;
};

Loudness Measure(const std::vector<float>& mix) {
  Loudness levels;
  double sum = 0.0;
  double window = 0.0;
  for (std::size_t i = 0; i < mix.size(); ++i) {
    const double v = mix[i];
    sum += v * v;
    window += v * v;
    if ((i + 1) % WindowSamples == 0) {
      levels.LoudestWindow = std::max(levels.LoudestWindow, std::sqrt(window / WindowSamples));
      window = 0.0;
    }
  }
  levels.Rms = mix.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(mix.size()));
  levels.Peak = Testing::Peak(mix);
  return levels;
}

// The game's three banks in a capture-mode system on a clock of the test's own.
class MixBalanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetInputSource(&clock);
    Studio::OutputSettings settings{Studio::OutputMode::Capture, Rate};
    ASSERT_EQ(Studio::System::create(&system), Studio::Ok);
    ASSERT_EQ(system->initialize(SoundSystem::MaxChannels, 0, 0, &settings), Studio::Ok);
    for (const char* path : SoundSystem::BankPaths) {
      Studio::Bank* bank = nullptr;
      ASSERT_EQ(system->loadBankFile(path, 0, &bank), Studio::Ok) << path;
      bank->loadSampleData();
      int count = 0;
      bank->getEventCount(&count);
      std::vector<Studio::EventDescription*> list(static_cast<std::size_t>(count));
      bank->getEventList(list.data(), count, &count);
      for (Studio::EventDescription* description : list) {
        char text[256] = {};
        description->getPath(text, sizeof text, nullptr);
        bool looping = false;
        description->isLooping(&looping);
        (looping ? themes : effects).push_back(text);
        descriptions.push_back({text, description});
      }
    }
  }
  void TearDown() override {
    if (system) system->release();
    SetInputSource(nullptr);
  }

  Studio::EventInstance* Start(const std::string& path) {
    for (const auto& [name, description] : descriptions)
      if (name == path) {
        Studio::EventInstance* instance = nullptr;
        EXPECT_EQ(description->createInstance(&instance), Studio::Ok) << path;
        if (instance) instance->start();
        return instance;
      }
    ADD_FAILURE() << path << " is in no bank";
    return nullptr;
  }

  // The mix of `steps` 10 ms updates.
  std::vector<float> Run(int steps) {
    for (int i = 0; i < steps; ++i) {
      clock.AdvanceMs(10);
      system->update();
    }
    std::vector<float> mix;
    system->takeCapturedSamples(&mix);
    return mix;
  }

  // An event alone: a one-shot sound until it ends, a theme for `loopSteps`.
  Loudness Alone(const std::string& path, int loopSteps) {
    Studio::EventInstance* instance = Start(path);
    if (!instance) return {};
    std::vector<float> mix;
    for (int step = 0; step < loopSteps; ++step) {
      const std::vector<float> piece = Run(1);
      mix.insert(mix.end(), piece.begin(), piece.end());
      Studio::PlaybackState state = Studio::PlaybackState::Playing;
      instance->getPlaybackState(&state);
      if (state == Studio::PlaybackState::Stopped) break;
    }
    instance->stop(Studio::StopMode::Immediate);
    instance->release();
    Run(1);
    return Measure(mix);
  }

  ScriptedInputSource clock;
  Studio::System* system = nullptr;
  std::vector<std::string> themes;   // the looping events
  std::vector<std::string> effects;  // the one-shot events
  std::vector<std::pair<std::string, Studio::EventDescription*>> descriptions;
};

TEST_F(MixBalanceTest, EveryEffectIsWithinSixDecibelsOfEveryTheme) {
  ASSERT_EQ(themes.size(), 3u);
  ASSERT_GE(effects.size(), 20u);
  std::vector<double> music;
  for (const std::string& theme : themes) {
    const Loudness levels = Alone(theme, 3000);  // 30 s: the shortest loop's whole pass
    music.push_back(Db(levels.Rms));
    EXPECT_GT(music.back(), -26.0) << theme << " is too quiet to carry the game";
    EXPECT_LT(levels.Peak, 0.5f) << theme << ": a peak over -6 dBFS leaves the effects no room";
  }
  for (std::size_t i = 1; i < music.size(); ++i)
    EXPECT_NEAR(music[i], music[0], 1.5) << themes[i] << " against " << themes[0];
  for (const std::string& effect : effects) {
    const double loud = Db(Alone(effect, 1000).LoudestWindow);
    for (std::size_t i = 0; i < themes.size(); ++i)
      EXPECT_NEAR(loud, music[i], 6.0) << effect << " against " << themes[i];
  }
}

TEST_F(MixBalanceTest, TheBusiestMomentsOfPlayStayUnderFullScale) {
  // What plays at once in play: landing on a breaking plank that holds a toy (the cat's trill
  // with it), the win fireworks as a toy is caught, and a hurt cry as the cat lands after a jump.
  const std::vector<std::vector<const char*>> moments = {
      {"event:/Land", "event:/LaserPlatform", "event:/Playful", "event:/ToyJingle2"},
      {"event:/Fireworks1", "event:/ToyJingle1", "event:/Playful"},
      {"event:/HELP2", "event:/Land", "event:/Boing"},
      {"event:/EmotionalDamage", "event:/Land", "event:/Boing", "event:/ButtonPress"},
  };
  for (const std::string& theme : themes) {
    SCOPED_TRACE(theme);
    Studio::EventInstance* music = Start(theme);
    ASSERT_NE(music, nullptr);
    // Every 1.3 s one of the moments all at once, over the whole of the longest loop.
    float peak = 0.0f;
    for (int at = 0; at < 30; ++at) {
      for (const char* effect : moments[static_cast<std::size_t>(at) % moments.size()])
        if (Studio::EventInstance* instance = Start(effect)) instance->release();
      peak = std::max(peak, Testing::Peak(Run(130)));
    }
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(peak, 0.2f);  // the mix was heard at all
    music->stop(Studio::StopMode::Immediate);
    music->release();
    Run(2);
  }
}

}  // namespace
}  // namespace Nimb
