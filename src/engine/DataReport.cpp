/*
 * Keeps one process-wide stack of descriptions, pushed and popped by DataContext scopes, and joins
 * it into the prefix of each DataError message.
 */
#include "engine/DataReport.h"

#include <cstdio>
#include <vector>

#include "engine/ProcessReset.h"

namespace Nimb {

namespace {
std::vector<std::string>& Levels() {
  // Built on first use, so a context made during another file's static initialization finds it
  // ready.
  static std::vector<std::string> levels;
  return levels;
}
int errorCount = 0;
void ResetErrorCount() { errorCount = 0; }
// The comma expression registers the hook during static initialization; the bool only gives that
// call a place to run.
const bool resetHookAdded = (AddProcessResetHook(&ResetErrorCount), true);
}  // namespace

int DataErrorCount() { return errorCount; }

DataContext::DataContext(std::string description) { Levels().push_back(std::move(description)); }

DataContext::~DataContext() { Levels().pop_back(); }

std::string DataContextText() {
  std::string text;
  // Outermost first: "scene A" and then "entity 3" give "scene A: entity 3".
  for (const auto& level : Levels()) {
    if (!text.empty()) text += ": ";
    text += level;
  }
  return text;
}

void DataError(std::string_view message) {
  ++errorCount;
  const std::string context = DataContextText();
  // A string_view need not end in a null character, so the length is passed to the format.
  if (context.empty())
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  else
    std::fprintf(stderr, "%s: %.*s\n", context.c_str(), static_cast<int>(message.size()), message.data());
}

}  // namespace Nimb
