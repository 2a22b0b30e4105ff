/*
 * Gives the fuzz targets a throwaway working folder, one engine shared by all inputs of a process,
 * and checks that abort on a finding. A target calls EnterWorkDir first, since the other functions
 * use paths relative to that folder. HeadlessEngine notes how many prototypes exist after
 * start-up, and ForgetNewPrototypes cuts the list back to that number between inputs.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "objects/GameObject.h"
#include "platform/PlatformSettings.h"
#include "platform/ScriptedInputSource.h"
#include "scenes/GameObjectFactory.h"
#include "scenes/GameObjectManager.h"
#include "support/SaveRoundTrip.h"

namespace Nimb::Fuzzing {

namespace fs = std::filesystem;

namespace {

std::string workDir;
ScriptedInputSource input;
std::size_t startPrototypes = 0;

// Removes the links to the repository's folders, not what they point to. It runs on a normal exit
// only: abort skips atexit handlers, so after a finding the folder and its files remain for
// inspection.
void RemoveWorkDir() {
  std::error_code ignored;
  if (!workDir.empty()) fs::remove_all(workDir, ignored);
}

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "FUZZ FINDING: %s\n", what.c_str());
  std::abort();
}

}  // namespace

void EnterWorkDir(bool copyData) {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/tovelune-fuzz-XXXXXX";
  if (!mkdtemp(pattern)) Finding("cannot make a working folder");
  workDir = pattern;
  std::atexit(&RemoveWorkDir);
  const fs::path repo = TOVELUNE_SOURCE_DIR;
  fs::create_symlink(repo / "Assets", fs::path(workDir) / "Assets");
  fs::create_symlink(repo / "src", fs::path(workDir) / "src");
  if (copyData)
    fs::copy(repo / "Data", fs::path(workDir) / "Data", fs::copy_options::recursive);
  else
    fs::create_directories(fs::path(workDir) / "Data");
  if (chdir(workDir.c_str()) != 0) Finding("cannot enter the working folder");
}

void WriteInputFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  // A bare file name has an empty parent path, and there is no folder to create.
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) Finding("cannot write " + path);
}

// The same relative path is looked up in the repository and in the working folder. Errors are
// ignored.
void RestoreShippedFile(const std::string& path) {
  const fs::path shipped = fs::path(TOVELUNE_SOURCE_DIR) / path;
  std::error_code ignored;
  if (fs::is_regular_file(shipped, ignored))
    fs::copy_file(shipped, path, fs::copy_options::overwrite_existing, ignored);
  else
    fs::remove(path, ignored);
}

Engine& HeadlessEngine() {
  static Engine* engine = [] {
    // Headless mode and the input source are set before Init, and the prototypes are counted only
    // after the first Update.
    GetPlatformSettings().Headless = true;
    SetInputSource(&input);
    Engine& made = Engine::Instance();
    made.Init();
    input.AdvanceMs(10);
    made.Update();
    if (auto* factory = made.Get<GameObjectFactory>()) startPrototypes = factory->Archetypes.size();
    return &made;
  }();
  return *engine;
}

std::size_t StartPrototypeCount() {
  // Makes sure the engine has started, as the count is zero until then.
  HeadlessEngine();
  return startPrototypes;
}

void ForgetNewPrototypes() {
  auto* factory = HeadlessEngine().Get<GameObjectFactory>();
  factory->ForgetFailedArchetypes();
  // Relies on new prototypes being appended: with 12 at the start and 15 now, the last three are
  // deleted.
  while (factory->Archetypes.size() > startPrototypes) {
    delete factory->Archetypes.back();
    factory->Archetypes.pop_back();
  }
}

void CheckSaveRoundTrip(const std::string& sceneName) {
  Engine& engine = HeadlessEngine();
  const Testing::SaveRoundTrip trip =
      Testing::SaveAndReadBack(engine, sceneName, "RoundTrip1.json", "RoundTrip2.json");
  engine.Get<GameObjectManager>()->UnloadScene(sceneName);
  // A scene without objects has nothing to compare, so it ends here, before a failed save would
  // count as a finding.
  if (trip.Before.empty()) return;
  if (!trip.Saved) Finding("scene '" + sceneName + "' could not be saved");
  // Compared before the texts, because the object lists show more clearly what was lost.
  if (trip.After != trip.Before) {
    std::string text = "scene '" + sceneName + "' reads back other objects than were saved:\n";
    for (const auto& line : trip.Before) text += "  saved " + line + "\n";
    for (const auto& line : trip.After) text += "  read  " + line + "\n";
    Finding(text);
  }
  if (trip.SecondText != trip.FirstText)
    Finding("scene '" + sceneName +
            "': save, read, save gives another text (RoundTrip1.json, RoundTrip2.json)");
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace Nimb::Fuzzing
