#include "scenes/GameObjectManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/SoundEvent.h"
#include "audio/SoundSystem.h"
#include "engine/Engine.h"
#include "engine/Keyboard.h"
#include "gameplay/Camera.h"
#include "objects/Behavior.h"
#include "objects/EventManager.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Graphics.h"
#include "rendering/ResourceManager.h"
#include "rendering/Sprite.h"
#include "scenes/Deserializer.h"

namespace Nimb {

namespace {

const char* const UiOverlay = "UI_Overlay";
const char* const PauseMenuOverlay = "PauseMenu_Overlay";
const char* const TransitionOverlay = "Transition_Overlay";
const char* const QuittingOverlay = "Quitting_Overlay";
const char* const OptionsOverlay = "Options_Overlay";
const char* const HowToPlayOverlay = "HowToPlay_Overlay";

bool IsSplashScene(const std::string& name) {
  return name == "VarholtLogo" || name == "FmodLogo" || name == "NimbLogo";
}

// Scenes over which the HUD is never drawn.
bool HidesHud(const std::string& name) {
  return name == "MainMenu" || name == "Lose_Scene" || name == "Win_Scene" || IsSplashScene(name) ||
         name == "Credits";
}

// Opacity of a fade picture: its sprite's, or 0 without a sprite.
float FadeAlpha(GameObject& object) {
  auto* sprite = object.GetComponentAs<Sprite>();
  return sprite ? sprite->Alpha : 0.0f;
}

// NaN weights (which no file can hold, but the editor could make) sort last instead of breaking
// the ordering the sort relies on.
float SortKey(float weight) { return std::isnan(weight) ? std::numeric_limits<float>::infinity() : weight; }

}  // namespace

GameObjectManager::GameObjectManager(Engine& engine) : engine(engine), graphics(engine.Get<Graphics>()) {}

GameObjectManager::~GameObjectManager() {
  for (auto& [name, list] : Scenes)
    for (auto it = list.rbegin(); it != list.rend(); ++it) delete *it;
  for (GameObject* object : removed) delete object;
  for (GameObject* prototype : Archetypes) delete prototype;
}

void GameObjectManager::Init() {
  Fullscreen = true;
  Paused = false;
  keyboard = engine.Get<Keyboard>();
  soundSystem = engine.Get<SoundSystem>();
  camera = engine.Get<Camera>();
  // Each file names its overlay inside; the order is the order they are read in.
  if (Deserializer* reader = Reader())
    for (const char* file : {"./Data/UI.json", "./Data/PauseMenu.json", "./Data/Transition.json",
                             "./Data/Quitting.json", "./Data/Options.json", "./Data/HowToPlay.json"})
      reader->PendingFiles.push_back(file);
  // The win celebration's picture, ready before any level needs it.
  if (auto* resources = engine.Get<ResourceManager>()) resources->LoadSpriteSource("WinEffect");
}

void GameObjectManager::Update(float dt) {
  SkipSplashOnSpace();
  SetCursorMode();
  if (!TransitionActive) {
    UpdateObjects(StepDt);
    CountDownSplash(dt);
  }
  if (TransitionActive) {
    if (!Paused) {
      UpdateTransition(dt);
      if (TransitionReached(1.0f)) Swap();
    }
    UpdateMenuOverlays(dt);
  }
  ReleaseRemovedObjects();
}

void GameObjectManager::Swap() {
  if (!CurrentScene.empty()) {
    UnloadScene(CurrentScene);
    if (EndAudioEvent) {
      EventManager::Instance().Post(*EndAudioEvent);
      EventManager::Instance().Dispatch(*EndAudioEvent);
    }
  }
  LoadScene(NextScene);
}

void GameObjectManager::UpdateObjects(float dt) {
  if (Paused) {
    // Only the player's own controls run, so the player can still turn in place.
    if (GameObject* player = FindObject("Player"))
      if (Behavior* behavior = GetBehavior(*player);
          behavior && behavior->GetBehaviorType() == PlayerControllerBehavior)
        behavior->OnUpdate(dt);
  } else {
    ObjectList& list = Scenes[CurrentScene];
    const bool credits = CurrentScene == "Credits";
    for (std::size_t i = 0; i < list.size();) {
      GameObject* object = list[i];
      MarkFinishedSparkle(*object);
      if (object->MarkedForDeletion) {
        RemoveAt(list, i);
        continue;
      }
      if (credits) ScrollCredits(*object);
      object->Update(dt);
      if (credits) CheckCreditsEnd();
      ++i;
    }
    CheckCollisions();
    SortCurrentScene();
  }
  WalkOverlay(Scenes[UiOverlay], dt);
  UpdateMenuOverlays(dt);
}

void GameObjectManager::UpdateMenuOverlays(float dt) {
  if (Paused && !OptionsOpen && !Quitting && !HowToPlayOpen) WalkOverlay(Scenes[PauseMenuOverlay], dt);
  if (Quitting) WalkOverlay(Scenes[QuittingOverlay], dt);
  if (OptionsOpen) WalkOverlay(Scenes[OptionsOverlay], dt);
  if (HowToPlayOpen) WalkOverlay(Scenes[HowToPlayOverlay], dt);
}

void GameObjectManager::WalkOverlay(ObjectList& list, float dt) {
  for (std::size_t i = 0; i < list.size();) {
    GameObject* object = list[i];
    if (object->MarkedForDeletion) {
      RemoveAt(list, i);
      continue;
    }
    object->Update(dt);
    PinToCamera(*object);
    ++i;
  }
}

void GameObjectManager::RemoveAt(ObjectList& list, std::size_t index) {
  // Effects and the editor may still point at it: it is deleted at the end of the step, or when
  // its last holder lets go.
  removed.push_back(list[index]);
  list[index] = list.back();
  list.pop_back();
}

void GameObjectManager::PinToCamera(GameObject& object) {
  auto* transform = object.GetComponentAs<Transform>();
  if (!transform) return;
  if (!camera) camera = engine.Get<Camera>();
  const Vec2 position = camera ? camera->Position : Vec2(0.0f, 0.0f);
  transform->Translation = Vec2(position.x + transform->UI_Offsets.x, position.y + transform->UI_Offsets.y);
  transform->IsDirty = true;
}

void GameObjectManager::Draw() {
  if (CurrentScene == "Credits")
    for (GameObject* object : Scenes[CurrentScene]) PinToCamera(*object);
  if (!graphics) return;
  // Scene, HUD, fade picture, menu pages: DrawOrder is the one place that decides.
  DrawList(DrawOrder());
}

ObjectList GameObjectManager::DrawOrder() {
  ObjectList order = Scenes[CurrentScene];
  const auto append = [&order](const ObjectList& list) {
    order.insert(order.end(), list.begin(), list.end());
  };
  if (HudShown()) append(Scenes[UiOverlay]);
  if (TransitionActive) append(Scenes[TransitionOverlay]);
  for (const char* page : MenuPagesShown()) append(Scenes[page]);
  return order;
}

bool GameObjectManager::HudShown() const { return !HidesHud(CurrentScene) && !Paused && !TransitionActive; }

std::vector<const char*> GameObjectManager::MenuPagesShown() const {
  std::vector<const char*> pages;
  // The pause menu stays under an open how-to-play page; options and quit replace it; a fade
  // hides it.
  if (Paused && !OptionsOpen && !Quitting && !TransitionActive && !IsSplashScene(CurrentScene))
    pages.push_back(PauseMenuOverlay);
  if (Quitting) pages.push_back(QuittingOverlay);
  if (OptionsOpen) pages.push_back(OptionsOverlay);
  if (HowToPlayOpen) pages.push_back(HowToPlayOverlay);
  return pages;
}

void GameObjectManager::DrawList(const ObjectList& list) {
  for (GameObject* object : list) object->Draw(*graphics);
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

GameObject* GameObjectManager::NewArchetype() {
  auto* prototype = new GameObject();
  Archetypes.push_back(prototype);
  return prototype;
}

GameObject* GameObjectManager::FindArchetype(const std::string& name) const {
  for (GameObject* prototype : Archetypes)
    if (prototype->Name == name) return prototype;
  return nullptr;
}

GameObject* GameObjectManager::FindObject(const std::string& name) {
  for (GameObject* object : Scenes[CurrentScene])
    if (object->Name == name) return object;
  return nullptr;
}

GameObject* GameObjectManager::GetSceneObject(const std::string& sceneName, std::int64_t index) {
  const ObjectList& list = Scenes[sceneName];
  if (index < 0 || static_cast<std::uint64_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)];
}

ObjectList GameObjectManager::GetSceneObjects(const std::string& sceneName) { return Scenes[sceneName]; }

void GameObjectManager::SortCurrentScene() {
  ObjectList& list = Scenes[CurrentScene];
  std::stable_sort(list.begin(), list.end(), [](const GameObject* a, const GameObject* b) {
    return SortKey(a->LayerWeight) < SortKey(b->LayerWeight);
  });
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
}

void GameObjectManager::DestroyOrKeep(GameObject* object) {
  if (holds.count(object))
    removed.push_back(object);
  else
    delete object;
}

std::string GameObjectManager::SavePath(const std::string& sceneName) {
  if (sceneName == PauseMenuOverlay) return "./Data/PauseMenu.json";
  if (sceneName == UiOverlay) return "./Data/UI.json";
  return "./Data/" + sceneName + ".json";
}

bool GameObjectManager::SaveScene(const std::string& sceneName) {
  Deserializer* reader = Reader();
  return reader && reader->WriteScene(SavePath(sceneName), sceneName);
}

void GameObjectManager::SetStartAudio(const std::string& path, const std::string& label) {
  StartAudio[0] = path;
  StartAudio[1] = label;
  StartAudioEvent = std::make_unique<SoundEvent>(path, label, 0);
}

void GameObjectManager::SetEndAudio(const std::string& path, const std::string& label) {
  EndAudio[0] = path;
  EndAudio[1] = label;
  EndAudioEvent = std::make_unique<SoundEvent>(path, label, 0);
}

void GameObjectManager::SetCollectibleTotal(const std::string& sceneName, std::int32_t total) {
  collectibleTotals[sceneName] = total;
}

const std::int32_t* GameObjectManager::GetCollectibleTotal(const std::string& sceneName) const {
  const auto it = collectibleTotals.find(sceneName);
  return it == collectibleTotals.end() ? nullptr : &it->second;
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

bool GameObjectManager::TransitionReached(float threshold) {
  for (GameObject* object : Scenes[TransitionOverlay]) {
    const float alpha = FadeAlpha(*object);
    if (threshold >= 1.0f) {
      if (alpha < threshold) return false;
    } else if (threshold <= 0.5f) {
      if (alpha > threshold) return false;
    }
  }
  return true;
}

std::string GameObjectManager::LoadingPicture(const std::string& nextScene) {
  if (nextScene == "MainMenu" || nextScene == "FmodLogo" || nextScene == "VarholtLogo" ||
      nextScene == "NimbLogo" || nextScene == "Credits" || nextScene == "Lose_Scene" ||
      nextScene == "Win_Scene")
    return "BlackScreen";
  if (nextScene == "Level_1") return "Level1Loading";
  if (nextScene == "Level_2") return "Level2Loading";
  return "";
}

void GameObjectManager::SetLoadingScreen() {
  const std::string picture = LoadingPicture(NextScene);
  if (picture.empty()) return;
  ObjectList& fade = Scenes[TransitionOverlay];
  if (fade.empty()) return;
  if (auto* sprite = fade.front()->GetComponentAs<Sprite>()) sprite->SetSpriteSource(picture);
}

Deserializer* GameObjectManager::Reader() { return engine.Get<Deserializer>(); }

// The fade itself arrives with scene transitions.
void GameObjectManager::UpdateTransition(float) {}
// The splash sequence arrives with the game flow.
void GameObjectManager::SkipSplashOnSpace() {}
// The cursor mode arrives with the game flow.
void GameObjectManager::SetCursorMode() {}
// The splash countdown arrives with the game flow.
void GameObjectManager::CountDownSplash(float) {}
// The credits scroll arrives with the game flow.
void GameObjectManager::ScrollCredits(GameObject&) {}
// The end of the credits arrives with the game flow.
void GameObjectManager::CheckCreditsEnd() {}
// Finished sparkles are marked once the Timer component exists.
void GameObjectManager::MarkFinishedSparkle(GameObject&) {}
// The player collision pass arrives with collision handling.
void GameObjectManager::CheckCollisions() {}

void GameObjectManager::SetPaused(bool paused) {
  if (IsSplashScene(CurrentScene) || TransitionActive) return;
  Paused = paused;
  if (!paused) {
    OptionsOpen = false;
    HowToPlayOpen = false;
  }
  // Flipped, not set: the music bus follows every successful call, whatever state it was in.
  SoundSystem* sound = soundSystem ? soundSystem : engine.Get<SoundSystem>();
  if (!sound) return;
  sound->SetBusPaused("bus:/Music", !sound->IsBusPaused("bus:/Music"));
  sound->PlayEvent(paused ? "event:/MenuOpen" : "event:/MenuClose");
}

void GameObjectManager::SetQuitting(bool quitting) {
  if (IsSplashScene(CurrentScene) || CurrentScene == "StartToBlack" || TransitionActive) return;
  Quitting = quitting;
  if (quitting) {
    OptionsOpen = false;
    HowToPlayOpen = false;
  }
}

}  // namespace Nimb
