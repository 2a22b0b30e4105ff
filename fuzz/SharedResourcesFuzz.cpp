// The shared-resources table: every sprite source it lists is looked up through a fresh resource
// manager (headless, so no picture is decoded; pictures have their own target).
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "FuzzSupport.h"
#include "rendering/ResourceManager.h"

using namespace Nimb;

namespace {
constexpr std::size_t MaxNamesTried = 16;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzzing::EnterWorkDir(false);
  Fuzzing::HeadlessEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::HeadlessEngine();
  Fuzzing::WriteInputFile("Data/Resources/SharedResources.json", data, size);
  // The names to ask for: the members of the first member, when the text gives them, and a few
  // the game asks for anyway.
  std::vector<std::string> names = {"WinEffect", "Cat", ""};
  rapidjson::Document document;
  document.Parse<rapidjson::kParseIterativeFlag>(reinterpret_cast<const char*>(data), size);
  if (!document.HasParseError() && document.IsObject() && document.MemberCount() > 0 &&
      document.MemberBegin()->value.IsObject())
    for (const auto& member : document.MemberBegin()->value.GetObject()) {
      if (names.size() >= MaxNamesTried) break;
      names.emplace_back(member.name.GetString(), member.name.GetStringLength());
    }
  ResourceManager resources;
  for (const std::string& name : names) {
    resources.GetSpriteSource(name);
    resources.GetSpriteSource(name);  // cached, empty or not
  }
  return 0;
}
