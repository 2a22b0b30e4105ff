#pragma once

#include <functional>
#include <future>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Fnv1aHash.h"
#include "platform/AudioStudio.h"

namespace Nimb {

// The events and buses of the banks read so far, by path.
struct SoundCatalogue {
  std::unordered_map<std::string, Studio::Bank*, Fnv1aHash> Banks;               // by bank file path
  std::unordered_map<std::string, Studio::EventDescription*, Fnv1aHash> Events;  // by "event:/..." path
  std::unordered_map<std::string, Studio::Bus*, Fnv1aHash> Buses;                // by "bus:/..." path

  // Reads a bank once into `system` and lists its events and buses (a path known already keeps
  // its first entry). Ok, or why it could not be read.
  Studio::Result AddBank(Studio::System& system, const std::string& path);
};

// What the start of the studio system gave: the system with its banks read, or why it failed
// (a message in FatalAudioFailure's form, with nothing of the system left).
struct StartedStudio {
  Studio::System* System = nullptr;
  SoundCatalogue Catalogue;
  std::vector<Studio::EventInstance*> Playing;  // instances the preparation started, in order
  std::string FailureFormat;                    // empty when it started
  std::string FailureText;
};

// The slow part of the sound system's start: opening the output (probing the machine's sound
// back-ends, making the mixer) and reading the banks. In the background it runs on a worker, beside
// the window's and the renderer's set-up, and the caller takes the result when sound is first
// needed; nothing of the studio system is touched by anyone else meanwhile.
class SoundStart {
 public:
  SoundStart() = default;
  // Waits for a start still running and releases what it made, if nobody took it.
  ~SoundStart();
  SoundStart(const SoundStart&) = delete;
  SoundStart& operator=(const SoundStart&) = delete;

  // Starts a studio system with `maxChannels` channels mixing into `output`, reads `bankPaths` in
  // order and, when that worked, calls `prepare` with the result (on the same thread; it may use
  // only the result and what it was given): on a worker when `background`, otherwise before
  // returning.
  void Begin(int maxChannels, const Studio::OutputSettings& output, std::vector<std::string> bankPaths,
             std::function<void(StartedStudio&)> prepare, bool background);
  // Whether a start was begun and its result not yet taken.
  bool Pending() const { return result.valid(); }
  // Whether Take would return without waiting (also when nothing is pending).
  bool Finished() const;
  // The result, waiting for the worker if it still runs; an empty result when nothing is pending.
  StartedStudio Take();

  // The start itself, on the calling thread.
  static StartedStudio Run(int maxChannels, const Studio::OutputSettings& output,
                           const std::vector<std::string>& bankPaths);

 private:
  std::future<StartedStudio> result;
};

}  // namespace Nimb
