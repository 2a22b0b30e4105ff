#pragma once
// The one loader of JSON files: scenes, archetypes, the shared-resources table and audio banks.

#include <string>

#include <rapidjson/document.h>

namespace Nimb {

// Reads and parses a whole JSON file (a regular file only; see RegularFile.h). The parse is
// iterative, so no nesting depth can exhaust the stack. On failure returns false and says why
// in `whyNot` ("cannot be opened", "not a regular file", "not valid JSON (Missing a comma ... at byte 42)").
bool LoadJsonFile(const std::string& path, rapidjson::Document& document, std::string& whyNot);
// The parsing half of LoadJsonFile, for text already read.
bool ParseJsonText(const std::string& text, rapidjson::Document& document, std::string& whyNot);

}  // namespace Nimb
