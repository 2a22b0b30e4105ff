#pragma once
// Checked reads of JSON members for component Read operations. Each returns false, leaves the
// target unchanged and reports through DataError when the member is present but malformed;
// an absent member returns false silently.

#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "engine/Math.h"
#include "platform/JsonFile.h"  // LoadJsonFile, for the readers of data files

namespace Nimb {

bool ReadFloatMember(const rapidjson::Value& object, const char* key, float& target);
bool ReadIntMember(const rapidjson::Value& object, const char* key, std::int32_t& target);
bool ReadBoolMember(const rapidjson::Value& object, const char* key, bool& target);
bool ReadStringMember(const rapidjson::Value& object, const char* key, std::string& target);
// An array whose first two elements are numbers; further elements are ignored.
bool ReadVec2Member(const rapidjson::Value& object, const char* key, Vec2& target);

}  // namespace Nimb
