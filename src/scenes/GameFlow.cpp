#include "scenes/GameFlow.h"

#include "audio/SoundEvent.h"
#include "audio/SoundSystem.h"
#include "engine/Engine.h"
#include "engine/Keyboard.h"
#include "engine/Window.h"
#include "objects/Behavior.h"
#include "objects/EventManager.h"
#include "objects/GameObject.h"
#include "rendering/Sprite.h"
#include "scenes/GameNames.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

namespace {

// Scenes over which the HUD is never drawn.
bool HidesHud(const std::string& name) {
  return name == Names::MainMenu || name == Names::LoseScene || name == Names::WinScene ||
         Names::IsSplashScene(name) || name == Names::Credits;
}

// Opacity of a fade picture: its sprite's, or 0 without a sprite.
float FadeAlpha(GameObject& object) {
  auto* sprite = object.GetComponentAs<Sprite>();
  return sprite ? sprite->Alpha : 0.0f;
}

}  // namespace

GameFlow::GameFlow(Engine& engine, GameObjectManager& objects) : engine(engine), objects(objects) {}

GameFlow::~GameFlow() = default;

void GameFlow::Init() {
  Fullscreen = true;
  Paused = false;
  keyboard = engine.Get<Keyboard>();
  soundSystem = engine.Get<SoundSystem>();
  // Closing the window while paused asks first; escape toggles the pause menu.
  Window::SetCloseHook([this] {
    if (!Paused) return false;
    SetQuitting(true);
    return true;
  });
  Keyboard::SetEscapeHook([this] { SetPaused(!Paused); });
}

void GameFlow::Update(float dt) {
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
}

void GameFlow::Swap() {
  if (!objects.CurrentScene.empty()) {
    objects.UnloadScene(objects.CurrentScene);
    if (EndAudioEvent) Send(*EndAudioEvent);
  }
  objects.LoadScene(NextScene);
}

void GameFlow::Send(SoundEvent& event) {
  EventManager::Instance().Post(event);
  EventManager::Instance().Dispatch(event);
}

void GameFlow::UpdateObjects(float dt) {
  if (Paused) {
    // Only the player's own controls run, so the player can still turn in place.
    if (GameObject* player = objects.FindObject("Player"))
      if (Behavior* behavior = GetBehavior(*player);
          behavior && behavior->GetBehaviorType() == PlayerControllerBehavior)
        behavior->OnUpdate(dt);
  } else {
    UpdateScene(dt);
  }
  objects.WalkOverlay(Names::UiOverlay, dt);
  UpdateMenuOverlays(dt);
}

void GameFlow::UpdateScene(float dt) {
  const bool credits = objects.CurrentScene == Names::Credits;
  // The length is read again after every object: an update may add objects to the list.
  ObjectList* list = objects.FindList(objects.CurrentScene);
  for (std::size_t i = 0; list && i < list->size();) {
    GameObject* object = (*list)[i];
    objects.MarkFinishedSparkle(*object);
    if (object->MarkedForDeletion) {
      objects.RemoveAt(*list, i);
      continue;
    }
    if (credits) ScrollCredits(*object);
    object->Update(dt);
    if (credits) CheckCreditsEnd();
    ++i;
  }
  objects.CheckCollisions();
  objects.SortCurrentScene();
}

void GameFlow::UpdateMenuOverlays(float dt) {
  if (Paused && !OptionsOpen && !Quitting && !HowToPlayOpen) objects.WalkOverlay(Names::PauseMenuOverlay, dt);
  if (Quitting) objects.WalkOverlay(Names::QuittingOverlay, dt);
  if (OptionsOpen) objects.WalkOverlay(Names::OptionsOverlay, dt);
  if (HowToPlayOpen) objects.WalkOverlay(Names::HowToPlayOverlay, dt);
}

void GameFlow::PrepareDraw() {
  if (objects.CurrentScene != Names::Credits) return;
  if (ObjectList* list = objects.FindList(objects.CurrentScene))
    for (GameObject* object : *list) objects.PinToCamera(*object);
}

ObjectList GameFlow::DrawOrder() const {
  ObjectList order;
  const auto append = [this, &order](const std::string& name) {
    if (const ObjectList* list = objects.FindList(name))
      order.insert(order.end(), list->begin(), list->end());
  };
  append(objects.CurrentScene);
  if (HudShown()) append(Names::UiOverlay);
  if (TransitionActive) append(Names::TransitionOverlay);
  for (const char* page : MenuPagesShown()) append(page);
  return order;
}

bool GameFlow::HudShown() const { return !HidesHud(objects.CurrentScene) && !Paused && !TransitionActive; }

std::vector<const char*> GameFlow::MenuPagesShown() const {
  std::vector<const char*> pages;
  // The pause menu stays under an open how-to-play page; options and quit replace it; a fade
  // hides it.
  if (Paused && !OptionsOpen && !Quitting && !TransitionActive && !Names::IsSplashScene(objects.CurrentScene))
    pages.push_back(Names::PauseMenuOverlay);
  if (Quitting) pages.push_back(Names::QuittingOverlay);
  if (OptionsOpen) pages.push_back(Names::OptionsOverlay);
  if (HowToPlayOpen) pages.push_back(Names::HowToPlayOverlay);
  return pages;
}

bool GameFlow::TransitionReached(float threshold) const {
  const ObjectList* fade = objects.FindList(Names::TransitionOverlay);
  if (!fade) return true;
  for (GameObject* object : *fade) {
    const float alpha = FadeAlpha(*object);
    if (threshold >= 1.0f) {
      if (alpha < threshold) return false;
    } else if (threshold <= 0.5f) {
      if (alpha > threshold) return false;
    }
  }
  return true;
}

std::string GameFlow::LoadingPicture(const std::string& nextScene) {
  if (nextScene == Names::MainMenu || nextScene == Names::FmodLogo || nextScene == Names::VarholtLogo ||
      nextScene == Names::NimbLogo || nextScene == Names::Credits || nextScene == Names::LoseScene ||
      nextScene == Names::WinScene)
    return "BlackScreen";
  if (nextScene == Names::Level1) return "Level1Loading";
  if (nextScene == Names::Level2) return "Level2Loading";
  return "";
}

void GameFlow::SetLoadingScreen() {
  const std::string picture = LoadingPicture(NextScene);
  if (picture.empty()) return;
  const ObjectList* fade = objects.FindList(Names::TransitionOverlay);
  if (!fade || fade->empty()) return;
  if (auto* sprite = fade->front()->GetComponentAs<Sprite>()) sprite->SetSpriteSource(picture);
}

void GameFlow::SetStartAudio(const std::string& path, const std::string& label) {
  StartAudio[0] = path;
  StartAudio[1] = label;
  StartAudioEvent = std::make_unique<SoundEvent>(path, label, 0);
}

void GameFlow::SetEndAudio(const std::string& path, const std::string& label) {
  EndAudio[0] = path;
  EndAudio[1] = label;
  EndAudioEvent = std::make_unique<SoundEvent>(path, label, 0);
}

SoundSystem* GameFlow::Sound() {
  if (!soundSystem) soundSystem = engine.Get<SoundSystem>();
  return soundSystem;
}

void GameFlow::SetPaused(bool paused) {
  if (Names::IsSplashScene(objects.CurrentScene) || TransitionActive) return;
  Paused = paused;
  if (!paused) {
    OptionsOpen = false;
    HowToPlayOpen = false;
  }
  // Flipped, not set: the music bus follows every successful call, whatever state it was in.
  SoundSystem* sound = Sound();
  if (!sound) return;
  sound->SetBusPaused(Names::MusicBus, !sound->IsBusPaused(Names::MusicBus));
  sound->PlayEvent(paused ? Names::MenuOpenEvent : Names::MenuCloseEvent);
}

void GameFlow::SetQuitting(bool quitting) {
  if (Names::IsSplashScene(objects.CurrentScene) || objects.CurrentScene == Names::StartToBlack ||
      TransitionActive)
    return;
  Quitting = quitting;
  if (quitting) {
    OptionsOpen = false;
    HowToPlayOpen = false;
  }
}

// The fade itself arrives with scene transitions.
void GameFlow::UpdateTransition(float) {}
// The splash sequence arrives with the game flow.
void GameFlow::SkipSplashOnSpace() {}
// The cursor mode arrives with the game flow.
void GameFlow::SetCursorMode() {}
// The splash countdown arrives with the game flow.
void GameFlow::CountDownSplash(float) {}
// The credits scroll arrives with the game flow.
void GameFlow::ScrollCredits(GameObject&) {}
// The end of the credits arrives with the game flow.
void GameFlow::CheckCreditsEnd() {}

}  // namespace Nimb
