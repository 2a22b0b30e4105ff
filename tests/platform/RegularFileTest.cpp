#include "platform/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "platform/AudioBank.h"
#include "platform/AudioSound.h"
#include "platform/GpuTextureLoader.h"
#include "platform/JsonFile.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

namespace fs = std::filesystem;

TEST(RegularFile, ReadsAWholeFileAndNamesWhyAnotherCannotBeRead) {
  Testing::ScopedWorkDir dir;
  const std::string text = std::string(200000, 'x') + '\0' + "end";  // longer than one read piece
  dir.WriteFile("some.bin", text);
  std::string bytes, whyNot;
  ASSERT_TRUE(ReadRegularFile("some.bin", bytes, whyNot)) << whyNot;
  EXPECT_EQ(bytes, text);
  EXPECT_FALSE(ReadRegularFile("missing.bin", bytes, whyNot));
  EXPECT_EQ(whyNot, "cannot be opened");
  // A sparse file of a terabyte takes no disk space but would take all memory and a long while.
  dir.WriteFile("huge.bin", "");
  ASSERT_EQ(truncate("huge.bin", 1LL << 40), 0);
  EXPECT_FALSE(ReadRegularFile("huge.bin", bytes, whyNot));
  EXPECT_EQ(whyNot, "larger than 256 MiB; not read");
  // A file that yields more than its size at open, as one growing while it is read does (a
  // /proc file says 0 bytes and holds more): refused, so the limit holds during the read too.
  EXPECT_FALSE(ReadRegularFile("/proc/self/status", bytes, whyNot));
  EXPECT_EQ(whyNot, "grew while being read; not read");
  EXPECT_EQ(bytes, "");
  dir.WriteFile("private.bin", "x");
  fs::permissions("private.bin", fs::perms::none);
  if (geteuid() != 0) {  // root reads anything
    EXPECT_FALSE(ReadRegularFile("private.bin", bytes, whyNot));
    EXPECT_EQ(whyNot, "cannot be opened (Permission denied)");
  }
}

// Every reader of outside files, on something that is not a regular file: a folder (whose read
// used to throw out of the sound reader), a FIFO nobody writes to (whose open used to block for
// ever) and a device that never ends.
TEST(RegularFile, EveryReaderRefusesWhatIsNotARegularFileAtOnce) {
  const struct {
    const char* Name;
    std::function<std::string(const std::string&)> Read;  // the reason it gave
  } readers[] = {
      {"JSON",
       [](const std::string& path) {
         rapidjson::Document document;
         std::string why;
         EXPECT_FALSE(LoadJsonFile(path, document, why));
         return why;
       }},
      {"sound",
       [](const std::string& path) {
         Studio::PcmSound sound;
         std::string why;
         EXPECT_FALSE(Studio::ReadSoundFile(path, sound, why));
         return why;
       }},
      {"sound probe",
       [](const std::string& path) {
         Studio::SoundFileInfo info;
         std::string why;
         EXPECT_FALSE(Studio::ProbeSoundFile(path, info, why));
         return why;
       }},
      {"music stream",
       [](const std::string& path) {
         Studio::VorbisStream stream;
         std::string why;
         EXPECT_FALSE(stream.Open(path, why));
         return why;
       }},
      {"picture",
       [](const std::string& path) {
         DecodedPicture picture;
         std::string why;
         EXPECT_FALSE(DecodePictureFile(path, 3000, picture, why));
         return why;
       }},
      {"bank",
       [](const std::string& path) {
         Studio::BankDefinition bank;
         std::string why;
         EXPECT_EQ(Studio::ReadBankFile(path, bank, why), Studio::ErrFileUnreadable);
         return why;
       }},
  };
  Testing::ScopedWorkDir dir;
  fs::create_directories("folder");
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  fs::create_symlink("/dev/zero", "device");
  for (const char* path : {"folder", "fifo", "device"}) {
    for (const auto& reader : readers) {
      SCOPED_TRACE(std::string(reader.Name) + " on " + path);
      const std::string why = reader.Read(path);
      EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
    }
  }
}

// What a save must respect: a file made read-only stays (the check is on the mode, so that it
// holds for root too), a symbolic link stays a link and its target gets the text, and temporary
// files a killed save of the same file left beside it go, while others' are kept.
TEST(RegularFile, ASaveRespectsReadOnlyFilesLinksAndLeftoversOfAKilledSave) {
  Testing::ScopedWorkDir dir;
  std::string reason;

  dir.WriteFile("Data/locked.json", "kept");
  fs::permissions("Data/locked.json", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteFileReplacing("./Data/locked.json", "new", &reason));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Not saved: ./Data/locked.json is read-only\n");
  EXPECT_EQ(reason, "./Data/locked.json is read-only");
  EXPECT_EQ(Testing::ReadFileText("Data/locked.json"), "kept");

  // A relative link into another folder, and a link to that link.
  dir.WriteFile("Shared/real.json", "old");
  fs::create_symlink("../Shared/real.json", "Data/linked.json");
  fs::create_symlink("linked.json", "Data/twice.json");
  for (const char* path : {"Data/linked.json", "Data/twice.json"}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(WriteFileReplacing(path, path, &reason)) << reason;
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(Testing::ReadFileText("Shared/real.json"), path);
  }
  EXPECT_EQ(SaveTarget("Data/twice.json"), "Data/../Shared/real.json");

  dir.WriteFile("Data/level.json", "old");
  dir.WriteFile("Data/level.json.saving-Ab12Yz", "killed save");  // what mkstemp would have made
  dir.WriteFile("Data/level.json.saving-longer1", "not ours");
  dir.WriteFile("Data/other.json.saving-Ab12Yz", "another file's");
  fs::create_directories("Data/level.json.saving-folder");
  ASSERT_TRUE(WriteFileReplacing("Data/level.json", "new", &reason)) << reason;
  EXPECT_EQ(Testing::ReadFileText("Data/level.json"), "new");
  EXPECT_FALSE(fs::exists("Data/level.json.saving-Ab12Yz"));
  for (const char* kept :
       {"Data/level.json.saving-longer1", "Data/other.json.saving-Ab12Yz", "Data/level.json.saving-folder"})
    EXPECT_TRUE(fs::exists(kept)) << kept;
}

}  // namespace
}  // namespace Nimb
