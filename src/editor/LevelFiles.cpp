/*
 * Turns a typed name into a level file, either by filling the template's JSON or by saving a
 * loaded scene, and both ways pass the name through PathFor first. When the target file is there
 * and `replace` is false, the call ends with Outcome::Exists before anything has changed, so the
 * caller can ask and call again. SaveAs moves the scene to its new name, writes it, and moves it
 * back if the write fails. Nothing is kept here between calls.
 */
#include "editor/LevelFiles.h"

#include <rapidjson/document.h>

#include <filesystem>
#include <utility>

#include "editor/EditHistory.h"
#include "engine/JsonWriter.h"
#include "objects/GameNames.h"
#include "platform/DataFolders.h"
#include "platform/JsonFile.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

std::string LevelFiles::PathFor(const std::string& name, std::string& whyNot) {
  if (Names::IsOverlay(name)) {
    whyNot = "\"" + name + "\" names an overlay, not a level";
    return std::string();
  }
  const std::string path = GameObjectManager::SavePath(name, &whyNot);
  if (path.empty()) return path;
  // The resulting path is compared as well as the name, since a name that is no overlay's can
  // still lead to an overlay's file.
  for (const Names::OverlayFile& file : Names::OverlayFiles)
    if (path == file.Path) {
      whyNot = path + " is the file of the overlay " + file.List + ", not a level";
      return std::string();
    }
  if (path == TemplatePath) {
    whyNot = path + " is the new levels' template";
    return std::string();
  }
  return path;
}

bool LevelFiles::Exists(const std::string& path) {
  std::error_code ec;
  // A dangling link is there too: a save would write through it.
  return std::filesystem::exists(std::filesystem::symlink_status(DataFolders::ForReading(path), ec));
}

LevelFiles::Outcome LevelFiles::NewLevel(const std::string& name, bool replace, std::string& report) {
  std::string whyNot;
  const std::string path = PathFor(name, whyNot);
  if (path.empty()) {
    report = "Not made: " + whyNot;
    return Outcome::Failed;
  }
  if (!replace && Exists(path)) {
    report = path + " exists already";
    return Outcome::Exists;
  }
  rapidjson::Document level;
  if (!LoadJsonFile(TemplatePath, level, whyNot)) {
    report = "Not made: the template " + std::string(TemplatePath) + " " + whyNot;
    return Outcome::Failed;
  }
  rapidjson::Value* scene = level.IsObject() ? &level["Scene"] : nullptr;
  if (!level.IsObject() || !level.HasMember("Scene") || !scene->IsObject()) {
    report = "Not made: the template " + std::string(TemplatePath) + " holds no \"Scene\" object";
    return Outcome::Failed;
  }
  rapidjson::Value sceneName(name.c_str(), static_cast<rapidjson::SizeType>(name.size()),
                             level.GetAllocator());
  // AddMember does not look for an existing key, so a present "SceneName" is assigned instead of
  // being added a second time.
  if (scene->HasMember("SceneName"))
    (*scene)["SceneName"] = sceneName;
  else
    scene->AddMember("SceneName", sceneName, level.GetAllocator());
  JsonWriter writer;
  WriteJsonValue(writer, level);
  if (!writer.WriteToFile(path)) {
    report = "Not made: " + writer.FailureReason();
    return Outcome::Failed;
  }
  report = "Made " + path;
  return Outcome::Done;
}

void LevelFiles::Rename(GameObjectManager& objects, const std::string& from, const std::string& to) {
  // Equal names must stop here: the erase of `from` below would remove the scene itself.
  if (from == to) return;
  objects.Scenes[to] = std::move(objects.Scenes[from]);
  objects.Scenes.erase(from);
  if (const std::int32_t* total = objects.GetCollectibleTotal(from)) objects.SetCollectibleTotal(to, *total);
  if (const CameraSettings* camera = objects.GetCameraSettings(from)) objects.SetCameraSettings(to, *camera);
  if (objects.CurrentScene == from) objects.CurrentScene = to;
}

LevelFiles::Outcome LevelFiles::SaveAs(GameObjectManager& objects, EditHistory& history,
                                       const std::string& scene, const std::string& name, bool replace,
                                       std::string& report) {
  std::string whyNot;
  const std::string path = PathFor(name, whyNot);
  if (path.empty()) {
    report = "Not saved: " + whyNot;
    return Outcome::Failed;
  }
  if (Names::IsOverlay(scene)) {
    report = "Not saved: only a level can be saved under another name";
    return Outcome::Failed;
  }
  const ObjectList* list = objects.FindList(scene);
  if (!list || list->empty()) {
    report = "Not saved: the scene '" + scene + "' has no objects";
    return Outcome::Failed;
  }
  // Saving under its own name skips both checks, so "A" saved as "A" overwrites its file without
  // asking. "A" saved as "B" is refused while "B" is loaded with objects; an empty list named "B"
  // does not block it.
  if (name != scene) {
    if (const ObjectList* other = objects.FindList(name); other && !other->empty()) {
      report = "Not saved: a scene named '" + name + "' is loaded";
      return Outcome::Failed;
    }
    if (!replace && Exists(path)) {
      report = path + " exists already";
      return Outcome::Exists;
    }
  }
  // The move comes before the write because SaveScene finds the scene by the name it is saved
  // under.
  Rename(objects, scene, name);
  if (!objects.SaveScene(name, &whyNot)) {
    Rename(objects, name, scene);
    report = "Not saved: " + (whyNot.empty() ? std::string("the scene could not be written") : whyNot);
    return Outcome::Failed;
  }
  // The history follows only once the file is written, so the failure path above has just the
  // manager to restore.
  history.Rename(scene, name);
  history.MarkSaved(name);
  report = "Saved to " + GameObjectManager::SavedFile(name);
  return Outcome::Done;
}

}  // namespace Nimb
