#include "engine/JsonWriter.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <rapidjson/internal/dtoa.h>

#include "platform/RegularFile.h"

namespace Nimb {

JsonWriter::JsonWriter() { buffer.reserve(256); }

void JsonWriter::LineBreak() {
  buffer += '\n';
  buffer.append(static_cast<size_t>(Depth > 0 ? Depth : 0), '\t');
}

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

void JsonWriter::Open(char bracket, bool isArray) {
  LineBreak();
  Separator();
  buffer += bracket;
  containers.push_back({0, isArray});
  ++Depth;
}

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
  if (wasFinite) *wasFinite = std::isfinite(wide);
  if (std::isnan(wide))
    wide = 0.0;
  else if (std::isinf(wide))
    wide = wide > 0 ? FLT_MAX : -FLT_MAX;
  char text[32];
  char* end = rapidjson::internal::dtoa(wide, text);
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

}  // namespace Nimb
