// Scene and overlay files through the scene reader and the factory, as the game reads them; every
// scene the file fills must then have a save path that is a plain file inside Data/ (or none),
// come back from undo's snapshot as the same text, survive a save and a read, and save to the
// same text again.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "scenes/Deserializer.h"
#include "scenes/GameObjectManager.h"

using namespace Nimb;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzzing::EnterWorkDir(true);
  Fuzzing::HeadlessEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine& engine = Fuzzing::HeadlessEngine();
  auto* manager = engine.Get<GameObjectManager>();
  auto* reader = engine.Get<Deserializer>();
  std::map<std::string, std::size_t> before;
  for (const auto& [name, list] : manager->Scenes) before[name] = list.size();

  Fuzzing::WriteInputFile("Data/Fuzz.json", data, size);
  reader->PendingFiles.push_back("Data/Fuzz.json");
  reader->Update(0.0f);

  std::set<std::string> filled;
  for (const auto& [name, list] : manager->Scenes) {
    const auto old = before.find(name);
    if (list.size() != (old == before.end() ? 0 : old->second)) filled.insert(name);
  }
  for (const std::string& name : filled) {
    const std::string path = GameObjectManager::SavePath(name);
    const std::string folder = "./Data/";
    const std::string file = path.rfind(folder, 0) == 0 ? path.substr(folder.size()) : path;
    if (!path.empty() && (file == path || file.find('/') != std::string::npos ||
                          file.find("..") != std::string::npos || file.front() == '.')) {
      std::fprintf(stderr, "scene '%s' would be saved to '%s', outside Data/\n", name.c_str(), path.c_str());
      std::abort();
    }
    const std::string snapshot = manager->SnapshotScene(name);
    if (!manager->RestoreScene(name, snapshot) || manager->SnapshotScene(name) != snapshot) {
      std::fprintf(stderr, "scene '%s' does not come back from its snapshot as the same text\n",
                   name.c_str());
      std::abort();
    }
    Fuzzing::CheckSaveRoundTrip(name);
    manager->UnloadScene(name);
  }
  Fuzzing::ForgetNewPrototypes();
  return 0;
}
