// The player's settings file: read at start, written only on a change, a damaged one kept.
#include "platform/PlayerSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "support/EngineHarness.h"

namespace Nimb {
namespace {

// A complete settings text. Its volumes, 0.25 and 0.5, are exact in binary, so the float
// comparisons below can be exact, and its window starts at -40, because a place left of the
// screen's origin is accepted.
constexpr const char* Good =
    R"({"Format": "Tovelune settings", "Version": 1, "MusicVolume": 0.25, "EffectsVolume": 0.5,
        "Mute": true, "Fullscreen": false, "Window": [-40, 30, 1024, 576]})";

TEST(PlayerSettings, WrittenTextReadsBackAndEveryFaultIsNamed) {
  PlayerSettings read;
  std::string whyNot;
  ASSERT_TRUE(SettingsFile::Parse(Good, read, whyNot)) << whyNot;
  EXPECT_EQ(read.MusicVolume, 0.25f);
  EXPECT_EQ(read.EffectsVolume, 0.5f);
  EXPECT_TRUE(read.Mute);
  EXPECT_FALSE(read.Fullscreen);
  EXPECT_EQ(read.WindowX, -40);
  EXPECT_EQ(read.WindowHeight, 576);
  PlayerSettings again;
  // The round trip is compared as whole settings, so a field that Format drops or Parse misreads
  // shows up here. The defaults go through it as well: what a first save writes must be readable
  // at the next start.
  ASSERT_TRUE(SettingsFile::Parse(SettingsFile::Format(read), again, whyNot)) << whyNot;
  EXPECT_EQ(again, read);
  ASSERT_TRUE(SettingsFile::Parse(SettingsFile::Format(PlayerSettings()), again, whyNot)) << whyNot;
  EXPECT_EQ(again, PlayerSettings());

  // From the volume row on, each text has all the fields and a single fault, so the reason can
  // only come from that fault. A window of 0, 0, 0, 0 passes in the "Mute" row, whereas a width of
  // 99999 or -5 does not.
  const struct {
    const char* Text;
    const char* Reason;
  } faults[] = {
      {"", "not valid JSON"},
      {"[1, 2]", "not a JSON object"},
      {R"({"Format": "Something else", "Version": 1})", "not a settings file"},
      {R"({"Format": "Tovelune settings", "Version": 2})", "another version"},
      {R"({"Format": "Tovelune settings", "Version": 1, "MusicVolume": 1.5, "EffectsVolume": 1, "Mute": false,
           "Fullscreen": true, "Window": [0, 0, 0, 0]})",
       "\"MusicVolume\" is not a number from 0 to 1"},
      {R"({"Format": "Tovelune settings", "Version": 1, "MusicVolume": 1, "EffectsVolume": 1, "Mute": "yes",
           "Fullscreen": true, "Window": [0, 0, 0, 0]})",
       "\"Mute\" is not true or false"},
      {R"({"Format": "Tovelune settings", "Version": 1, "MusicVolume": 1, "EffectsVolume": 1, "Mute": false,
           "Fullscreen": true, "Window": [0, 0, 800]})",
       "\"Window\" is not four whole numbers"},
      {R"({"Format": "Tovelune settings", "Version": 1, "MusicVolume": 1, "EffectsVolume": 1, "Mute": false,
           "Fullscreen": true, "Window": [0, 0, 99999, 400]})",
       "\"Window\" is not a place and size on a screen"},
      {R"({"Format": "Tovelune settings", "Version": 1, "MusicVolume": 1, "EffectsVolume": 1, "Mute": false,
           "Fullscreen": true, "Window": [0, 0, -5, 400]})",
       "\"Window\" is not a place and size on a screen"},
  };
  for (const auto& fault : faults) {
    // Starts from non-default values, so a Parse that fills in some fields before it meets the
    // fault, or resets them, would be caught.
    PlayerSettings kept = read;
    EXPECT_FALSE(SettingsFile::Parse(fault.Text, kept, whyNot)) << fault.Text;
    EXPECT_NE(whyNot.find(fault.Reason), std::string::npos) << fault.Text << " gave: " << whyNot;
    EXPECT_EQ(kept, read) << "a refused file changes nothing";
  }
}

TEST(PlayerSettings, ADamagedFileGivesTheDefaultsAndStaysUntilTheFirstChange) {
  Testing::ScopedWorkDir dir;
  const std::string path = dir.Path() + "/config/tovelune/settings.json";
  PlayerSettings read;
  std::string message;
  EXPECT_EQ(SettingsFile::Load(path, read, message), SettingsFile::Outcome::Missing);
  EXPECT_EQ(message, "");
  EXPECT_EQ(read, PlayerSettings());

  // Cut off inside the "Mute" key, after a complete MusicVolume of 0.3. Load must still give plain
  // defaults, not the 0.3 it could have picked out.
  const std::string damaged = R"({"Format": "Tovelune settings", "Version": 1, "MusicVolume": 0.3, "Mute)";
  dir.WriteFile("config/tovelune/settings.json", damaged);
  EXPECT_EQ(SettingsFile::Load(path, read, message), SettingsFile::Outcome::Damaged);
  EXPECT_NE(message.find("Settings " + path + ": not valid JSON"), std::string::npos) << message;
  EXPECT_NE(message.find("using the defaults"), std::string::npos) << message;
  EXPECT_EQ(read, PlayerSettings());

  LoadPlayerSettings(path);
  EXPECT_EQ(GetPlayerSettings(), PlayerSettings());
  // Must leave the damaged text byte for byte, so the player can still repair it by hand.
  SavePlayerSettings();  // nothing changed
  EXPECT_EQ(Testing::ReadFileText(path), damaged);
  // GetPlayerSettings gives a reference, so the edit reaches the settings that SavePlayerSettings
  // looks at for a change; only now is the damaged text replaced.
  GetPlayerSettings().MusicVolume = 0.5f;
  SavePlayerSettings();
  ASSERT_EQ(SettingsFile::Load(path, read, message), SettingsFile::Outcome::Read) << message;
  EXPECT_EQ(read.MusicVolume, 0.5f);

  // A first save makes the folders.
  LoadPlayerSettings(dir.Path() + "/new/tovelune/settings.json");
  GetPlayerSettings().Mute = true;
  SavePlayerSettings();
  ASSERT_EQ(SettingsFile::Load(dir.Path() + "/new/tovelune/settings.json", read, message),
            SettingsFile::Outcome::Read);
  EXPECT_TRUE(read.Mute);
}

}  // namespace
}  // namespace Nimb
