/*
 * Parses JSON text into a rapidjson document, turning the parser's error code and byte offset into
 * a readable reason.
 */
#include "platform/JsonFile.h"

#include <rapidjson/error/en.h>

#include "platform/RegularFile.h"

namespace Nimb {

bool LoadJsonFile(const std::string& path, rapidjson::Document& document, std::string& whyNot) {
  std::string bytes;
  // A failed read skips the parse, so the reader's reason stands. Parsing copies strings into the
  // document, which therefore outlives `bytes`.
  return ReadRegularFile(path, bytes, whyNot) && ParseJsonText(bytes, document, whyNot);
}

bool ParseJsonText(const std::string& text, rapidjson::Document& document, std::string& whyNot) {
  document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
  if (document.HasParseError()) {
    whyNot = std::string("not valid JSON (") + rapidjson::GetParseError_En(document.GetParseError()) +
             " at byte " + std::to_string(document.GetErrorOffset()) + ")";
    return false;
  }
  return true;
}

}  // namespace Nimb
