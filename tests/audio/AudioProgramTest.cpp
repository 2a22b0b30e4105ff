// The program itself, started as a child process on the test display: how it fails without its
// banks, and what it plays through OpenAL Soft's wave-file backend.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/AudioSound.h"
#include "platform/AudioStudio.h"
#include "support/EngineHarness.h"
#include "support/ProgramRun.h"
#include "support/X11Window.h"

namespace Nimb {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

TEST(AudioProgram, WithoutMasterBankItReportsAndExitsWithMinusOne) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program needs a display for its window";
  Testing::ScopedWorkDir dir;
  // Assets as in the repository, but for Master.bank.
  fs::remove("Assets");
  const fs::path repoAssets = fs::path(Testing::RepoRoot()) / "Assets";
  fs::create_directories("Assets/Audio/Audio");
  // The entries are linked one by one, not the folder as a whole, so that a single bank can be
  // left out while the repository stays untouched.
  for (const auto& entry : fs::directory_iterator(repoAssets))
    if (entry.path().filename() != "Audio")
      fs::create_symlink(entry.path(), "Assets" / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(repoAssets / "Audio/Audio"))
    if (entry.path().filename() != "Master.bank")
      fs::create_symlink(entry.path(), "Assets/Audio/Audio" / entry.path().filename());

  Testing::ProgramRun child(dir.Path());
  ASSERT_TRUE(child.Wait(30000)) << "the program did not stop";
  // An exit status keeps only the low eight bits on POSIX systems, so -1 arrives here as 255.
  EXPECT_EQ(child.ExitCode(), 255);
  const std::string& out = child.Out();
  const std::string& err = child.Err();
  const std::string last = "The file 'DebugSystems.log' failed to open\n";
  // The size is compared first because the subtraction is unsigned: output shorter than the
  // expected line would wrap to a huge offset and make compare throw.
  EXPECT_TRUE(out.size() >= last.size() && out.compare(out.size() - last.size(), last.size(), last) == 0)
      << out;
  EXPECT_NE(err.find(std::string("FMOD: Unable to load bank: ") +
                     Studio::ErrorString(Studio::ErrFileNotFound) + "\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("Assets/Audio/Audio/Master.bank: no such file"), std::string::npos) << err;
}

TEST(AudioProgram, PlaysItsMusicIntoOpenALsWaveBackend) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program needs a display for its window";
  Testing::ScopedWorkDir dir;
  const std::string wavePath = dir.Path() + "/heard.wav";
  // The configuration picks the wave writer and names its output file. The child finds it through
  // ALSOFT_CONF, and ALSOFT_DRIVERS makes the same choice of driver from the environment.
  dir.WriteFile("alsoft.conf", "[general]\ndrivers=wave\n[wave]\nfile=" + wavePath + "\n");
  Testing::ProgramRun child(dir.Path(),
                            {"ALSOFT_CONF=" + dir.Path() + "/alsoft.conf", "ALSOFT_DRIVERS=wave"});
  Testing::X11Display display;
  ASSERT_TRUE(display.IsOpen());
  const unsigned long window = display.WaitForWindow(child.Pid(), "Tovelune", 30000);
  ASSERT_NE(window, 0u) << "no window of the program was found\n" << child.Err();

  // Let it play about two seconds (the wave backend writes in real time), then close its window.
  const auto until = Clock::now() + std::chrono::seconds(30);
  // The file may not exist yet when it is first polled. With an error_code, file_size reports that
  // instead of throwing, and the lambda counts it as zero bytes.
  std::error_code ec;
  // The loop below waits for 2 * 44100 * 2 * 2 = 352,800 bytes: two seconds of 44,100 frames, two
  // channels, two bytes a sample.
  auto written = [&] {
    const auto size = fs::file_size(wavePath, ec);
    return ec ? 0 : size;
  };
  while (Clock::now() < until && child.Running() && written() < 2 * 44100 * 2 * 2) child.Wait(50);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  display.RequestClose(window);
  // The wave header's lengths are completed when the backend closes the file, so the child must
  // have quit before the file is read.
  ASSERT_TRUE(child.Wait(15000)) << "the program did not quit when its window was closed";
  EXPECT_EQ(child.ExitCode(), 0) << child.Err();

  Studio::PcmSound heard;
  std::string error;
  ASSERT_TRUE(Studio::ReadWavFile(wavePath, heard, error)) << error;
  // As many frames as the sample rate make one second, whatever rate the file was written at.
  ASSERT_GT(heard.Frames(), heard.SampleRate) << "less than a second was written";
  double sum = 0.0;
  float peak = 0.0f;
  for (const float sample : heard.Samples) {
    sum += static_cast<double>(sample) * sample;
    peak = std::max(peak, std::fabs(sample));
  }
  // The peak alone could come from a single click; the RMS below also asks for sound that lasts.
  EXPECT_GT(peak, 0.05f);
  EXPECT_GT(std::sqrt(sum / static_cast<double>(heard.Samples.size())), 0.005);
}

}  // namespace
}  // namespace Nimb
