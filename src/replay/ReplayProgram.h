#pragma once
// tovelune-replay: the game with its input recorded to a file, or played back from one.
//
//   tovelune-replay record FILE
//   tovelune-replay play FILE [FILE...] [--real-time] [--headless] [--shots N,M,...] [--shots-dir DIR]
//                             [--no-check] [--diff]
//
// Both end by printing "Final scene: NAME" and "State hash: HASH" (GameStateHash) on standard
// output, so a replay can be checked against the run it was recorded from. A replay also checks
// the recording's checkpoints as it goes and stops at the first one it does not meet. Several
// files are played one after the other in the same process, each on a fresh engine as a new
// program would start (a long session's memory can be watched that way); each prints its two
// lines, and standard error says the process's resident set after each one.

#include <cstdint>
#include <string>
#include <vector>

namespace Nimb {

struct ReplayOptions {
  enum class Mode { Record, Play } Mode = Mode::Play;
  std::string File;                // the first file
  std::vector<std::string> Files;  // play: every file, in the order given
  bool RealTime = false;
  bool Headless = false;
  std::vector<std::int64_t> Shots;  // steps to take a picture after, ascending
  std::string ShotsDir = ".";
  bool Check = true;  // compare the checkpoints (--no-check: play on regardless)
  bool Diff = false;  // at a failed checkpoint, name the objects and fields that differ
};

class ReplayProgram {
 public:
  // Exit status of a bad command line or a recording that cannot be used.
  static constexpr int UsageStatus = 2;
  // Exit status of a replay stopped at a checkpoint it did not meet.
  static constexpr int DesyncStatus = 3;
  // Exit status of a replay stopped by SIGTERM, SIGINT or SIGHUP.
  static constexpr int StoppedStatus = 4;

  // Reads the command line (without the program name). On a fault: false with `error` saying
  // what is wrong.
  static bool ParseArguments(const std::vector<std::string>& arguments, ReplayOptions& options,
                             std::string& error);
  // The usage text for standard error.
  static std::string Usage();

  // Runs the whole program on a fresh engine: 0 when the run went through (or its window was
  // closed), UsageStatus when the command line or the recording is unusable, 1 when the recording
  // cannot be saved, DesyncStatus or StoppedStatus when a replay stopped early for those reasons.
  static int Run(const ReplayOptions& options);

 private:
  static int Record(const ReplayOptions& options);
  static int Play(const ReplayOptions& options);
  // One recording on the engine as it stands; `closed` tells whether the window was closed.
  static int PlayOne(const ReplayOptions& options, const std::string& file, bool& closed);
};

}  // namespace Nimb
