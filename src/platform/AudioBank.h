#pragma once
// Reading the bank files of the audio layer (format in docs/BankFormat.md).

#include <string>
#include <vector>

#include "platform/AudioStudio.h"

namespace Nimb::Studio {

struct EventDefinition {
  std::string Path;  // "event:/..."
  std::string File;  // the sound file, resolved against the bank's folder
  std::string Bus = "bus:/";
  bool Loop = false;
  bool Stream = false;  // decoded while playing instead of at sample loading (OGG only)
  float Volume = 1.0f;  // linear gain, 0 to 1
};

struct BankDefinition {
  std::vector<std::string> Buses;  // in file order, without repeats
  std::vector<EventDefinition> Events;
};

// Reads and checks a bank file and probes every sound it names. On failure returns the result
// code (ErrFileNotFound, ErrFileUnreadable, ErrBankFormat, ErrSoundFormat) and puts in `detail`
// what exactly was wrong, naming the file.
Result ReadBankFile(const std::string& path, BankDefinition& bank, std::string& detail);

}  // namespace Nimb::Studio
