/*
 * Reads, writes and copies component members by walking one list of field entries. Last, CheckKind
 * and Indices stop the program when a table is built wrongly. Read, Write and Copy then take each
 * member's untyped address from Access and switch on the field's Kind to restore its type, so a
 * new kind needs a case in each of those switches. Read also returns one bit per entry, which
 * FieldsRead::Has looks up by name.
 */
#include "objects/FieldTable.h"

#include <rapidjson/document.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/DataReport.h"
#include "engine/JsonRead.h"
#include "engine/JsonWriter.h"

namespace Nimb {

namespace {

// A table that names a field it does not have, or misuses a hook, is a programming error that the
// first test building the component finds.
[[noreturn]] void Misbuilt(const std::string& member, const std::string& why) {
  std::fprintf(stderr, "field table \"%s\": %s\n", member.c_str(), why.c_str());
  std::abort();
}

// Any value but true reads as false; a value that is not a boolean at all is also reported.
bool ReadFlag(const rapidjson::Value& object, const char* key, bool& target) {
  const auto found = object.FindMember(key);
  if (found == object.MemberEnd()) return false;
  if (!found->value.IsBool()) DataError(std::string("\"") + key + "\" is not true or false; read as false");
  // A number, string or null also ends up here: the member becomes false and the field counts as
  // read.
  target = found->value.IsTrue();
  return true;
}

// A string or an array of strings, appended in order; elements that are not strings are skipped.
bool ReadStringList(const std::string& member, const rapidjson::Value& object, const char* key,
                    std::vector<std::string>& list) {
  const auto found = object.FindMember(key);
  if (found == object.MemberEnd()) return false;
  const rapidjson::Value& strings = found->value;
  const std::string where = "\"" + member + "\" \"" + key + "\"";
  if (strings.IsString()) {
    // The length is passed along so that a string with a null character inside is not cut short
    // there.
    list.emplace_back(strings.GetString(), strings.GetStringLength());
  } else if (strings.IsArray()) {
    for (rapidjson::SizeType i = 0; i < strings.Size(); ++i) {
      if (strings[i].IsString())
        list.emplace_back(strings[i].GetString(), strings[i].GetStringLength());
      else
        DataError(where + " element " + std::to_string(i) + " is not a string; skipped");
    }
  } else {
    DataError(where + " is neither a string nor an array of strings; ignored");
    return false;
  }
  // Also true for an empty array or one whose elements were all skipped: the key was present with
  // a usable shape.
  return true;
}

// Further elements are allowed, so [1, 2, 3] passes and is read as (1, 2). The FLT_MAX limits
// refuse numbers such as 1e39, which the casts to float in ReadPoints could not represent.
bool IsPoint(const rapidjson::Value& value) {
  return value.IsArray() && value.Size() >= 2 && value[0].IsNumber() && value[1].IsNumber() &&
         std::fabs(value[0].GetDouble()) <= FLT_MAX && std::fabs(value[1].GetDouble()) <= FLT_MAX;
}

// An array of [x, y] replaces the list; elements that are not two numbers are skipped.
bool ReadPoints(const rapidjson::Value& object, const char* key, std::vector<Vec2>& points) {
  const auto found = object.FindMember(key);
  if (found == object.MemberEnd()) return false;
  const rapidjson::Value& list = found->value;
  if (!list.IsArray()) {
    DataError(std::string("\"") + key + "\" is not an array of [x, y] points; kept the previous points");
    return false;
  }
  // Cleared only once the value is known to be an array, so a wrong type keeps the old points
  // while an empty array removes them.
  points.clear();
  for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
    if (IsPoint(list[i]))
      points.emplace_back(static_cast<float>(list[i][0].GetDouble()),
                          static_cast<float>(list[i][1].GetDouble()));
    else
      DataError(std::string("\"") + key + "\" element " + std::to_string(i) + " is not [x, y]; skipped");
  }
  return true;
}

// The casts are unchecked: `target` must point to a member of the type that field.Kind stands for.
// The key looked up is ReadKey, whereas WriteOne writes under Name. The result tells whether the
// field counts as read.
bool ReadOne(const std::string& member, const Field& field, void* target, const rapidjson::Value& value) {
  const char* key = field.ReadKey.c_str();
  switch (field.Kind) {
    case FieldKind::Float:
      return ReadFloatMember(value, key, *static_cast<float*>(target));
    case FieldKind::Int:
      return ReadIntMember(value, key, *static_cast<std::int32_t*>(target));
    case FieldKind::Index: {
      // Read into a signed temporary first, so that a negative number can be refused. Cast
      // directly, -1 would become 4294967295; this way the member keeps its previous value.
      std::int32_t index = 0;
      if (!ReadIntMember(value, key, index) || index < 0) return false;
      *static_cast<std::uint32_t*>(target) = static_cast<std::uint32_t>(index);
      return true;
    }
    case FieldKind::Bool:
      return ReadFlag(value, key, *static_cast<bool*>(target));
    case FieldKind::String:
      return ReadStringMember(value, key, *static_cast<std::string*>(target));
    case FieldKind::Vec2:
      return ReadVec2Member(value, key, *static_cast<Vec2*>(target));
    case FieldKind::StringList:
      return ReadStringList(member, value, key, *static_cast<std::vector<std::string>*>(target));
    case FieldKind::Vec2List:
      return ReadPoints(value, key, *static_cast<std::vector<Vec2>*>(target));
  }
  return false;
}

// The counterpart of ReadOne, with the same rule that `source` must match field.Kind.
void WriteOne(const Field& field, const void* source, JsonWriter& writer) {
  const std::string& key = field.Name;
  switch (field.Kind) {
    case FieldKind::Float:
      writer.WriteFloat(key, *static_cast<const float*>(source));
      return;
    case FieldKind::Int:
      writer.WriteInt(key, *static_cast<const std::int32_t*>(source));
      return;
    case FieldKind::Index:
      // Indices up to 2147483647 keep their value through the cast, which is also the range
      // ReadOne accepts.
      writer.WriteInt(key, static_cast<std::int32_t>(*static_cast<const std::uint32_t*>(source)));
      return;
    case FieldKind::Bool:
      writer.WriteBool(key, *static_cast<const bool*>(source));
      return;
    case FieldKind::String:
      writer.WriteString(key, *static_cast<const std::string*>(source));
      return;
    case FieldKind::Vec2: {
      const Vec2& v = *static_cast<const Vec2*>(source);
      writer.WriteVec2(key, v.x, v.y);
      return;
    }
    case FieldKind::StringList:
      writer.WriteKey(key);
      writer.StartArray();
      for (const std::string& text : *static_cast<const std::vector<std::string>*>(source))
        writer.WriteStringValue(text);
      writer.EndArray();
      return;
    case FieldKind::Vec2List:
      writer.WriteKey(key);
      writer.StartArray();
      // Each point becomes its own [x, y] array, the form IsPoint accepts when the list is read
      // back.
      for (const Vec2& point : *static_cast<const std::vector<Vec2>*>(source)) {
        writer.StartArray();
        writer.WriteFloatValue(point.x);
        writer.WriteFloatValue(point.y);
        writer.EndArray();
      }
      writer.EndArray();
      return;
  }
}

// Calls `use` with the field's value as saved: the member itself, or the SavedAs result.
template <class Use>
void WithSavedValue(const Field& field, IComponent& component, Use&& use) {
  const void* member = field.Access(component);
  // Without SavedAs the member's own address is passed on, so long strings and lists are not
  // copied just to be written.
  if (!field.SavedAs) return use(member);
  // The case below picks the temporary's type from Kind, and SavedAs fills it through an untyped
  // pointer; a result of another type would corrupt it, which is the mismatch CheckKind refuses.
  // The temporary is gone once `use` returns, so `use` must not keep the pointer.
  auto with = [&](auto temporary) {
    field.SavedAs(component, &temporary);
    use(static_cast<const void*>(&temporary));
  };
  switch (field.Kind) {
    case FieldKind::Float:
      return with(float{});
    case FieldKind::Int:
      return with(std::int32_t{});
    case FieldKind::Index:
      return with(std::uint32_t{});
    case FieldKind::Bool:
      return with(bool{});
    case FieldKind::String:
      return with(std::string{});
    case FieldKind::Vec2:
      return with(Vec2{});
    case FieldKind::StringList:
      return with(std::vector<std::string>{});
    case FieldKind::Vec2List:
      return with(std::vector<Vec2>{});
  }
}

// Both addresses must hold a V. Using V's own assignment gives the target its own copy of a string
// or vector, where copying bytes would leave two owners of one buffer.
template <class V>
void Assign(void* to, void* from) {
  *static_cast<V*>(to) = *static_cast<V*>(from);
}

}  // namespace

bool FieldsRead::Has(const std::string& name) const {
  const std::size_t index = table->IndexOf(name);
  // An unknown name has the index size() and is answered before the shift. With `found` at binary
  // 101, entries 0 and 2 were read and entry 1 was not.
  return index < table->Entries().size() && (found >> index & 1u) != 0;
}

// The pointer leads into the table's own storage, so it holds only while the table lives and gains
// no more entries.
const Field* FieldTable::Find(const std::string& name) const {
  const std::size_t index = IndexOf(name);
  return index < fields.size() ? &fields[index] : nullptr;
}

// Returns fields.size() for an unknown name, which callers must test before indexing. Of two
// entries with the same name, the first is found.
std::size_t FieldTable::IndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].Name == name) return i;
  return fields.size();
}

// Row settings apply to the entry added last, so their place in the chain of calls matters. The
// count is checked here because FieldsRead has only one bit per entry.
Field& FieldTable::Last() {
  if (fields.empty()) Misbuilt(member, "a row setting comes before the first Add");
  if (fields.size() > MaxFields) Misbuilt(member, "more fields than FieldsRead can tell apart");
  return fields.back();
}

void FieldTable::CheckKind(const Field& field, FieldKind kind) const {
  if (field.Kind != kind)
    Misbuilt(member, "SavedAs of \"" + field.Name + "\" returns another type than the field's");
}

// Gives positions rather than pointers, which would dangle if the vector grew. A field has to be
// in the table before its name is used here, or the program stops.
std::vector<std::size_t> FieldTable::Indices(std::initializer_list<const char*> names) const {
  std::vector<std::size_t> indices;
  for (const char* name : names) {
    const std::size_t index = IndexOf(name);
    if (index == fields.size()) Misbuilt(member, std::string("no field named \"") + name + "\"");
    indices.push_back(index);
  }
  return indices;
}

// An empty `order` means the order of the entries. Otherwise it is the whole selection, and a
// field it does not list is left out: for A, B, C and {2, 0} the result is C, A. Either way,
// reading takes only fields with a ReadKey, and other uses only those with a Label.
std::vector<const Field*> FieldTable::Ordered(const std::vector<std::size_t>& order, bool reading) const {
  auto wanted = [reading](const Field& f) { return reading ? !f.ReadKey.empty() : !f.Label.empty(); };
  std::vector<const Field*> result;
  if (order.empty()) {
    for (const Field& field : fields)
      if (wanted(field)) result.push_back(&field);
  } else {
    for (std::size_t index : order)
      if (wanted(fields[index])) result.push_back(&fields[index]);
  }
  return result;
}

FieldsRead FieldTable::Read(IComponent& component, const rapidjson::Value& value) const {
  std::uint64_t found = 0;
  // Anything but an object leaves the component untouched, and the result has no field marked as
  // read.
  if (!value.IsObject()) return FieldsRead(*this, found);
  for (const Field* field : InReadOrder()) {
    // The read order may differ from the order of the entries, so the bit number comes from the
    // field's place in the vector, not from the loop.
    const auto index = static_cast<std::size_t>(field - fields.data());
    // ReadOne stands first in the condition, so a field beyond MaxFields would still be read and
    // only its bit left out.
    if (ReadOne(member, *field, field->Access(component), value) && index < MaxFields)
      found |= std::uint64_t{1} << index;
  }
  return FieldsRead(*this, found);
}

void FieldTable::Write(IComponent& component, JsonWriter& writer) const {
  if (!saved) return;
  writer.WriteKey(member);
  writer.StartObject();
  // Keys come out in the order of the entries, whatever the read order is.
  for (const Field& field : fields) {
    // A skipped field leaves no key at all, rather than a zero or empty value.
    if (!field.Written || (field.WrittenIf && !field.WrittenIf(component))) continue;
    WithSavedValue(field, component, [&](const void* value) { WriteOne(field, value, writer); });
  }
  writer.EndObject();
}

// Copies the live members and takes no notice of Written, WrittenIf or SavedAs, which concern
// saving alone. Both components must be of the class the table was built for. Members without an
// entry are left to the class's Clone, as ToyTally does with Hud.
void FieldTable::Copy(IComponent& from, IComponent& to) const {
  for (const Field& field : fields) {
    // The target keeps the value it had before the call; for a clone, that is the one its
    // constructor gave it.
    if (!field.Cloned) continue;
    void* target = field.Access(to);
    void* source = field.Access(from);
    switch (field.Kind) {
      case FieldKind::Float:
        Assign<float>(target, source);
        break;
      case FieldKind::Int:
        Assign<std::int32_t>(target, source);
        break;
      case FieldKind::Index:
        Assign<std::uint32_t>(target, source);
        break;
      case FieldKind::Bool:
        Assign<bool>(target, source);
        break;
      case FieldKind::String:
        Assign<std::string>(target, source);
        break;
      case FieldKind::Vec2:
        Assign<Vec2>(target, source);
        break;
      case FieldKind::StringList:
        Assign<std::vector<std::string>>(target, source);
        break;
      case FieldKind::Vec2List:
        Assign<std::vector<Vec2>>(target, source);
        break;
    }
  }
}

}  // namespace Nimb
