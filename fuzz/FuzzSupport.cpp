#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <vector>

#include "engine/Engine.h"
#include "objects/GameObject.h"
#include "objects/IComponent.h"
#include "platform/PlatformSettings.h"
#include "platform/ScriptedInputSource.h"
#include "scenes/Deserializer.h"
#include "scenes/GameObjectManager.h"

namespace Nimb::Fuzzing {

namespace fs = std::filesystem;

namespace {

std::string workDir;
ScriptedInputSource input;
std::size_t startPrototypes = 0;

void RemoveWorkDir() {
  std::error_code ignored;
  if (!workDir.empty()) fs::remove_all(workDir, ignored);
}

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "FUZZ FINDING: %s\n", what.c_str());
  std::abort();
}

// What must survive a save and a read: one line per object.
std::vector<std::string> Describe(const ObjectList& list) {
  std::vector<std::string> lines;
  for (const GameObject* object : list) {
    std::ostringstream line;
    line << std::setprecision(9) << '\'' << object->Name << "' archetype '" << object->ArchetypeName << "' "
         << object->HasArchetype << " weight " << object->LayerWeight << " parallax "
         << object->ParallaxStrength << " components";
    for (IComponent* component : object->Components)
      if (component) line << ' ' << component->GetType();
    lines.push_back(line.str());
  }
  return lines;
}

}  // namespace

void EnterWorkDir(bool copyData) {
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
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) Finding("cannot write " + path);
}

Engine& HeadlessEngine() {
  static Engine* engine = [] {
    GetPlatformSettings().Headless = true;
    SetInputSource(&input);
    Engine& made = Engine::Instance();
    made.Init();
    input.AdvanceMs(10);
    made.Update();
    if (auto* manager = made.Get<GameObjectManager>()) startPrototypes = manager->Archetypes.size();
    return &made;
  }();
  return *engine;
}

std::size_t StartPrototypeCount() {
  HeadlessEngine();
  return startPrototypes;
}

void ForgetNewPrototypes() {
  auto* manager = HeadlessEngine().Get<GameObjectManager>();
  while (manager->Archetypes.size() > startPrototypes) {
    delete manager->Archetypes.back();
    manager->Archetypes.pop_back();
  }
}

void CheckSaveRoundTrip(const std::string& sceneName) {
  Engine& engine = HeadlessEngine();
  auto* manager = engine.Get<GameObjectManager>();
  auto* reader = engine.Get<Deserializer>();
  // As the game saves: after a step, which has sorted the current scene.
  manager->SortCurrentScene();
  const std::vector<std::string> saved = Describe(manager->GetSceneObjects(sceneName));
  if (saved.empty()) return;
  const std::string first = "RoundTrip1.json", second = "RoundTrip2.json";
  if (!reader->WriteScene(first, sceneName)) Finding("scene '" + sceneName + "' could not be saved");
  manager->UnloadScene(sceneName);
  reader->PendingFiles.push_back(first);
  reader->Update(0.0f);
  manager->SortCurrentScene();
  const std::vector<std::string> readBack = Describe(manager->GetSceneObjects(sceneName));
  if (readBack != saved) {
    std::string text = "scene '" + sceneName + "' reads back other objects than were saved:\n";
    for (const auto& line : saved) text += "  saved " + line + "\n";
    for (const auto& line : readBack) text += "  read  " + line + "\n";
    Finding(text);
  }
  if (!reader->WriteScene(second, sceneName)) Finding("scene '" + sceneName + "' could not be saved again");
  manager->UnloadScene(sceneName);
  if (ReadText(first) != ReadText(second))
    Finding("scene '" + sceneName + "': save, read, save gives another text (compare " + first + " and " +
            second + ")");
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace Nimb::Fuzzing
