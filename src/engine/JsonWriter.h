#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

namespace Nimb {

// The writer interface every component's Write uses. One token per line, tab-indented.
class I_Json_writer {
 public:
  virtual ~I_Json_writer() = default;
  // Replaces the file with the text written so far, never leaving it half-written.
  // False (with the reason on standard error) when it could not be written; the old file stays.
  virtual bool WriteToFile(const std::string& path) = 0;
  virtual void WriteInt(const std::string& key, std::int32_t value) = 0;
  virtual void WriteString(const std::string& key, const std::string& text) = 0;
  // A key whose value follows through another call.
  virtual void WriteKey(const std::string& key) = 0;
  virtual void StartObject() = 0;
  virtual void EndObject() = 0;
  virtual void StartArray() = 0;
  virtual void EndArray() = 0;
  // key:[x,y] on the current line.
  virtual void WriteVec2(const std::string& key, float x, float y) = 0;
  virtual void WriteFloat(const std::string& key, float value) = 0;
  virtual void WriteBool(const std::string& key, bool value) = 0;
  // An array element on the current line.
  virtual void WriteStringValue(const std::string& text) = 0;
  virtual void WriteFloatValue(float value) = 0;
};

// Builds one JSON document in memory; made for one document and not reused.
class JsonWriter : public I_Json_writer {
 public:
  JsonWriter();

  bool WriteToFile(const std::string& path) override;
  void WriteInt(const std::string& key, std::int32_t value) override;
  void WriteString(const std::string& key, const std::string& text) override;
  void WriteKey(const std::string& key) override;
  void StartObject() override;
  void EndObject() override;
  void StartArray() override;
  void EndArray() override;
  void WriteVec2(const std::string& key, float x, float y) override;
  void WriteFloat(const std::string& key, float value) override;
  void WriteBool(const std::string& key, bool value) override;
  void WriteStringValue(const std::string& text) override;
  void WriteFloatValue(float value) override;

  // The document written so far.
  const std::string& Text() const { return buffer; }
  // Why the last WriteToFile failed (the message it printed on standard error); empty after a
  // successful write.
  const std::string& FailureReason() const { return failureReason; }

  // A float widened to double in RapidJSON's shortest form ("0.10000000149011612", "1.0").
  // Not-finite values have no JSON form: NaN becomes 0.0 and infinities the largest float.
  static std::string FormatFloat(float value, bool* wasFinite = nullptr);
  // A JSON string literal with quotes and escapes.
  static std::string Quote(const std::string& text);

  std::int32_t Depth = 0;  // containers opened by StartObject/StartArray and not yet closed

 private:
  struct Container {
    int count = 0;  // tokens written into it: keys and values for objects, values for arrays
    bool isArray = false;
  };

  void LineBreak();
  void Separator();
  void Open(char bracket, bool isArray);
  void Close(char bracket);
  void Number(const std::string& key, float value);

  std::string buffer;
  std::string failureReason;
  std::vector<Container> containers;
};

// Writes a parsed JSON value through the writer: an object member by member (a two-number array
// as WriteVec2, integers as WriteInt), an array element by element; nulls and booleans inside
// arrays have no writer operation and are left out.
void WriteJsonValue(I_Json_writer& writer, const rapidjson::Value& value);
// The value as compact JSON text.
std::string JsonText(const rapidjson::Value& value);

}  // namespace Nimb
