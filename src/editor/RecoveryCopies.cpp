/*
 * Keeps, for each watched scene, a due time and the text last written, and mirrors that in one
 * folder of files. Step drives it: it first drops scenes that are no longer unsaved and deletes
 * their copies, then writes the ones whose time has come. FileOf decides which names may have a
 * file at all; writing, removing and listing all ask it, so Left returns only copies that Remove
 * can address. Left reads the disk and not the map, so a found copy comes under Step's care
 * through Adopt.
 */
#include "editor/RecoveryCopies.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "objects/GameNames.h"
#include "platform/DataFolders.h"
#include "platform/JsonFile.h"
#include "platform/RegularFile.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

namespace fs = std::filesystem;

namespace {
constexpr const char* CopySuffix = ".json";
}  // namespace

std::string RecoveryCopies::DefaultFolder() {
  const std::string state = DataFolders::UserStateFolder();
  return state.empty() ? state : state + "/recovery";
}

// An empty result is the refusal the other methods test for. With the folder "/s/recovery", an
// accepted scene "Level_1" gives "/s/recovery/Level_1.json".
std::string RecoveryCopies::FileOf(const std::string& scene) const {
  // The overlays' names are plain too; SavePath answers for them with their own files.
  const bool plain = Names::IsOverlay(scene)
                         ? !scene.empty() && scene.find('/') == std::string::npos && scene.front() != '.' &&
                               scene.find("..") == std::string::npos
                         : !GameObjectManager::SavePath(scene).empty();
  if (folder.empty() || !plain) return std::string();
  return folder + "/" + scene + CopySuffix;
}

void RecoveryCopies::Step(std::int64_t nowNs, const std::vector<std::string>& unsaved,
                          const std::function<std::string(const std::string&)>& textOf) {
  if (folder.empty()) return;
  for (auto it = watched.begin(); it != watched.end();) {
    if (std::find(unsaved.begin(), unsaved.end(), it->first) != unsaved.end()) {
      ++it;
      continue;
    }
    // Erasing destroys the key, so the name and whether a copy exists are taken out first. A scene
    // that became clean before its first copy has no file to delete.
    const std::string scene = it->first;
    const bool written = !it->second.Written.empty();
    it = watched.erase(it);
    if (written) Remove(scene);
  }
  for (const std::string& scene : unsaved) {
    auto [it, first] = watched.try_emplace(scene);
    Watch& watch = it->second;
    // Only a new entry gets its due time here: with 30 s, an edit first seen at 10 s is copied at
    // 40 s or later, and further edits do not push that back.
    if (first) watch.DueNs = nowNs + intervalNs;
    if (nowNs < watch.DueNs) continue;
    // Set before the checks below, so an unchanged text or a failed write waits a full interval
    // instead of trying again every step.
    watch.DueNs = nowNs + intervalNs;
    const std::string file = FileOf(scene);
    const std::string text = textOf ? textOf(scene) : std::string();
    if (file.empty() || text.empty() || text == watch.Written) continue;
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string whyNot;
    // The written text is remembered only on success; after a failure the same text still counts
    // as new at the next due time.
    if (WriteFileReplacing(file, text, &whyNot))
      watch.Written = text;
    else
      std::fprintf(stderr, "editor: no recovery copy of '%s': %s\n", scene.c_str(), whyNot.c_str());
  }
}

void RecoveryCopies::Remove(const std::string& scene) {
  const std::string file = FileOf(scene);
  // Forgetting the text makes a scene that is still being edited get a new copy when due, even if
  // its text has not changed since.
  if (auto it = watched.find(scene); it != watched.end()) it->second.Written.clear();
  if (file.empty()) return;
  std::error_code ec;
  // A false result without an error means there was no file, which is as good as removed.
  if (fs::remove(file, ec) || !ec) return;
  std::fprintf(stderr, "editor: the recovery copy %s could not be removed (%s)\n", file.c_str(),
               ec.message().c_str());
}

void RecoveryCopies::Adopt(const std::string& scene, std::int64_t nowNs) {
  // The scene must be among the unsaved ones at the next Step, or that Step deletes the adopted
  // file.
  Watch& watch = watched[scene];
  watch.DueNs = nowNs + intervalNs;
  // Whatever text: the file on disk is the scene's copy, removed when the scene is clean.
  watch.Written = "(found)";
}

std::vector<RecoveryCopies::Copy> RecoveryCopies::Left() const {
  std::vector<Copy> copies;
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return copies;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const fs::path path = entry.path();
    if (path.extension() != CopySuffix || path.filename().string().front() == '.') continue;
    if (!entry.is_regular_file(ec)) continue;
    Copy copy{path.stem().string(), std::string(), path.string()};
    std::string whyNot;
    rapidjson::Document document;
    std::string sceneName;
    if (!ReadRegularFile(copy.File, copy.Text, whyNot) || !ParseJsonText(copy.Text, document, whyNot)) {
      std::fprintf(stderr, "editor: the recovery copy %s %s; left as it is\n", copy.File.c_str(),
                   whyNot.c_str());
      continue;
    }
    if (document.IsObject() && document.HasMember("Scene") && document["Scene"].IsObject() &&
        document["Scene"].HasMember("SceneName") && document["Scene"]["SceneName"].IsString())
      sceneName = document["Scene"]["SceneName"].GetString();
    // The name inside must match the file's stem, because the stem is what a restore or a removal
    // goes by: a Level_1.json that holds "Level_2" is reported and kept.
    if (sceneName.empty() || sceneName != copy.Scene || FileOf(copy.Scene).empty()) {
      std::fprintf(stderr,
                   "editor: %s is not the recovery copy of a scene named as the file; left as it is\n",
                   copy.File.c_str());
      continue;
    }
    copies.push_back(std::move(copy));
  }
  // Directory iteration has no defined order, so sorting keeps the list the same from run to run.
  std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) { return a.Scene < b.Scene; });
  return copies;
}

}  // namespace Nimb
