#pragma once
// What the player chose, kept between sessions in a small JSON file in
// $XDG_CONFIG_HOME/tovelune/settings.json (else ~/.config/tovelune/settings.json):
//
//   {"Format": "Tovelune settings", "Version": 1, "MusicVolume": 0.8, "EffectsVolume": 1,
//    "Mute": false, "Fullscreen": false, "Window": [x, y, width, height]}
//
// Only the game reads and writes it (the recorder and the tests run with the defaults). A file
// that cannot be read, is not that format or holds a value out of range gives one message on
// standard error and the defaults, and stays as it is until the player changes a setting.

#include <cstdint>
#include <string>

namespace Nimb {

struct PlayerSettings {
  float MusicVolume = 1.0f;    // 0 (silent) to 1 (as mixed)
  float EffectsVolume = 1.0f;  // the menu sounds and the level sounds; 0 to 1
  bool Mute = false;
  bool Fullscreen = true;
  // The window's place and client size the last time it was windowed, screen pixels; a width of
  // 0 means none yet (the window is fitted to the monitor).
  std::int32_t WindowX = 0;
  std::int32_t WindowY = 0;
  std::int32_t WindowWidth = 0;
  std::int32_t WindowHeight = 0;

  bool operator==(const PlayerSettings&) const = default;
};

// The largest window side stored, pixels; larger values make the file damaged.
inline constexpr std::int32_t MaxWindowSide = 16384;

class SettingsFile {
 public:
  enum class Outcome { Read, Missing, Damaged };

  // $XDG_CONFIG_HOME/tovelune/settings.json, else $HOME/.config/tovelune/settings.json; empty
  // when neither is set to an absolute path.
  static std::string DefaultPath();
  // The file's text for these settings.
  static std::string Format(const PlayerSettings& settings);
  // Reads the text into `settings`; false, with the reason and `settings` untouched, when it is
  // not a settings file of this version or a value is missing, of another kind or out of range.
  static bool Parse(const std::string& text, PlayerSettings& settings, std::string& whyNot);
  // Reads the file. Missing: the defaults, no message. Damaged: the defaults and `message` says
  // which file, what was wrong, and that the file is left as it is.
  static Outcome Load(const std::string& path, PlayerSettings& settings, std::string& message);
  // Writes the file atomically, making its folder first; false (and a message on standard error)
  // when it could not.
  static bool Save(const std::string& path, const PlayerSettings& settings);
};

// The process's settings: the defaults until LoadPlayerSettings.
PlayerSettings& GetPlayerSettings();
// Reads the settings from `path` (the program entry passes SettingsFile::DefaultPath()) and keeps
// the path for SavePlayerSettings; a damaged file's message goes to standard error. An empty
// path puts the defaults back and keeps nothing (a process reset does this).
void LoadPlayerSettings(const std::string& path);
// The player changed a setting: writes the settings when LoadPlayerSettings was given a path and
// they differ from what was read or last written. Without LoadPlayerSettings it writes nothing.
void SavePlayerSettings();

}  // namespace Nimb
