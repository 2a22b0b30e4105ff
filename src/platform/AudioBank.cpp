/*
 * Turns a JSON bank file into buses and events, refusing the whole file at the first error.
 * ReadBankFile checks the file, its format and version, its member names and its buses, then takes
 * the events one by one: ReadEvent checks the JSON, and the sound file it names is probed before
 * the next event. Results gather in a local bank that is handed over only at the end, so a failure
 * leaves the caller's bank as it was.
 */
#include "platform/AudioBank.h"

#include <filesystem>
#include <set>

#include <rapidjson/document.h>

#include "platform/AudioSound.h"
#include "platform/DataFolders.h"
#include "platform/JsonFile.h"
#include "platform/PathInsideFolder.h"
#include "platform/RegularFile.h"

namespace Nimb::Studio {

namespace {

constexpr const char* FormatName = "Tovelune audio bank";
constexpr int FormatVersion = 1;

bool IsBusPath(const std::string& path) {
  static const std::string prefix = "bus:/";
  if (path.compare(0, prefix.size(), prefix) != 0) return false;
  return path == prefix || (path.back() != '/' && path.find("//") == std::string::npos);
}

// Unlike a bus, an event needs a name after the prefix: "event:/" alone is refused, "event:/Jump"
// passes.
bool IsEventPath(const std::string& path) {
  static const std::string prefix = "event:/";
  return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 && path.back() != '/';
}

// Fills one event from its JSON object; false with the reason otherwise.
bool ReadEvent(const rapidjson::Value& value, EventDefinition& event, std::string& why) {
  // The reasons are worded to follow "event 2 " in the caller's message, as in "event 2 is not an
  // object".
  if (!value.IsObject()) {
    why = "is not an object";
    return false;
  }
  bool havePath = false, haveFile = false;
  for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
    const std::string key = member->name.GetString();
    const rapidjson::Value& v = member->value;
    if (key == "Path" || key == "File" || key == "Bus") {
      if (!v.IsString()) {
        why = "\"" + key + "\" is not a string";
        return false;
      }
      if (key == "Path") {
        event.Path = v.GetString();
        havePath = true;
      } else if (key == "File") {
        event.File = v.GetString();
        haveFile = true;
      } else {
        event.Bus = v.GetString();
      }
    } else if (key == "Loop" || key == "Stream") {
      if (!v.IsBool()) {
        why = "\"" + key + "\" is not true or false";
        return false;
      }
      (key == "Loop" ? event.Loop : event.Stream) = v.GetBool();
    } else if (key == "Volume") {
      // The type is tested first because GetDouble may only be called on a number. Both ends of
      // the range are allowed, so 0 gives a silent event.
      if (!v.IsNumber() || v.GetDouble() < 0.0 || v.GetDouble() > 1.0) {
        why = "\"Volume\" is not a number from 0 to 1";
        return false;
      }
      event.Volume = static_cast<float>(v.GetDouble());
    } else {
      // An unknown member is an error, so a misspelt "Volum" is reported instead of leaving the
      // volume at its default.
      why = "has an unknown member \"" + key + "\"";
      return false;
    }
  }
  // Required members are checked after the loop, since they may come in any order. Bus, Loop,
  // Stream and Volume keep the defaults of EventDefinition when absent.
  if (!havePath || !IsEventPath(event.Path)) {
    why = havePath ? "\"Path\" \"" + event.Path + "\" does not start with \"event:/\" and a name"
                   : "has no \"Path\"";
    return false;
  }
  if (!haveFile || event.File.empty()) {
    why = "has no \"File\"";
    return false;
  }
  if (!IsBusPath(event.Bus)) {
    why = "\"Bus\" \"" + event.Bus + "\" is not a bus path such as \"bus:/SFX\"";
    return false;
  }
  return true;
}

}  // namespace

Result ReadBankFile(const std::string& path, BankDefinition& bank, std::string& detail) {
  namespace fs = std::filesystem;
  // With an error code, the file queries report failure by returning false instead of throwing, so
  // a path that cannot be examined counts as missing.
  std::error_code ec;
  if (!fs::exists(DataFolders::ForReading(path), ec)) {
    detail = path + ": no such file";
    return ErrFileNotFound;
  }
  std::string text, whyNot;
  if (!ReadRegularFile(path, text, whyNot)) {
    detail = path + ": " + whyNot;
    return ErrFileUnreadable;
  }

  // Sets the detail and yields the result code together, so that a failed format check is a single
  // return.
  auto bad = [&](const std::string& why) {
    detail = path + ": " + why;
    return ErrBankFormat;
  };
  rapidjson::Document document;
  if (!ParseJsonText(text, document, whyNot)) return bad(whyNot);
  if (!document.IsObject()) return bad("not a JSON object");
  // The format is checked before the member names, so that some other JSON file is reported as not
  // being a bank, not as having an unknown member.
  const auto format = document.FindMember("Format");
  if (format == document.MemberEnd() || !format->value.IsString() ||
      std::string(format->value.GetString()) != FormatName)
    return bad(std::string("\"Format\" is not \"") + FormatName + "\"");
  const auto version = document.FindMember("Version");
  // The version must be written as an integer: 1.0 parses as a double and is refused.
  if (version == document.MemberEnd() || !version->value.IsInt() || version->value.GetInt() != FormatVersion)
    return bad("\"Version\" is not " + std::to_string(FormatVersion));
  for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
    const std::string key = member->name.GetString();
    // "Comment" may hold any value; it is accepted here and not read.
    if (key != "Format" && key != "Version" && key != "Buses" && key != "Events" && key != "Comment")
      return bad("unknown member \"" + key + "\"");
  }

  BankDefinition read;
  if (const auto buses = document.FindMember("Buses"); buses != document.MemberEnd()) {
    if (!buses->value.IsArray()) return bad("\"Buses\" is not an array");
    std::set<std::string> seen;
    for (rapidjson::SizeType i = 0; i < buses->value.Size(); ++i) {
      const rapidjson::Value& bus = buses->value[i];
      if (!bus.IsString() || !IsBusPath(bus.GetString()))
        return bad("bus " + std::to_string(i) + " is not a bus path such as \"bus:/SFX\"");
      // A repeated bus is dropped and the first keeps its place, whereas a repeated event path
      // below is an error.
      if (seen.insert(bus.GetString()).second) read.Buses.push_back(bus.GetString());
    }
  }
  if (const auto events = document.FindMember("Events"); events != document.MemberEnd()) {
    if (!events->value.IsArray()) return bad("\"Events\" is not an array");
    std::set<std::string> seen;
    // For a bank given as a bare file name the folder is empty, and joining leaves the sound's
    // path unchanged.
    const fs::path folder = fs::path(path).parent_path();
    for (rapidjson::SizeType i = 0; i < events->value.Size(); ++i) {
      EventDefinition event;
      std::string why;
      if (!ReadEvent(events->value[i], event, why)) return bad("event " + std::to_string(i) + " " + why);
      if (!seen.insert(event.Path).second)
        return bad("event " + std::to_string(i) + " repeats \"" + event.Path + "\"");
      // An absolute "File" would replace the bank's folder, and ".." could climb out of it.
      if (const std::string leaves = WhyPathLeavesFolder(event.File); !leaves.empty())
        return bad("event " + std::to_string(i) + " \"File\" \"" + event.File + "\" " + leaves +
                   "; a bank's sounds lie inside its folder");
      // Joined only after the check above, which needs the path as written: with the bank in
      // "audio", "sfx/jump.wav" becomes "audio/sfx/jump.wav".
      event.File = (folder / event.File).string();
      SoundFileInfo info;
      // Missing and non-regular files are told apart before probing, because a failed probe gives
      // just one result code, ErrSoundFormat.
      if (!fs::exists(DataFolders::ForReading(event.File), ec)) {
        detail = path + ": event \"" + event.Path + "\": sound file " + event.File + " does not exist";
        return ErrFileNotFound;
      }
      if (!fs::is_regular_file(DataFolders::ForReading(event.File), ec)) {
        detail = path + ": event \"" + event.Path + "\": sound file " + event.File + ": not a regular file";
        return ErrFileUnreadable;
      }
      // Probing reads headers without decoding the samples, so a bank is checked without loading
      // its sounds.
      if (!ProbeSoundFile(event.File, info, why)) {
        detail = path + ": event \"" + event.Path + "\": sound file " + event.File + ": " + why;
        return ErrSoundFormat;
      }
      // This needs the probe's result, which goes by the file's first bytes and not by its
      // extension.
      event.Stream = event.Stream && info.Vorbis;  // WAV sounds are short and always decoded whole
      read.Events.push_back(std::move(event));
    }
  }
  bank = std::move(read);
  return Ok;
}

}  // namespace Nimb::Studio
