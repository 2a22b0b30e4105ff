/*
 * Checks how the message table is filled from Data/ErrorMessages.txt and what reaches the two
 * output streams on the way. Tests that read the file put it, or an obstacle, into a fresh work
 * folder and call Load, which runs one system from construction to destruction with both streams
 * captured. The table is global and outlives the system, so Load empties it first and copies it
 * last. The remaining tests cover formatted reports and the fatal exit.
 */
#include "engine/DebugSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/EngineHarness.h"

namespace Nimb {
namespace {

using Testing::ScopedWorkDir;

// Fifteen records "<n><text>" where each text is exactly n bytes.
std::string FifteenRecords() {
  // The length counts the text alone, not its own digits: record 0 is "9message 0" and record 10
  // is "10message 10". No separator is needed, since the text starts with a letter and that ends
  // the number.
  std::string file;
  for (int i = 0; i < 15; ++i) {
    const std::string text = "message " + std::to_string(i);
    file += std::to_string(text.size()) + text;
  }
  return file;
}

struct LoadResult {
  std::string out;
  std::string err;
  std::vector<std::string> table;
};

LoadResult Load() {
  ErrorMessageTable().clear();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  {
    // The inner scope destroys the system while the streams are still captured, so the line
    // printed at its end lands in the result's out.
    DebugSystem system;
    system.Init();
  }
  LoadResult result;
  result.out = testing::internal::GetCapturedStdout();
  result.err = testing::internal::GetCapturedStderr();
  result.table = ErrorMessageTable();
  return result;
}

// Printed when a system ends, so it closes the expected standard output after good and failed
// loads alike.
constexpr const char* ShutdownLine = "The file 'DebugSystems.log' failed to open\n";

TEST(DebugSystem, ReadsFifteenRecordsOfExactLength) {
  ScopedWorkDir dir;
  dir.WriteFile("Data/ErrorMessages.txt", FifteenRecords());
  const LoadResult result = Load();
  EXPECT_EQ(result.out, std::string("the file 'ErrorMessages' opend sucsessfully\n"
                                    "the file 'ErrorMessages' closed sucsessfully\n") +
                            ShutdownLine);
  ASSERT_EQ(result.table.size(), 15u);
  EXPECT_EQ(result.table[0], "message 0");
  EXPECT_EQ(result.table[14], "message 14");
  EXPECT_EQ(result.err, "");
}

TEST(DebugSystem, LengthsReadAsScanfReadsThemAndSeparatorsBelongToTheText) {
  ScopedWorkDir dir;
  // Decimal with a separator, hexadecimal and octal lengths.
  std::string file = "4 Hey0x3XYZ011abcdefghi";
  for (int i = 3; i < 15; ++i) file += "1x";
  dir.WriteFile("Data/ErrorMessages.txt", file);
  const LoadResult result = Load();
  ASSERT_EQ(result.table.size(), 15u);
  EXPECT_EQ(result.table[0], " Hey");
  EXPECT_EQ(result.table[1], "XYZ");
  EXPECT_EQ(result.table[2], "abcdefghi");
}

TEST(DebugSystem, ALengthThatForgetsTheSeparatorLosesTheLastLetter) {
  ScopedWorkDir dir;
  dir.WriteFile("Data/ErrorMessages.txt", "3 Hey2ok");
  const LoadResult result = Load();
  // " He" is read; the left-over "y" is no number, so the table ends there.
  ASSERT_EQ(result.table.size(), 1u);
  EXPECT_EQ(result.table[0], " He");
  EXPECT_NE(result.err.find("record 2 is missing"), std::string::npos);
}

TEST(DebugSystem, AMissingOrUnreadableFilePrintsTheTwoFailureLinesAndSaysWhy) {
  const struct {
    const char* Name;
    // A plain function pointer suffices because the lambdas capture nothing. They return void, as
    // ASSERT_EQ requires, and a failed assertion leaves just the lambda.
    void (*Make)();  // puts something under the message file's name, or nothing
    const char* Why;
  } cases[] = {
      {"missing", [] {}, "cannot be opened"},
      {"folder", [] { std::filesystem::create_directories("Data/ErrorMessages.txt"); }, "not a regular file"},
      // A FIFO nobody writes to would block a plain open for ever.
      {"FIFO", [] { ASSERT_EQ(mkfifo("Data/ErrorMessages.txt", 0600), 0); }, "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new folder for each case, so that one case's directory or FIFO is not in the way of the
    // next.
    ScopedWorkDir dir;
    std::filesystem::create_directories("Data");
    c.Make();
    const LoadResult result = Load();
    EXPECT_EQ(result.out, std::string("the file 'ErrorMessages' failed to open\n"
                                      "the file 'ErrorMessages' could not be closed\n") +
                              ShutdownLine);
    EXPECT_TRUE(result.table.empty());
    EXPECT_EQ(result.err,
              std::string("./Data/ErrorMessages.txt: ") + c.Why + "; the message table stays empty\n");
  }
}

TEST(DebugSystem, ShortNegativeAndOversizedRecordsAreReportedNotOverrun) {
  ScopedWorkDir dir;
  // The -4 gives an empty record and uses up no text; the line break after it is skipped before
  // the 2 is read. Of the 2000 z's 1024 are kept and the other 976 passed over, so that "3end" is
  // still found as record 4.
  std::string file = std::string("-4\n2ok") + "2000" + std::string(2000, 'z') + "3end";
  dir.WriteFile("Data/ErrorMessages.txt", file);  // only four records instead of fifteen
  const LoadResult result = Load();
  ASSERT_EQ(result.table.size(), 4u);
  EXPECT_EQ(result.table[0], "");
  EXPECT_EQ(result.table[1], "ok");
  EXPECT_EQ(result.table[2], std::string(1024, 'z'));
  EXPECT_EQ(result.table[3], "end");  // the oversized record's rest was skipped, not read as records
  EXPECT_NE(result.err.find("negative length"), std::string::npos);
  EXPECT_NE(result.err.find("kept the first 1024"), std::string::npos);
  EXPECT_NE(result.err.find("record 5 is missing"), std::string::npos);
  // Standard output keeps exactly its lines.
  EXPECT_EQ(result.out, std::string("the file 'ErrorMessages' opend sucsessfully\n"
                                    "the file 'ErrorMessages' closed sucsessfully\n") +
                            ShutdownLine);
}

TEST(DebugSystem, ReportWritesTheFormattedMessageToStandardError) {
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  {
    DebugSystem system;
    // The argument holds conversion signs itself. They must come out as plain text, which shows
    // that the formatted message is not used as a format again.
    system.Report("FMOD: Unable to load bank: %s", "File not found. %n %s");
  }
  // Takes the line the system prints at its end out of the test's output; the text is of no
  // interest here.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "FMOD: Unable to load bank: File not found. %n %s\n");
}

TEST(DebugSystemDeathTest, FatalAudioFailureExitsWithMinusOneAfterTheShutdownLine) {
  // An exit status keeps the low eight bits, so -1 arrives as 255. The pattern is matched against
  // the child's standard error.
  EXPECT_EXIT(FatalAudioFailure("Failed to create the FMOD Studio System: %s", "An error."),
              testing::ExitedWithCode(255), "Failed to create the FMOD Studio System: An error.");
}

}  // namespace
}  // namespace Nimb
