#include "gameplay/Platform.h"

#include "engine/JsonRead.h"
#include "objects/ComponentRegistry.h"
#include "engine/JsonWriter.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(Platform, "Platform")

void Platform::Read(const rapidjson::Value& value) {
  ReadIntMember(value, "CurrState", CurrState);
  ReadIntMember(value, "NextState", NextState);
}

void Platform::Write(JsonWriter& writer) {
  writer.WriteKey("Platform");
  writer.StartObject();
  writer.WriteInt("CurrState", CurrState);
  writer.WriteInt("NextState", NextState);
  writer.EndObject();
}

}  // namespace Nimb
