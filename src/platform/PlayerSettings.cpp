/*
 * Turns the player's settings into JSON text and back, and keeps one live copy per process.
 * Loading remembers the path and a snapshot of the values; callers then change the live copy
 * through GetPlayerSettings and call SavePlayerSettings, which compares it with the snapshot and
 * writes only on a difference. Parsing accepts a file whole or not at all, so one bad value leaves
 * all settings at their defaults.
 */
#include "platform/PlayerSettings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <rapidjson/document.h>

#include "platform/DataFolders.h"
#include "platform/JsonFile.h"
#include "platform/RegularFile.h"

namespace Nimb {

namespace {

constexpr const char* FormatName = "Tovelune settings";
constexpr int FormatVersion = 1;

struct Kept {
  PlayerSettings Settings;
  std::string Path;        // empty: nothing is read or written
  PlayerSettings Written;  // as read (the defaults for a missing or damaged file) or last written
};
// Built on first use, so the settings can be asked for before anything is loaded; the path is
// empty then and saving does nothing.
Kept& Process() {
  static Kept kept;
  return kept;
}

// Whole numbers pass too: both 1 and 0.8 are accepted, while 1.01 or a missing key is refused.
// `value` changes only on success.
bool ReadVolume(const rapidjson::Value& object, const char* key, float& value, std::string& whyNot) {
  const auto found = object.FindMember(key);
  if (found == object.MemberEnd() || !found->value.IsNumber() || found->value.GetDouble() < 0.0 ||
      found->value.GetDouble() > 1.0) {
    whyNot = std::string("\"") + key + "\" is not a number from 0 to 1";
    return false;
  }
  value = static_cast<float>(found->value.GetDouble());
  return true;
}

bool ReadFlag(const rapidjson::Value& object, const char* key, bool& value, std::string& whyNot) {
  const auto found = object.FindMember(key);
  if (found == object.MemberEnd() || !found->value.IsBool()) {
    whyNot = std::string("\"") + key + "\" is not true or false";
    return false;
  }
  value = found->value.GetBool();
  return true;
}

}  // namespace

std::string SettingsFile::DefaultPath() {
  const std::string folder = DataFolders::UserFolder("XDG_CONFIG_HOME", ".config");
  return folder.empty() ? folder : folder + "/settings.json";
}

// Volumes keep three significant digits, so 0.12345 is written as 0.123 and reads back as that.
// Parse requires each key written here, so the two must change together.
std::string SettingsFile::Format(const PlayerSettings& s) {
  char text[512];
  std::snprintf(
      text, sizeof text,
      "{\n  \"Format\": \"%s\",\n  \"Version\": %d,\n  \"MusicVolume\": %.3g,\n  \"EffectsVolume\": %.3g,\n"
      "  \"Mute\": %s,\n  \"Fullscreen\": %s,\n  \"Window\": [%d, %d, %d, %d]\n}\n",
      FormatName, FormatVersion, static_cast<double>(s.MusicVolume), static_cast<double>(s.EffectsVolume),
      s.Mute ? "true" : "false", s.Fullscreen ? "true" : "false", static_cast<int>(s.WindowX),
      static_cast<int>(s.WindowY), static_cast<int>(s.WindowWidth), static_cast<int>(s.WindowHeight));
  return text;
}

bool SettingsFile::Parse(const std::string& text, PlayerSettings& settings, std::string& whyNot) {
  rapidjson::Document document;
  if (!ParseJsonText(text, document, whyNot)) return false;
  if (!document.IsObject()) {
    whyNot = "not a JSON object";
    return false;
  }
  const auto format = document.FindMember("Format");
  const auto version = document.FindMember("Version");
  if (format == document.MemberEnd() || !format->value.IsString() ||
      format->value.GetString() != std::string(FormatName)) {
    whyNot = std::string("not a settings file (\"Format\" is not \"") + FormatName + "\")";
    return false;
  }
  // IsInt refuses 1.0 as well as "1": the version must be written as a whole number.
  if (version == document.MemberEnd() || !version->value.IsInt() ||
      version->value.GetInt() != FormatVersion) {
    whyNot =
        "a settings file of another version (this game reads version " + std::to_string(FormatVersion) + ")";
    return false;
  }
  // Values gather in a local copy, so a failure further down leaves the caller's settings
  // untouched.
  PlayerSettings read;
  if (!ReadVolume(document, "MusicVolume", read.MusicVolume, whyNot) ||
      !ReadVolume(document, "EffectsVolume", read.EffectsVolume, whyNot) ||
      !ReadFlag(document, "Mute", read.Mute, whyNot) ||
      !ReadFlag(document, "Fullscreen", read.Fullscreen, whyNot))
    return false;
  const auto window = document.FindMember("Window");
  // A missing key, another type or a wrong number of elements skips the loop and is reported after
  // it.
  const bool isPlace = window != document.MemberEnd() && window->value.IsArray() && window->value.Size() == 4;
  std::int32_t place[4] = {};
  for (rapidjson::SizeType i = 0; isPlace && i < 4; ++i) {
    const rapidjson::Value& number = window->value[i];
    if (!number.IsInt()) return whyNot = "\"Window\" is not four whole numbers", false;
    place[i] = number.GetInt();
  }
  if (!isPlace) {
    whyNot = "\"Window\" is not four whole numbers";
    return false;
  }
  // Width and height must both be 0 (no window place stored yet) or both be positive: [10, 10, 0,
  // 600] is refused.
  const bool noSize = place[2] == 0 && place[3] == 0;
  const bool goodSize =
      place[2] > 0 && place[3] > 0 && place[2] <= MaxWindowSide && place[3] <= MaxWindowSide;
  // The position may be negative, as on a monitor left of the main one; both limits are exclusive,
  // so -16383 passes and -16384 does not.
  const bool goodPlace = place[0] > -MaxWindowSide && place[0] < MaxWindowSide && place[1] > -MaxWindowSide &&
                         place[1] < MaxWindowSide;
  if (!(noSize || goodSize) || !goodPlace) {
    whyNot = "\"Window\" is not a place and size on a screen";
    return false;
  }
  read.WindowX = place[0];
  read.WindowY = place[1];
  read.WindowWidth = place[2];
  read.WindowHeight = place[3];
  settings = read;
  return true;
}

SettingsFile::Outcome SettingsFile::Load(const std::string& path, PlayerSettings& settings,
                                         std::string& message) {
  // The defaults go in first; since Parse changes `settings` only on success, they are what the
  // caller gets for a missing or damaged file.
  settings = PlayerSettings();
  std::string text, whyNot;
  if (!ReadRegularFile(path, text, whyNot)) {
    // The comparison is with the whole text: a reason that carries a system error after these
    // words, such as a refused permission, counts as damaged and gets a message.
    if (whyNot == "cannot be opened") return Outcome::Missing;
  } else if (Parse(text, settings, whyNot)) {
    return Outcome::Read;
  }
  message = "Settings " + path + ": " + whyNot +
            "; using the defaults (the file is kept as it is until a setting changes)";
  return Outcome::Damaged;
}

bool SettingsFile::Save(const std::string& path, const PlayerSettings& settings) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);  // a failure shows in the write
  return WriteFileReplacing(path, Format(settings));
}

PlayerSettings& GetPlayerSettings() { return Process().Settings; }

void LoadPlayerSettings(const std::string& path) {
  Kept& kept = Process();
  kept.Path = path;
  kept.Settings = kept.Written = PlayerSettings();
  if (path.empty()) return;
  std::string message;
  const SettingsFile::Outcome outcome = SettingsFile::Load(path, kept.Settings, message);
  // After a damaged file the snapshot holds the defaults, so saving without a change finds no
  // difference and leaves that file alone.
  kept.Written = kept.Settings;
  if (outcome == SettingsFile::Outcome::Damaged) std::fprintf(stderr, "%s\n", message.c_str());
}

void SavePlayerSettings() {
  Kept& kept = Process();
  // Nothing changed, nothing written: a damaged file stays until the player changes a setting.
  if (kept.Path.empty() || kept.Settings == kept.Written) return;
  // The snapshot moves on only after a successful write, so after a failure the next call tries
  // again.
  if (SettingsFile::Save(kept.Path, kept.Settings)) kept.Written = kept.Settings;
}

}  // namespace Nimb
