/*
 * Opens the studio system, reads the banks and hands over one result, either on a worker or at
 * once. Begin wraps Run and the preparation in one callable and leaves its outcome in a future
 * both ways, so Pending, Finished and Take need not know which was used. A system that is taken
 * belongs to the taker; one left untaken is released by the next Begin or the destructor. A
 * non-null System marks success.
 */
#include "audio/SoundStart.h"

#include <chrono>
#include <utility>

namespace Nimb {

namespace {

constexpr int EventPathBytes = 256;
constexpr int BusPathBytes = 512;

StartedStudio Failed(Studio::System* system, const char* format, Studio::Result result) {
  // Close the output first so that nothing of the audio layer speaks after the message.
  if (system) system->release();
  // A fresh result, so no catalogue pointers into the released system get out.
  StartedStudio failed;
  failed.FailureFormat = format;
  failed.FailureText = Studio::ErrorString(result);
  return failed;
}

}  // namespace

Studio::Result SoundCatalogue::AddBank(Studio::System& system, const std::string& path) {
  if (Banks.count(path)) return Studio::Ok;
  Studio::Bank* bank = nullptr;
  const Studio::Result result = system.loadBankFile(path.c_str(), Studio::LoadBankNormal, &bank);
  if (result != Studio::Ok) return result;
  Banks.emplace(path, bank);

  int count = 0;
  bank->getEventCount(&count);
  if (count > 0) {
    std::vector<Studio::EventDescription*> events(static_cast<std::size_t>(count));
    bank->getEventList(events.data(), count, &count);
    for (int i = 0; i < count; ++i) {
      char text[EventPathBytes] = {};
      events[static_cast<std::size_t>(i)]->getPath(text, EventPathBytes, nullptr);
      Events.emplace(text, events[static_cast<std::size_t>(i)]);  // a path already present keeps its first
    }
  }
  // Reset because the call's result is not checked: were count left untouched, the number of
  // events would pass for that of buses.
  count = 0;
  bank->getBusCount(&count);
  if (count > 0) {
    std::vector<Studio::Bus*> buses(static_cast<std::size_t>(count));
    bank->getBusList(buses.data(), count, &count);
    for (int i = 0; i < count; ++i) {
      char text[BusPathBytes] = {};
      buses[static_cast<std::size_t>(i)]->getPath(text, BusPathBytes, nullptr);
      Buses.emplace(text, buses[static_cast<std::size_t>(i)]);
    }
  }
  return Studio::Ok;
}

SoundStart::~SoundStart() {
  if (!Pending()) return;
  if (Studio::System* system = Take().System) system->release();
}

void SoundStart::Begin(int maxChannels, const Studio::OutputSettings& output,
                       std::vector<std::string> bankPaths, std::function<void(StartedStudio&)> prepare,
                       bool background) {
  // Assigning over result would lose the only pointer to an untaken system, so it is waited for
  // and released first.
  if (Pending())
    if (Studio::System* system = Take().System) system->release();
  auto work = [maxChannels, output, paths = std::move(bankPaths), prepare = std::move(prepare)] {
    StartedStudio started = Run(maxChannels, output, paths);
    if (started.System && prepare) prepare(started);
    return started;
  };
  if (background) {
    // The async policy is needed: a deferred task would start only inside get(), and Finished
    // would never report it ready.
    result = std::async(std::launch::async, std::move(work));
    return;
  }
  std::promise<StartedStudio> now;
  now.set_value(work());
  result = now.get_future();
}

bool SoundStart::Finished() const {
  return !Pending() || result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// get() also empties the future, so a second Take returns an empty result, with neither a System
// nor a FailureFormat.
StartedStudio SoundStart::Take() { return Pending() ? result.get() : StartedStudio{}; }

StartedStudio SoundStart::Run(int maxChannels, const Studio::OutputSettings& output,
                              const std::vector<std::string>& bankPaths) {
  Studio::System* system = nullptr;
  Studio::Result result = Studio::System::create(&system, Studio::ApiVersion);
  if (result != Studio::Ok) return Failed(nullptr, "Failed to create the FMOD Studio System: %s", result);
  Studio::OutputSettings settings = output;
  result = system->initialize(maxChannels, Studio::InitNormal, Studio::InitNormal, &settings);
  if (result != Studio::Ok) return Failed(system, "Failed to initialize the FMOD Studio System : %s", result);
  StartedStudio started;
  for (const std::string& path : bankPaths) {
    result = started.Catalogue.AddBank(*system, path);
    if (result != Studio::Ok) return Failed(system, "FMOD: Unable to load bank: %s", result);
  }
  // Set only once every bank is read: Begin runs the preparation on a non-null System.
  started.System = system;
  return started;
}

}  // namespace Nimb
