/*
 * Copies JSON members into typed variables, so that a component keeps its current value when the
 * data lacks a member or holds the wrong kind. Each reader looks the member up, checks it and
 * assigns only once the checks pass. A false result therefore covers both absent and malformed
 * members.
 */
#include "engine/JsonRead.h"

#include <cfloat>
#include <cmath>

#include "engine/DataReport.h"

namespace Nimb {

namespace {
// The object test comes first because RapidJSON's own lookup asserts on other kinds.
const rapidjson::Value* FindMember(const rapidjson::Value& object, const char* key) {
  if (!object.IsObject()) return nullptr;
  const auto it = object.FindMember(key);
  return it == object.MemberEnd() ? nullptr : &it->value;
}

// Converting a double beyond the float range to float is undefined.
bool FitsFloat(double value) { return std::fabs(value) <= FLT_MAX; }

void Complain(const char* key, const char* what) {
  DataError(std::string("\"") + key + "\" is not " + what + "; kept the previous value");
}
}  // namespace

bool ReadFloatMember(const rapidjson::Value& object, const char* key, float& target) {
  const rapidjson::Value* value = FindMember(object, key);
  if (!value) return false;
  // GetDouble is valid only on numbers, so the kind is tested first. 1e39 parses as a double but
  // exceeds the float range and is refused.
  if (!value->IsNumber() || !FitsFloat(value->GetDouble())) {
    Complain(key, "a number a float can hold");
    return false;
  }
  target = static_cast<float>(value->GetDouble());
  return true;
}

bool ReadIntMember(const rapidjson::Value& object, const char* key, std::int32_t& target) {
  const rapidjson::Value* value = FindMember(object, key);
  if (!value) return false;
  // Refuses 3.0, which is stored as a double, and 3000000000, which is too large.
  if (!value->IsInt()) {
    Complain(key, "a 32-bit integer");
    return false;
  }
  target = value->GetInt();
  return true;
}

bool ReadBoolMember(const rapidjson::Value& object, const char* key, bool& target) {
  const rapidjson::Value* value = FindMember(object, key);
  if (!value) return false;
  if (!value->IsBool()) {
    Complain(key, "true or false");
    return false;
  }
  target = value->GetBool();
  return true;
}

bool ReadStringMember(const rapidjson::Value& object, const char* key, std::string& target) {
  const rapidjson::Value* value = FindMember(object, key);
  if (!value) return false;
  if (!value->IsString()) {
    Complain(key, "a string");
    return false;
  }
  // The explicit length keeps text after an embedded zero byte.
  target.assign(value->GetString(), value->GetStringLength());
  return true;
}

bool ReadVec2Member(const rapidjson::Value& object, const char* key, Vec2& target) {
  const rapidjson::Value* value = FindMember(object, key);
  if (!value) return false;
  // The size test must precede the indexing. Both elements pass before target changes, so it is
  // never half updated.
  if (!value->IsArray() || value->Size() < 2 || !(*value)[0].IsNumber() || !(*value)[1].IsNumber() ||
      !FitsFloat((*value)[0].GetDouble()) || !FitsFloat((*value)[1].GetDouble())) {
    Complain(key, "an array of two numbers");
    return false;
  }
  target = Vec2(static_cast<float>((*value)[0].GetDouble()), static_cast<float>((*value)[1].GetDouble()));
  return true;
}

}  // namespace Nimb
