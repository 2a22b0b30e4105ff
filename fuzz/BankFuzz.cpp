// Audio bank files, in a folder where the shipped sounds lie as they do beside the shipped banks,
// so that the events' "Sounds/..." and "Music/..." name real files.
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "platform/AudioBank.h"

using namespace Nimb;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzzing::EnterWorkDir(false);
  namespace fs = std::filesystem;
  fs::create_directories("Bank");
  for (const char* folder : {"Sounds", "Music"})
    fs::create_symlink(fs::absolute("Assets/Audio/Audio") / folder, fs::path("Bank") / folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::WriteInputFile("Bank/Fuzz.bank", data, size);
  Studio::BankDefinition bank;
  std::string detail;
  if (Studio::ReadBankFile("Bank/Fuzz.bank", bank, detail) != Studio::Ok) {
    if (detail.empty()) __builtin_trap();  // a refused bank always says why
    return 0;
  }
  // Every sound of a bank that loads lies inside the bank's folder, its path made plain by the
  // standard library's own reading of "." and "..": an absolute "File" or one climbing out
  // (the links in Bank/ are the folder's own) is a finding.
  const std::filesystem::path folder = "Bank";
  for (const Studio::EventDefinition& event : bank.Events) {
    const std::filesystem::path plain = std::filesystem::path(event.File).lexically_normal();
    if (plain.is_absolute() || *plain.begin() != folder) __builtin_trap();
  }
  return 0;
}
