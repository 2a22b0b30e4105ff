// Archetype files: read into a prototype, an object built from it, and that object's scene saved
// and read back (the save leaves out what the archetype supplies, so the two must agree).
#include <string>

#include <rapidjson/document.h>

#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "scenes/GameObjectFactory.h"
#include "scenes/GameObjectManager.h"

using namespace Nimb;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzzing::EnterWorkDir(true);
  Fuzzing::HeadlessEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine& engine = Fuzzing::HeadlessEngine();
  auto* factory = engine.Get<GameObjectFactory>();
  auto* manager = engine.Get<GameObjectManager>();
  const std::string name = "Fuzzed";
  Fuzzing::WriteInputFile("Data/Archetypes/" + name + ".json", data, size);

  rapidjson::Document entity;
  entity.Parse(R"({"Archetype": "Fuzzed", "Name": "FuzzedObject", "Weight": 2})");
  factory->BuildEntity(entity, "FuzzScene");
  factory->BuildEntity(entity, "FuzzScene");  // the second one from the kept prototype
  Fuzzing::CheckSaveRoundTrip("FuzzScene");
  manager->UnloadScene("FuzzScene");
  Fuzzing::ForgetNewPrototypes();
  return 0;
}
