/*
 * Builds JSON text in one growing string and can copy parsed values back out through the same
 * calls. Opening a container pushes an entry that counts its tokens; Separator reads that count to
 * choose a comma, a colon or nothing, so callers place no punctuation themselves. Keys and values
 * must therefore alternate inside an object, and each start needs its matching end. WriteJsonValue
 * walks a parsed tree by recursing through WriteMember and WriteElement.
 */
#include "engine/JsonWriter.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <rapidjson/document.h>
#include <rapidjson/internal/dtoa.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/RegularFile.h"

namespace Nimb {

JsonWriter::JsonWriter() { buffer.reserve(256); }

void JsonWriter::LineBreak() {
  buffer += '\n';
  buffer.append(static_cast<size_t>(Depth > 0 ? Depth : 0), '\t');
}

// Runs once before each token and after any line break, so commas lead the next line. In an object
// with members a and b, count 0 writes nothing before key a, 1 a colon before its value, and 2 a
// comma before key b.
void JsonWriter::Separator() {
  if (containers.empty()) return;
  Container& top = containers.back();
  if (top.isArray) {
    if (top.count > 0) buffer += ',';
  } else if (top.count % 2 == 1) {
    buffer += ':';  // a value after its key
  } else if (top.count > 0) {
    buffer += ',';  // a key after the previous member
  }
  ++top.count;
}

// The new container is a token of the enclosing one, so Separator has to run before the push.
// After WriteKey the colon and bracket land together on a new line.
void JsonWriter::Open(char bracket, bool isArray) {
  LineBreak();
  Separator();
  buffer += bracket;
  containers.push_back({0, isArray});
  ++Depth;
}

// Depth drops before the line break so that the closing bracket lines up with its opener.
void JsonWriter::Close(char bracket) {
  --Depth;
  LineBreak();
  buffer += bracket;
  if (!containers.empty()) containers.pop_back();
}

std::string JsonWriter::Quote(const std::string& text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  // Unsigned, so UTF-8 bytes from 0x80 up pass through unchanged instead of comparing below 32.
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case 8:
        out += "\\b";
        break;
      case 9:
        out += "\\t";
        break;
      case 10:
        out += "\\n";
        break;
      case 12:
        out += "\\f";
        break;
      case 13:
        out += "\\r";
        break;
      default:
        if (c < 32) {
          out += "\\u00";
          // Byte 31 splits into 1 and 15, giving the digits 1F.
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string JsonWriter::FormatFloat(float value, bool* wasFinite) {
  double wide = value;
  // Recorded before the substitution below, which would hide it.
  if (wasFinite) *wasFinite = std::isfinite(wide);
  if (std::isnan(wide))
    wide = 0.0;
  else if (std::isinf(wide))
    wide = wide > 0 ? FLT_MAX : -FLT_MAX;
  char text[32];
  char* end = rapidjson::internal::dtoa(wide, text);
  // dtoa returns the end of its digits and adds no terminator.
  return std::string(text, end);
}

void JsonWriter::Number(const std::string& key, float value) {
  bool finite = true;
  buffer += FormatFloat(value, &finite);
  if (!finite)
    std::fprintf(stderr, "JSON writer: \"%s\" is %s, which JSON cannot hold; wrote %s instead\n", key.c_str(),
                 std::isnan(value) ? "not a number" : "infinite", FormatFloat(value).c_str());
}

void JsonWriter::WriteInt(const std::string& key, std::int32_t value) {
  LineBreak();
  Separator();
  buffer += Quote(key);
  Separator();
  buffer += std::to_string(value);
}

void JsonWriter::WriteString(const std::string& key, const std::string& text) {
  LineBreak();
  Separator();
  buffer += Quote(key);
  Separator();
  buffer += Quote(text);
}

void JsonWriter::WriteKey(const std::string& key) {
  LineBreak();
  Separator();
  buffer += Quote(key);
}

void JsonWriter::StartObject() { Open('{', false); }
void JsonWriter::EndObject() { Close('}'); }
void JsonWriter::StartArray() { Open('[', true); }
void JsonWriter::EndArray() { Close(']'); }

// Pushes a container without raising Depth or breaking the line, so the pair stays inline as
// [1.0,2.0]. The enclosing object counts the whole pair as one value.
void JsonWriter::WriteVec2(const std::string& key, float x, float y) {
  Separator();
  buffer += Quote(key);
  Separator();
  buffer += '[';
  containers.push_back({0, true});
  Separator();
  Number(key, x);
  Separator();
  Number(key, y);
  containers.pop_back();
  buffer += ']';
}

void JsonWriter::WriteFloat(const std::string& key, float value) {
  LineBreak();
  Separator();
  buffer += Quote(key);
  Separator();
  Number(key, value);
}

void JsonWriter::WriteBool(const std::string& key, bool value) {
  LineBreak();
  Separator();
  buffer += Quote(key);
  Separator();
  buffer += value ? "true" : "false";
}

// With no line break, elements follow the opening bracket on its line.
void JsonWriter::WriteStringValue(const std::string& text) {
  Separator();
  buffer += Quote(text);
}

void JsonWriter::WriteFloatValue(float value) {
  Separator();
  Number("array element", value);
}

bool JsonWriter::WriteToFile(const std::string& path) {
  return WriteFileReplacing(path, buffer, &failureReason);
}

namespace {
bool IsPair(const rapidjson::Value& value) {
  return value.IsArray() && value.Size() == 2 && value[0].IsNumber() && value[1].IsNumber();
}

void WriteElement(I_Json_writer& writer, const rapidjson::Value& value);

// A null matches no branch: neither key nor value is written, so the object's count stays even.
void WriteMember(I_Json_writer& writer, const std::string& key, const rapidjson::Value& value) {
  if (value.IsObject()) {
    writer.WriteKey(key);
    WriteJsonValue(writer, value);
  } else if (IsPair(value)) {
    writer.WriteVec2(key, value[0].GetFloat(), value[1].GetFloat());
  } else if (value.IsArray()) {
    writer.WriteKey(key);
    WriteJsonValue(writer, value);
  } else if (value.IsString()) {
    writer.WriteString(key, std::string(value.GetString(), value.GetStringLength()));
  } else if (value.IsBool()) {
    // IsInt is tested next, before IsNumber, which also accepts integers: 3 stays 3 rather than
    // 3.0. Integers outside the 32-bit range fall to the float branch.
    writer.WriteBool(key, value.GetBool());
  } else if (value.IsInt()) {
    writer.WriteInt(key, value.GetInt());
  } else if (value.IsNumber()) {
    writer.WriteFloat(key, value.GetFloat());
  }
}

// A pair nested in an array goes out as an ordinary array, not through WriteVec2.
void WriteElement(I_Json_writer& writer, const rapidjson::Value& value) {
  if (value.IsObject() || value.IsArray())
    WriteJsonValue(writer, value);
  else if (value.IsString())
    writer.WriteStringValue(std::string(value.GetString(), value.GetStringLength()));
  else if (value.IsNumber())
    writer.WriteFloatValue(value.GetFloat());
}
}  // namespace

// A bare scalar passed here writes nothing.
void WriteJsonValue(I_Json_writer& writer, const rapidjson::Value& value) {
  if (value.IsObject()) {
    writer.StartObject();
    for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member)
      WriteMember(writer, std::string(member->name.GetString(), member->name.GetStringLength()),
                  member->value);
    writer.EndObject();
  } else if (value.IsArray()) {
    writer.StartArray();
    for (const rapidjson::Value& element : value.GetArray()) WriteElement(writer, element);
    writer.EndArray();
  }
}

// Uses RapidJSON's own writer, so nulls and booleans inside arrays are kept, unlike in
// WriteJsonValue.
std::string JsonText(const rapidjson::Value& value) {
  rapidjson::StringBuffer text;
  rapidjson::Writer<rapidjson::StringBuffer> writer(text);
  value.Accept(writer);
  return std::string(text.GetString(), text.GetSize());
}

}  // namespace Nimb
