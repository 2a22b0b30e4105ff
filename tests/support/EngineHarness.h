#pragma once
// Builds a fresh engine with scripted input in virtual time, runs steps and draws, and puts the
// process back as it found it. Headless by default: no window, no GPU, no editor host.

#include <string>

#include "engine/Engine.h"
#include "platform/ScriptedInputSource.h"

namespace Nimb::Testing {

class EngineHarness {
 public:
  explicit EngineHarness(bool headless = true);
  ~EngineHarness();
  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  Engine& GetEngine() { return Engine::Instance(); }
  template <class T>
  T* Get() {
    return Engine::Instance().Get<T>();
  }

  // Engine::Init on every system.
  void Init();
  // n fixed steps, each 10 ms of virtual time later than the one before.
  void Step(int n = 1);
  // One render pass.
  void Draw();
  // n steps, each followed by a draw, as the main loop does when it keeps up.
  void StepAndDraw(int n = 1);

  ScriptedInputSource Input;
};

// A private working folder for one test: made under /tmp, entered on construction, left and
// removed on destruction. Assets/ and src/ link to the repository's, so the shader programs and
// audio banks are found; Data/ is the test's own (empty until the test writes files into it).
class ScopedWorkDir {
 public:
  ScopedWorkDir();
  ~ScopedWorkDir();
  ScopedWorkDir(const ScopedWorkDir&) = delete;
  ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

  // Writes a file below the folder, creating its parent folders.
  void WriteFile(const std::string& relativePath, const std::string& text) const;
  // Copies a file or folder of the repository (such as "Data/Archetypes") into the folder.
  void CopyFromRepo(const std::string& relativePath) const;
  const std::string& Path() const { return path; }

 private:
  std::string path;
  std::string previous;
};

// Writes Data/Archetypes/Player.json: a small test cat (3 health points, MoveSpeed 6, JumpForce
// 18, GravityForce 3.6, the "Cat" picture) for scripted runs on levels of a test's own.
void WriteSmallCatArchetype(const ScopedWorkDir& dir);

// While alive, no file this process writes may grow past `bytes` (writes beyond fail with EFBIG
// instead of raising SIGXFSZ): a way to make a save fail part-way, for root as for anyone else.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(unsigned long bytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
  bool Active() const { return active; }

 private:
  unsigned long savedCurrent = 0;
  void (*savedHandler)(int) = nullptr;
  bool active = false;
};

// The repository root (where Data/, Assets/ and src/ live).
std::string RepoRoot();
// The text of a file, or "" when it cannot be read.
std::string ReadFileText(const std::string& path);

}  // namespace Nimb::Testing
