#include "engine/DebugSystem.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/ProcessReset.h"
#include "platform/RegularFile.h"

namespace Nimb {

namespace {

std::FILE* debugLog = nullptr;  // never opened: the game keeps no log file

// Reads one record: the number as "%i" reads it, then exactly that many bytes of text.
// Returns false when no further record can be read.
bool ReadRecord(std::FILE* file, int index, std::string& message) {
  int length = 0;
  if (std::fscanf(file, "%i", &length) != 1) {
    std::fprintf(stderr, "%s: record %d is missing; the table keeps %d messages\n", ErrorMessagesPath,
                 index + 1, index);
    return false;
  }
  if (length < 0) {
    std::fprintf(stderr, "%s: record %d has a negative length (%d); stored as empty\n", ErrorMessagesPath,
                 index + 1, length);
    message.clear();
    return true;
  }
  char buffer[ErrorMessageBufferSize];
  const int wanted = length > ErrorMessageBufferSize ? ErrorMessageBufferSize : length;
  const size_t got = std::fread(buffer, 1, static_cast<size_t>(wanted), file);
  if (length > ErrorMessageBufferSize) {
    std::fprintf(stderr, "%s: record %d is %d bytes long; kept the first %d\n", ErrorMessagesPath, index + 1,
                 length, ErrorMessageBufferSize);
    // Skip the rest so that the next record starts where the file says it does.
    for (int rest = length - ErrorMessageBufferSize; rest > 0 && std::fgetc(file) != EOF; --rest) {
    }
  }
  size_t used = 0;
  while (used < got && buffer[used] != '\0') ++used;  // a zero byte ends the text early
  message.assign(buffer, used);
  return true;
}

}  // namespace

std::vector<std::string>& ErrorMessageTable() {
  static std::vector<std::string> table;
  return table;
}

namespace {
void ClearMessageTable() { ErrorMessageTable().clear(); }
const bool resetHookAdded = (AddProcessResetHook(&ClearMessageTable), true);
}  // namespace

void DebugSystem::Init() {
  std::string whyNot;
  std::FILE* file = OpenRegularFile(ErrorMessagesPath, whyNot);
  if (!file) {
    std::fprintf(stderr, "%s: %s; the message table stays empty\n", ErrorMessagesPath, whyNot.c_str());
    std::printf("the file 'ErrorMessages' failed to open\n");
    std::printf("the file 'ErrorMessages' could not be closed\n");
    return;
  }
  std::printf("the file 'ErrorMessages' opend sucsessfully\n");
  std::string message;
  for (int i = 0; i < ErrorMessageRecords; ++i) {
    if (!ReadRecord(file, i, message)) break;
    ErrorMessageTable().push_back(message);
  }
  std::fclose(file);
  std::printf("the file 'ErrorMessages' closed sucsessfully\n");
}

DebugSystem::~DebugSystem() {
  if (Engine::ProcessExiting()) return;
  if (debugLog) {
    std::fclose(debugLog);
    debugLog = nullptr;
    std::printf("the file 'ErrorMessages' closed sucsessfully\n");
  } else {
    std::printf("The file 'DebugSystems.log' failed to open\n");
  }
}

void DebugSystem::Report(const std::string& format, const std::string& text) {
  // Substituted by hand: the format is never handed to printf.
  std::string message = format;
  const auto at = message.find("%s");
  if (at != std::string::npos) message.replace(at, 2, text);
  std::fprintf(stderr, "%s\n", message.c_str());
}

void FatalAudioFailure(const std::string& format, const std::string& text) {
  {
    DebugSystem temporary;
    temporary.Report(format, text);
  }
  std::fflush(stdout);
  std::fflush(stderr);
  // No system is shut down and no module-level clean-up runs: the window, the GPU and the audio
  // layer may be half started.
  std::_Exit(-1);
}

}  // namespace Nimb
