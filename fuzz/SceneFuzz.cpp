// Scene and overlay files through the scene reader and the factory, as the game reads them; every
// scene the file fills must then survive a save and a read, and save to the same text again.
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
    Fuzzing::CheckSaveRoundTrip(name);
    manager->UnloadScene(name);
  }
  Fuzzing::ForgetNewPrototypes();
  return 0;
}
