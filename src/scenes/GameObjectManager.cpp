#include "scenes/GameObjectManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/Engine.h"
#include "objects/GameObject.h"
#include "platform/DataFolders.h"
#include "scenes/Deserializer.h"
#include "objects/GameNames.h"

namespace Nimb {

namespace {

// NaN weights (which no file can hold, but the editor could make) sort last instead of breaking
// the ordering the sort relies on.
float SortKey(float weight) { return std::isnan(weight) ? std::numeric_limits<float>::infinity() : weight; }

bool LighterThan(const GameObject* a, const GameObject* b) {
  return SortKey(a->LayerWeight) < SortKey(b->LayerWeight);
}

// Whether the list is sorted as LighterThan sorts it: one pass, each object's weight read once
// (the check runs every step over the whole current scene).
bool InOrder(const ObjectList& list) {
  if (list.empty()) return true;
  float last = SortKey(list.front()->LayerWeight);
  for (std::size_t i = 1; i < list.size(); ++i) {
    const float key = SortKey(list[i]->LayerWeight);
    if (key < last) return false;
    last = key;
  }
  return true;
}

}  // namespace

GameObjectManager::GameObjectManager(Engine& engine) : engine(engine) {}

GameObjectManager::~GameObjectManager() {
  for (auto& [name, list] : Scenes)
    for (auto it = list.rbegin(); it != list.rend(); ++it) delete *it;
  for (GameObject* object : removed) delete object;
}

void GameObjectManager::Update(float) { ReleaseRemovedObjects(); }

ObjectList* GameObjectManager::FindList(const std::string& sceneName) {
  const auto it = Scenes.find(sceneName);
  return it == Scenes.end() ? nullptr : &it->second;
}

const ObjectList* GameObjectManager::FindList(const std::string& sceneName) const {
  const auto it = Scenes.find(sceneName);
  return it == Scenes.end() ? nullptr : &it->second;
}

void GameObjectManager::RemoveAt(ObjectList& list, std::size_t index) {
  // Effects and the editor may still point at it: it is deleted at the end of the step, or when
  // its last holder lets go.
  removed.push_back(list[index]);
  list[index] = list.back();
  list.pop_back();
}

GameObject* GameObjectManager::CreateObject(const std::string& sceneName) {
  auto* object = new GameObject();
  Scenes[sceneName].push_back(object);
  SortCurrentScene();
  return object;
}

void GameObjectManager::AddToScene(GameObject* object, const std::string& sceneName) {
  if (!object) return;
  // An object that had been taken out of a list is owned by the list again.
  removed.erase(std::remove(removed.begin(), removed.end(), object), removed.end());
  Scenes[sceneName].push_back(object);
}

GameObject* GameObjectManager::FindObject(const std::string& name) {
  // The length and the first character first: a scene of thousands is walked for a name or two
  // every step, and most names differ in one of them (the bytes of a short name are held in the
  // object's first cache line).
  const std::size_t length = name.size();
  if (const ObjectList* list = FindList(CurrentScene))
    for (GameObject* object : *list)
      if (object->Name.size() == length && (length == 0 || object->Name[0] == name[0]) &&
          object->Name == name)
        return object;
  return nullptr;
}

GameObject* GameObjectManager::GetSceneObject(const std::string& sceneName, std::int64_t index) {
  const ObjectList* list = FindList(sceneName);
  if (!list || index < 0 || static_cast<std::uint64_t>(index) >= list->size()) return nullptr;
  return (*list)[static_cast<std::size_t>(index)];
}

ObjectList GameObjectManager::GetSceneObjects(const std::string& sceneName) {
  const ObjectList* list = FindList(sceneName);
  return list ? *list : ObjectList();
}

void GameObjectManager::SortCurrentScene() {
  if (sortHolds > 0) {
    // The scene current now is the one to sort, even if another becomes current before the hold
    // ends (a file's objects exist before its scene becomes current).
    if (std::find(sortsWanted.begin(), sortsWanted.end(), CurrentScene) == sortsWanted.end())
      sortsWanted.push_back(CurrentScene);
    return;
  }
  SortScene(CurrentScene);
}

void GameObjectManager::SortScene(const std::string& sceneName) {
  ObjectList* list = FindList(sceneName);
  // A list in order stays as it is, which is also what a stable sort would leave; only an added
  // object, a changed weight or a swapped-out removal makes the sort run.
  if (!list || InOrder(*list)) return;
  std::stable_sort(list->begin(), list->end(), LighterThan);
}

void GameObjectManager::HoldSorting() { ++sortHolds; }

void GameObjectManager::ReleaseSorting() {
  if (sortHolds == 0 || --sortHolds > 0) return;
  std::vector<std::string> wanted;
  wanted.swap(sortsWanted);
  for (const std::string& sceneName : wanted) SortScene(sceneName);
}

void GameObjectManager::LoadScene(const std::string& name) {
  if (Deserializer* reader = Reader()) reader->PendingFiles.push_back("./Data/" + name + ".json");
  SortCurrentScene();
}

void GameObjectManager::UnloadScene(const std::string& name) {
  auto entry = Scenes.find(name);
  if (entry != Scenes.end()) {
    ObjectList list = std::move(entry->second);
    Scenes.erase(entry);
    for (auto it = list.rbegin(); it != list.rend(); ++it) DestroyOrKeep(*it);
  }
  collectibleTotals.erase(name);
  cameraSettings.erase(name);
}

void GameObjectManager::DestroyOrKeep(GameObject* object) {
  if (holds.count(object))
    removed.push_back(object);
  else
    delete object;
}

std::string GameObjectManager::SavePath(const std::string& sceneName, std::string* whyNot) {
  // The two overlays the editor saves go back to the files they were read from.
  if (sceneName == Names::PauseMenuOverlay || sceneName == Names::UiOverlay)
    for (const Names::OverlayFile& file : Names::OverlayFiles)
      if (sceneName == file.List) return file.Path;
  // The name comes from the scene file: it must not lead the save out of Data/, into one of its
  // folders or onto a hidden file.
  const char* fault = nullptr;
  if (sceneName.empty())
    fault = "it is empty";
  else if (sceneName.find('/') != std::string::npos || sceneName.find('\\') != std::string::npos)
    fault = "it holds a folder separator";
  else if (sceneName.find("..") != std::string::npos)
    fault = "it holds \"..\"";
  else if (sceneName.front() == '.')
    fault = "it starts with a dot";
  else if (sceneName.find(':') != std::string::npos)
    fault = "it names a drive";
  else if (std::any_of(sceneName.begin(), sceneName.end(),
                       [](char c) { return static_cast<unsigned char>(c) < ' ' || c == '\x7f'; }))
    fault = "it holds a control character";
  if (fault) {
    if (whyNot)
      *whyNot = "the scene name \"" + sceneName + "\" is not a plain file name inside ./Data/ (" + fault +
                "); nothing was written";
    return std::string();
  }
  return "./Data/" + sceneName + ".json";
}

bool GameObjectManager::SaveScene(const std::string& sceneName, std::string* reason) {
  std::string whyNot;
  const std::string path = SavePath(sceneName, &whyNot);
  if (path.empty()) {
    std::fprintf(stderr, "Not saved: %s\n", whyNot.c_str());
    if (reason) *reason = whyNot;
    return false;
  }
  return writer.WriteScene(path, sceneName, reason);
}

std::string GameObjectManager::SavedFile(const std::string& sceneName) {
  const std::string path = SavePath(sceneName);
  return path.empty() ? path : DataFolders::ForWriting(path);
}

std::string GameObjectManager::SnapshotScene(const std::string& sceneName) {
  return writer.SceneText(sceneName);
}

bool GameObjectManager::RestoreScene(const std::string& sceneName, const std::string& snapshot,
                                     std::vector<GameObject*>* built) {
  Deserializer* reader = Reader();
  if (!reader) return false;
  // The new objects are built into an empty list first: a snapshot that cannot be read leaves
  // the old objects where they were.
  ObjectList old = std::move(Scenes[sceneName]);
  Scenes[sceneName].clear();
  if (!snapshot.empty() && !reader->ReadSceneObjects(snapshot, sceneName, built)) {
    for (GameObject* object : Scenes[sceneName]) delete object;
    Scenes[sceneName] = std::move(old);
    if (built) built->clear();
    return false;
  }
  for (auto it = old.rbegin(); it != old.rend(); ++it) DestroyOrKeep(*it);
  return true;
}

void GameObjectManager::SetStartAudio(const std::string& path, const std::string& label) {
  StartAudio = {path, label, true};
}

void GameObjectManager::SetEndAudio(const std::string& path, const std::string& label) {
  EndAudio = {path, label, true};
}

void GameObjectManager::SetCollectibleTotal(const std::string& sceneName, std::int32_t total) {
  collectibleTotals[sceneName] = total;
}

const std::int32_t* GameObjectManager::GetCollectibleTotal(const std::string& sceneName) const {
  const auto it = collectibleTotals.find(sceneName);
  return it == collectibleTotals.end() ? nullptr : &it->second;
}

void GameObjectManager::SetCameraSettings(const std::string& sceneName, const CameraSettings& settings) {
  cameraSettings[sceneName] = settings;
}

const CameraSettings* GameObjectManager::GetCameraSettings(const std::string& sceneName) const {
  const auto it = cameraSettings.find(sceneName);
  return it == cameraSettings.end() ? nullptr : &it->second;
}

void GameObjectManager::HoldObject(GameObject* object) {
  if (object) ++holds[object];
}

void GameObjectManager::LetGoObject(GameObject* object) {
  const auto it = holds.find(object);
  if (it == holds.end()) return;
  // A removed object let go of is deleted at the end of the step, not in the middle of the
  // caller's work.
  if (--it->second == 0) holds.erase(it);
}

void GameObjectManager::ReleaseRemovedObjects() {
  std::size_t kept = 0;
  for (GameObject* object : removed) {
    if (holds.count(object))
      removed[kept++] = object;
    else
      delete object;
  }
  removed.resize(kept);
}

Deserializer* GameObjectManager::Reader() {
  if (!sceneReader) sceneReader = engine.Get<Deserializer>();
  return sceneReader;
}

}  // namespace Nimb
