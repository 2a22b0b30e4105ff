// The message file read at start-up.
#include "FuzzSupport.h"
#include "engine/DebugSystem.h"

using namespace Nimb;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzzing::EnterWorkDir(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::WriteInputFile(ErrorMessagesPath, data, size);
  ErrorMessageTable().clear();
  {
    DebugSystem system;
    system.Init();
  }
  for (const std::string& message : ErrorMessageTable())
    if (message.size() > ErrorMessageBufferSize) __builtin_trap();  // a message past its buffer
  return 0;
}
