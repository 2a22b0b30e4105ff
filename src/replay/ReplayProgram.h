#pragma once
// tovelune-replay: the game with its input recorded to a file, or played back from one.
//
//   tovelune-replay record FILE
//   tovelune-replay play FILE [--real-time] [--headless] [--shots N,M,...] [--shots-dir DIR]
//
// Both end by printing "Final scene: NAME" and "State hash: HASH" (GameStateHash) on standard
// output, so a replay can be checked against the run it was recorded from.

#include <cstdint>
#include <string>
#include <vector>

namespace Nimb {

struct ReplayOptions {
  enum class Mode { Record, Play } Mode = Mode::Play;
  std::string File;
  bool RealTime = false;
  bool Headless = false;
  std::vector<std::int64_t> Shots;  // steps to take a picture after, ascending
  std::string ShotsDir = ".";
};

class ReplayProgram {
 public:
  // Exit status of a bad command line or a recording that cannot be used.
  static constexpr int UsageStatus = 2;

  // Reads the command line (without the program name). On a fault: false with `error` saying
  // what is wrong.
  static bool ParseArguments(const std::vector<std::string>& arguments, ReplayOptions& options,
                             std::string& error);
  // The usage text for standard error.
  static std::string Usage();

  // Runs the whole program on a fresh engine: 0 when the run went through, UsageStatus when the
  // command line or the recording is unusable, 1 when the recording cannot be saved.
  static int Run(const ReplayOptions& options);

 private:
  static int Record(const ReplayOptions& options);
  static int Play(const ReplayOptions& options);
};

}  // namespace Nimb
