// Archetype files: read into a prototype, an object built from it, and that object's scene saved
// and read back (the save leaves out what the archetype supplies, so the two must agree).
#include <string>

#include <rapidjson/document.h>

#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "objects/GameObject.h"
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
  // Named as the file names its prototype, so that a well-formed input loads (a prototype is found
  // by the "Name" inside its file).
  std::string name = "Fuzzed";
  rapidjson::Document input;
  input.Parse<rapidjson::kParseIterativeFlag>(reinterpret_cast<const char*>(data), size);
  if (!input.HasParseError() && input.IsObject() && input.HasMember("GameObject") &&
      input["GameObject"].IsObject() && input["GameObject"].HasMember("Name") &&
      input["GameObject"]["Name"].IsString())
    name = input["GameObject"]["Name"].GetString();
  // A name that is no plain file name would read some other file.
  if (name.empty() || name.find_first_of("/\\.") != std::string::npos || name.size() > 64 ||
      name.find('\0') != std::string::npos)
    name = "Fuzzed";
  Fuzzing::WriteInputFile("Data/Archetypes/" + name + ".json", data, size);

  rapidjson::Document entity(rapidjson::kObjectType);
  entity.AddMember("Archetype", rapidjson::Value(name.c_str(), entity.GetAllocator()), entity.GetAllocator());
  entity.AddMember("Name", "FuzzedObject", entity.GetAllocator());
  entity.AddMember("Weight", 2, entity.GetAllocator());
  factory->BuildEntity(entity, "FuzzScene");
  factory->BuildEntity(entity, "FuzzScene");  // the second one from the kept prototype
  // A save names the archetype by the "Archetype" inside its file; one that names another archetype
  // (reported by the factory) is read back from that one, so only consistent files must round-trip.
  const GameObject* prototype = factory->LoadedArchetype(name);
  if (prototype && prototype->HasArchetype && prototype->ArchetypeName == name)
    Fuzzing::CheckSaveRoundTrip("FuzzScene");
  manager->UnloadScene("FuzzScene");
  Fuzzing::ForgetNewPrototypes();
  Fuzzing::RestoreShippedFile("Data/Archetypes/" + name + ".json");
  return 0;
}
