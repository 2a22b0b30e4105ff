#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ISystem.h"

namespace Nimb {

// Path of the message table read at start-up.
inline constexpr const char* ErrorMessagesPath = "./Data/ErrorMessages.txt";
// Records in the message table.
inline constexpr int ErrorMessageRecords = 15;
// Longest message text a record may carry, in bytes.
inline constexpr int ErrorMessageBufferSize = 1024;

// Loads the table of error-message texts and reports on standard output what happened to the file.
class DebugSystem : public ISystem {
 public:
  static constexpr SystemType Type = DebugSystemType;

  // Loads the message table.
  void Init() override;
  void Update(float) override {}
  void Draw() override {}
  std::int32_t GetType() override { return Type; }
  // Prints its shutdown line.
  ~DebugSystem() override;

  // The diagnostic message operation: `format` holds one "%s" that `text` replaces. The
  // message goes to standard error.
  void Report(const std::string& format, const std::string& text);
};

// The message texts in file order; empty until DebugSystem::Init has read the file.
std::vector<std::string>& ErrorMessageTable();

// Ends the process with exit code -1 after reporting `format` with `text` through a temporary
// DebugSystem (which prints its shutdown line). No system is shut down first.
[[noreturn]] void FatalAudioFailure(const std::string& format, const std::string& text);

}  // namespace Nimb
