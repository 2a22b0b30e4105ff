/*
 * Runs the engine singleton for tests on a clock that moves only when a step advances the scripted
 * input, and isolates each test's effects on the process. Construction chooses the settings and
 * input source, Init then starts the systems, and steps and draws follow. The scoped types alter
 * process-wide state, namely the working directory, a resource limit and a signal handler, and
 * their destructors put it back.
 */
#include "support/EngineHarness.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/PlatformSettings.h"
#include "rendering/Graphics.h"

namespace Nimb::Testing {

namespace fs = std::filesystem;

EngineHarness::EngineHarness(bool headless) {
  GetPlatformSettings().Headless = headless;
  SetInputSource(&Input);
  Engine::Reset();
}

EngineHarness::~EngineHarness() {
  // Shutdown comes first, while the input source is still installed; Input itself is destroyed
  // only after this body ends.
  Engine::Instance().Shutdown();
  SetInputSource(nullptr);
  GetPlatformSettings().Headless = false;
  GetPlatformSettings().RecoveryFolder.clear();
  GetPlatformSettings().SoundStartsInBackground = false;
}

void EngineHarness::Init() {
  Engine::Instance().Init();
  // Tests look at what was presented; the window's buffer is undefined once swapped.
  if (Graphics* graphics = Engine::Instance().Get<Graphics>()) graphics->KeepPresentedFrames(true);
}

void EngineHarness::Step(int n) {
  for (int i = 0; i < n; ++i) {
    // The clock moves before the update, so Step(3) runs updates at 10, 20 and 30 ms past the
    // starting time.
    Input.AdvanceMs(10);
    Engine::Instance().Update();
  }
}

void EngineHarness::Draw() { Engine::Instance().Draw(); }

void EngineHarness::StepAndDraw(int n) {
  for (int i = 0; i < n; ++i) {
    Step();
    Draw();
  }
}

ScopedFileSizeLimit::ScopedFileSizeLimit(unsigned long bytes) {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
  savedCurrent = limit.rlim_cur;
  // The default action of SIGXFSZ ends the process, so it is ignored before the limit drops.
  savedHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered; the hard limit stays, which lets an unprivileged process raise
  // the soft one again.
  limit.rlim_cur = bytes;
  active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0) {
    limit.rlim_cur = savedCurrent;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  std::signal(SIGXFSZ, savedHandler);
}

std::string RepoRoot() { return TOVELUNE_SOURCE_DIR; }

std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // An empty file also gives "", so callers cannot tell it from an unreadable one.
  if (!in) return "";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

ScopedWorkDir::ScopedWorkDir() {
  // mkdtemp overwrites the X's in place, so this must be a writable array.
  char pattern[] = "/tmp/tovelune-test-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
  path = pattern;
  previous = fs::current_path().string();
  fs::create_directories(path + "/Data");
  fs::create_symlink(RepoRoot() + "/Assets", path + "/Assets");
  fs::create_symlink(RepoRoot() + "/src", path + "/src");
  fs::current_path(path);
}

ScopedWorkDir::~ScopedWorkDir() {
  std::error_code ignored;
  // Leaves the folder before deleting it; the error_code overloads keep filesystem errors from
  // throwing out of a destructor.
  fs::current_path(previous, ignored);
  // Removes the Assets and src links themselves without following them into the repository.
  fs::remove_all(path, ignored);
}

void ScopedWorkDir::WriteFile(const std::string& relativePath, const std::string& text) const {
  const fs::path target = fs::path(path) / relativePath;
  fs::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary);
  out << text;
}

void ScopedWorkDir::CopyFromRepo(const std::string& relativePath) const {
  const fs::path target = fs::path(path) / relativePath;
  fs::create_directories(target.parent_path());
  // Copying onto an existing folder merges into it: "Data" fills the Data/ made at construction,
  // replacing files of the same name and keeping others.
  fs::copy(fs::path(RepoRoot()) / relativePath, target,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void WriteSmallCatArchetype(const ScopedWorkDir& dir) {
  dir.WriteFile("Data/Archetypes/Player.json", R"({"GameObject": {"Archetype": "Player", "Name": "Player",
    "Transform": {"Scale": [100, 100]}, "Physics": {},
    "RectCollider": {"Dimensions": [25, 40], "IsTrigger": false},
    "Health": {"MaxHealth": 3, "CurrentHealth": 3}, "Sprite": {"SpriteSource": "Cat"}, "Animation": {},
    "SoundEffect": {"Jump": "event:/Jump", "Land": "event:/Land", "Death": "event:/Ouch"},
    "PlayerController": {"MoveSpeed": 6, "JumpForce": 18, "GravityForce": 3.6, "MaxVelocity": 40}}})");
}

}  // namespace Nimb::Testing
