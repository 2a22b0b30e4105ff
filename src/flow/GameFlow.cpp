#include "flow/GameFlow.h"

#include <cstdio>
#include <utility>

#include "audio/SoundEvent.h"
#include "audio/SoundSystem.h"
#include "engine/Engine.h"
#include "engine/Keyboard.h"
#include "engine/Mouse.h"
#include "engine/Window.h"
#include "gameplay/Collectible.h"
#include "gameplay/CollisionSystem.h"
#include "gameplay/ToyTally.h"
#include "objects/Behavior.h"
#include "objects/EventManager.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "platform/PlayerSettings.h"
#include "rendering/Camera.h"
#include "rendering/DrawPrefetch.h"
#include "rendering/Graphics.h"
#include "rendering/ShaderConstants.h"
#include "rendering/ResourceManager.h"
#include "rendering/Sprite.h"
#include "rendering/VFX.h"
#include "scenes/Deserializer.h"
#include "objects/GameNames.h"
#include "scenes/HudState.h"
#include "ui/Button.h"
#include "ui/MenuFocus.h"

namespace Nimb {

namespace {

// Scenes over which the HUD is never drawn.
bool HidesHud(const std::string& name) {
  return name == Names::MainMenu || name == Names::LoseScene || name == Names::WinScene ||
         Names::IsSplashScene(name) || name == Names::Credits;
}

// Destinations whose fade-in plays no start audio.
bool SilentArrival(const std::string& name) { return Names::IsSplashScene(name) || name == Names::Credits; }

// Scenes on which the pointer is usable.
bool ShowsPointer(const std::string& name) {
  return name == Names::WinScene || name == Names::LoseScene || name == Names::MainMenu;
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
  Fullscreen = GetPlayerSettings().Fullscreen;  // the window starts as the player left it
  Paused = false;
  soundSystem = engine.Get<SoundSystem>();
  reader = engine.Get<Deserializer>();
  camera = engine.Get<Camera>();
  collisions = engine.Get<CollisionSystem>();
  graphics = engine.Get<Graphics>();
  hud = engine.Get<HudState>();
  effects = engine.Get<VFX>();
  focus = engine.Get<MenuFocus>();
  // Closing the window while paused asks first; escape toggles the pause menu.
  Window::SetCloseHook([this] {
    if (LeaveGuard && LeaveGuard([] { RequestClose(); })) return true;
    if (!Paused) return false;
    SetQuitting(true);
    return true;
  });
  Keyboard::SetEscapeHook([this] { OnEscape(); });
  // Each file names its overlay inside; the order is the order they are read in. The first scene
  // comes after them.
  if (reader)
    for (const Names::OverlayFile& file : Names::OverlayFiles) reader->PendingFiles.push_back(file.Path);
  objects.LoadScene(Names::StartToBlack);
  // The win celebration's picture (8 MB) is not held through every scene: it is decoded when the
  // fireworks first show, and goes with the scene change after them.
  resources = engine.Get<ResourceManager>();
}

void GameFlow::PinToView() {
  // The camera follow has moved the view since the overlays' update.
  for (const std::string& name : DrawnLists())
    if (name != objects.CurrentScene || name == Names::Credits)
      if (ObjectList* list = objects.FindList(name))
        for (GameObject* object : *list) PinToCamera(*object);
  if (GameObject* backdrop = PageBackdrop()) PinToCamera(*backdrop);
}

void GameFlow::Draw() {
  if (!graphics) return;
  if (!camera) {
    graphics->DrawObjects(DrawOrder());
    return;
  }
  // What hangs on the view is drawn on the screen's scale, so that the free camera's zoom scales
  // the level and leaves the HUD, the menus and the fade picture as they are.
  ShaderConstants& constants = GetShaderConstants();
  const Mat4 view = constants.CameraMatrix;
  const ObjectList order = DrawOrder();
  const DrawPrefetch prefetch(order);
  for (std::size_t at = 0; at < order.size(); ++at) {
    prefetch.Ahead(at);
    GameObject* object = order[at];
    if (!object) continue;
    constants.CameraMatrix = Camera::IsPinned(*object) ? camera->ScreenMatrix : view;
    object->Draw(*graphics);
  }
  constants.CameraMatrix = view;
}

void GameFlow::WalkOverlay(const std::string& listName, float dt) {
  if (focus) focus->BeginGroup();
  objects.WalkList(listName, [&](GameObject& object) {
    object.Update(dt);
    PinToCamera(object);
    return true;
  });
}

bool GameFlow::SceneRead() const { return reader && reader->SceneLoaded; }

void GameFlow::PinToCamera(GameObject& object) {
  if (camera) camera->Pin(object);
}

void GameFlow::Update(float dt) {
  StepObjects(dt);
  StepCollisions();
  StepFlow(dt);
}

void GameFlow::StepObjects(float) {
  SkipSplashOnSpace();
  SkipCredits();
  SetCursorMode();
  objectsStepped = !TransitionActive;
  sceneWalked = false;
  if (objectsStepped) UpdateObjects(StepDt);
}

void GameFlow::StepCollisions() {
  if (!sceneWalked) return;
  if (collisions)
    if (const ObjectList* scene = objects.FindList(objects.CurrentScene))
      collisions->CheckPlayerCollisions(*scene);
  // A response may have added effect objects.
  objects.SortCurrentScene();
}

void GameFlow::StepFlow(float dt) {
  if (objectsStepped) CountDownSplash(dt);
  if (TransitionActive) {
    if (!Paused) {
      // The reader runs before this update: a destination queued by the last step's swap that
      // left SceneLoaded clear could not be read.
      if (swapped && !SceneRead()) RecoverFromUnreadScene();
      UpdateTransition(dt);
      // One swap per change: a destination that cannot be read is not asked for again (nor its
      // end audio sent again) in every step. A fade without any picture swaps at once.
      if (TransitionActive && !swapped && FadeOpaque()) Swap();
      if (swapped && !toyLinesShown && SceneRead()) ShowToyLines();
    }
    UpdateMenuOverlays(dt);
  }
}

void GameFlow::Swap() {
  swapped = true;
  toyLinesShown = false;
  if (!objects.CurrentScene.empty()) {
    objects.UnloadScene(objects.CurrentScene);
    Send(objects.EndAudio);
  }
  objects.LoadScene(NextScene);
  // The pictures and sounds only the old scene used go now; the next one's are decoded behind
  // the fade.
  if (resources) resources->FollowSceneSwap(NextScene);
  if (SoundSystem* sound = Sound()) sound->FollowSceneSwap(NextScene);
}

void GameFlow::ShowToyLines() {
  toyLinesShown = true;
  if (const ObjectList* scene = objects.FindList(objects.CurrentScene))
    for (GameObject* object : *scene)
      if (auto* tally = dynamic_cast<ToyTally*>(GetBehavior(*object))) tally->Show();
}

void GameFlow::RecoverFromUnreadScene() {
  // First the scene the change started from, then the main menu; after that there is nothing left
  // to try and the fade ends over an empty scene rather than stay opaque for ever. The start scene
  // and the splash screens would only ask for the same change again: they go on to the menu.
  const bool leadsOn = PreviousScene == Names::StartToBlack || Names::IsSplashScene(PreviousScene);
  std::string fallback;
  if (recoveries == 0 && !PreviousScene.empty() && PreviousScene != NextScene && !leadsOn)
    fallback = PreviousScene;
  else if (recoveries <= 1 && NextScene != Names::MainMenu)
    fallback = Names::MainMenu;
  ++recoveries;
  // Said once for each scene until it is read again: the start scene asks for the first splash
  // screen again as soon as it is back.
  const bool tell = unreadScenes.insert(NextScene).second;
  if (fallback.empty()) {
    if (tell)
      std::fprintf(stderr, "scene change: '%s' could not be read and nothing is left to go back to\n",
                   NextScene.c_str());
    TransitionActive = false;
    return;
  }
  if (tell)
    std::fprintf(stderr, "scene change: '%s' could not be read (./Data/%s.json); going to '%s' instead\n",
                 NextScene.c_str(), NextScene.c_str(), fallback.c_str());
  NextScene = fallback;
  objects.LoadScene(NextScene);
}

void GameFlow::EndTransition() {
  TransitionActive = false;
  unreadScenes.erase(NextScene);
  if (!SilentArrival(NextScene)) Send(objects.StartAudio);
}

bool GameFlow::FadeOpaque() const {
  if (const ObjectList* fade = objects.FindList(Names::TransitionOverlay))
    for (GameObject* object : *fade)
      if (auto* sprite = object->GetComponentAs<Sprite>(); sprite && sprite->Alpha < 1.0f) return false;
  return true;
}

void GameFlow::ChangeScene(const std::string& name) {
  // A copy first: `name` may be one of the fields set below (Restart passes PreviousScene).
  const std::string destination = name;
  if (LeaveGuard && LeaveGuard([this, destination] { StartChange(destination); })) return;
  StartChange(destination);
}

void GameFlow::Close() {
  if (LeaveGuard && LeaveGuard([] { RequestClose(); })) return;
  RequestClose();
}

void GameFlow::StartChange(const std::string& destination) {
  // A fade does not advance while paused, and the pause cannot be closed during a fade: close it
  // now so that the change goes through.
  if (Paused) ApplyPause(false);
  if (destination == Names::LoseScene && objects.CurrentScene != Names::LoseScene)
    lostLevel = objects.CurrentScene;
  TransitionActive = true;
  PreviousScene = objects.CurrentScene;
  NextScene = destination;
  SetLoadingScreen();
  if (reader) reader->SceneLoaded = false;
  swapped = false;
  recoveries = 0;
  creditsRolled = 0.0f;
  // A new scene starts with nothing collected and an empty effects pool. A level left keeps its
  // toys for the run's summary; the main menu begins a new run.
  if (hud) {
    if (const std::int32_t* total = objects.GetCollectibleTotal(PreviousScene))
      hud->Toys.Leave(PreviousScene, hud->CollectedCount, *total);
    if (destination == Names::MainMenu)
      hud->Toys.Clear();
    else
      hud->Toys.Enter(destination);
    hud->CollectedCount = 0;
  }
  if (effects) effects->ResetPool();
}

void GameFlow::Restart() { ChangeScene(lostLevel.empty() ? PreviousScene : lostLevel); }

void GameFlow::AdvanceSplash() {
  const std::string& current = objects.CurrentScene;
  const char* next = nullptr;
  if (current == Names::VarholtLogo)
    next = Names::FmodLogo;
  else if (current == Names::FmodLogo)
    next = Names::NimbLogo;
  else if (current == Names::NimbLogo)
    next = Names::MainMenu;
  if (!next) return;
  FadeSpeed = SplashFadeSpeed;
  ChangeScene(next);
  SplashTimer = 1.0f;
}

void GameFlow::Send(const SceneAudio& audio) {
  if (!audio.Set) return;
  SoundEvent event(audio.Path, audio.Label, 0);
  EventManager::Instance().Dispatch(event);
}

void GameFlow::UpdateObjects(float dt) {
  if (Paused) {
    // Only the player's own controls run, so the player can still turn in place.
    if (GameObject* player = objects.FindObject(Names::Player))
      if (Behavior* behavior = GetBehavior(*player);
          behavior && behavior->GetBehaviorType() == PlayerControllerBehavior)
        behavior->OnUpdate(dt);
  } else {
    UpdateScene(dt);
  }
  WalkOverlay(Names::UiOverlay, dt);
  UpdateMenuOverlays(dt);
}

void GameFlow::UpdateScene(float dt) {
  const bool credits = objects.CurrentScene == Names::Credits;
  if (focus) focus->BeginGroup();
  objects.WalkList(objects.CurrentScene, [&](GameObject& object) {
    MarkFinishedSparkle(object);
    if (object.MarkedForDeletion) return false;
    if (credits) ScrollCredits(object, dt);
    if (Behavior* behavior = GetBehavior(object); behavior && behavior->GetBehaviorType() == ButtonBehavior)
      // Asked for each button: one earlier in the walk may have opened a page.
      static_cast<Button*>(behavior)->Covered = PageOpen();
    object.Update(dt);
    if (credits) CheckCreditsEnd();
    return true;
  });
  if (credits && !CreditsMarker()) {
    // No credits object can say where the roll is: the roll itself ends them.
    creditsRolled += Keyboard::IsKeyDown(Keys::Space) ? CreditsHeldSpeed : dt * CreditsRate;
    if (creditsRolled >= CreditsEndY) ChangeScene(Names::MainMenu);
  }
  sceneWalked = true;
}

bool GameFlow::PageOpen() const { return OptionsOpen || HowToPlayOpen || Quitting; }

void GameFlow::UpdateMenuOverlays(float dt) {
  if (Paused && !OptionsOpen && !Quitting && !HowToPlayOpen) WalkOverlay(Names::PauseMenuOverlay, dt);
  if (Quitting) WalkOverlay(Names::QuittingOverlay, dt);
  if (OptionsOpen) WalkOverlay(Names::OptionsOverlay, dt);
  if (HowToPlayOpen) WalkOverlay(Names::HowToPlayOverlay, dt);
}

std::vector<std::string> GameFlow::DrawnLists() const {
  // Scene, HUD, fade picture, menu pages: the one place that decides.
  std::vector<std::string> lists{objects.CurrentScene};
  if (HudShown()) lists.emplace_back(Names::UiOverlay);
  if (TransitionActive) lists.emplace_back(Names::TransitionOverlay);
  for (const char* page : MenuPagesShown()) lists.emplace_back(page);
  return lists;
}

ObjectList GameFlow::DrawOrder() const {
  ObjectList order;
  GameObject* backdrop = PageBackdrop();
  for (const std::string& name : DrawnLists())
    if (const ObjectList* list = objects.FindList(name)) {
      if (backdrop && name != objects.CurrentScene) {
        order.push_back(backdrop);
        backdrop = nullptr;
      }
      order.insert(order.end(), list->begin(), list->end());
    }
  return order;
}

GameObject* GameFlow::PageBackdrop() const {
  if (!Paused || Quitting || TransitionActive || !(OptionsOpen || HowToPlayOpen) ||
      Names::IsSplashScene(objects.CurrentScene))
    return nullptr;
  const ObjectList* pause = objects.FindList(Names::PauseMenuOverlay);
  if (!pause) return nullptr;
  for (GameObject* object : *pause)
    if (object && object->Name == Names::PauseDim) return object;
  return nullptr;
}

bool GameFlow::HudShown() const { return !HidesHud(objects.CurrentScene) && !Paused && !TransitionActive; }

std::vector<const char*> GameFlow::MenuPagesShown() const {
  std::vector<const char*> pages;
  // A page opened from the pause menu replaces it (only its dim stays, see PageBackdrop); a fade
  // hides it.
  if (Paused && !PageOpen() && !TransitionActive && !Names::IsSplashScene(objects.CurrentScene))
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

SoundSystem* GameFlow::Sound() {
  if (!soundSystem) soundSystem = engine.Get<SoundSystem>();
  return soundSystem;
}

void GameFlow::SetPaused(bool paused) {
  if (Names::IsSplashScene(objects.CurrentScene) || TransitionActive) return;
  ApplyPause(paused);
}

void GameFlow::ApplyPause(bool paused) {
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

void GameFlow::UpdateTransition(float dt) {
  objects.WalkList(Names::TransitionOverlay, [&](GameObject& object) {
    auto* sprite = object.GetComponentAs<Sprite>();
    float alpha = sprite ? sprite->Alpha : 0.0f;
    if (SceneRead()) {
      // Fading out over the new scene; the opacity is kept as computed, even below 0.
      alpha -= dt * FadeSpeed;
      if (sprite) sprite->Alpha = alpha;
      object.Update(dt);
      if (TransitionActive && TransitionReached(FadeInEnd)) EndTransition();
    } else {
      alpha += dt * FadeSpeed;
      if (sprite) sprite->Alpha = alpha;
      object.Update(dt);
    }
    PinToCamera(object);
    return true;
  });
  const ObjectList* fade = objects.FindList(Names::TransitionOverlay);
  // Without fade pictures the new scene shows as soon as it is read.
  if ((!fade || fade->empty()) && SceneRead() && TransitionActive) EndTransition();
}

void GameFlow::SkipSplashOnSpace() {
  if (Keyboard::IsKeyTriggered(Keys::Space)) AdvanceSplash();
}

void GameFlow::OnEscape() {
  if (Quitting) {
    SetQuitting(false);
    return;
  }
  // A page goes back to what it was opened from (the menu, or the pause menu), as its Back button
  // would; the top one first.
  if (HowToPlayOpen) {
    HowToPlayOpen = false;
    return;
  }
  if (OptionsOpen) {
    OptionsOpen = false;
    return;
  }
  if (objects.CurrentScene == Names::MainMenu) return;
  if (objects.CurrentScene == Names::Credits) {
    if (!TransitionActive) ChangeScene(Names::MainMenu);
    return;
  }
  SetPaused(!Paused);
}

void GameFlow::SkipCredits() {
  // A press counts, not a button held since before: held space only speeds the roll up.
  const bool down = Mouse::IsButtonDown(0);
  const bool clicked = down && !mouseWasDown;
  mouseWasDown = down;
  if (objects.CurrentScene != Names::Credits || TransitionActive) return;
  if (clicked || Keyboard::IsKeyTriggered(Keys::Space)) ChangeScene(Names::MainMenu);
}

void GameFlow::SetCursorMode() {
  const bool pointer = ShowsPointer(objects.CurrentScene) || Paused || Quitting;
  Window::SetCursorMode(pointer ? CursorMode::Normal : CursorMode::Disabled);
}

void GameFlow::CountDownSplash(float dt) {
  SplashTimer -= dt * SplashCountdownRate;
  if (objects.CurrentScene == Names::StartToBlack) {
    FadeSpeed = SplashFadeSpeed;
    ChangeScene(Names::VarholtLogo);
    SplashTimer = 1.0f;
  } else if (SplashTimer <= 0.5f * dt * SplashCountdownRate) {
    // Done once less than half a step is left: the float countdown from 1.0 would otherwise end a
    // step late (after 301 steps instead of 300) through rounding.
    AdvanceSplash();
  }
}

void GameFlow::ScrollCredits(GameObject& object, float dt) {
  CreditsSpeed = Keyboard::IsKeyDown(Keys::Space) ? CreditsHeldSpeed : dt * CreditsRate;
  auto* transform = object.GetComponentAs<Transform>();
  if (!transform) return;
  transform->UI_Offsets.y += CreditsSpeed;
  transform->IsDirty = true;
}

Transform* GameFlow::CreditsMarker() const {
  const ObjectList* list = objects.FindList(objects.CurrentScene);
  if (!list) return nullptr;
  if (list->size() > CreditsEndIndex)
    if (auto* transform = (*list)[CreditsEndIndex]->GetComponentAs<Transform>()) return transform;
  // Fewer than six objects, or a sixth without a transform: the last one that has one.
  for (auto it = list->rbegin(); it != list->rend(); ++it)
    if (auto* transform = (*it)->GetComponentAs<Transform>()) return transform;
  return nullptr;
}

void GameFlow::CheckCreditsEnd() {
  if (Transform* marker = CreditsMarker(); marker && marker->UI_Offsets.y >= CreditsEndY)
    ChangeScene(Names::MainMenu);
}

}  // namespace Nimb
