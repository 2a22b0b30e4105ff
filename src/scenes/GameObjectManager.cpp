#include "scenes/GameObjectManager.h"

namespace Nimb {

namespace {
bool IsSplashScene(const std::string& name) {
  return name == "VarholtLogo" || name == "FmodLogo" || name == "NimbLogo";
}
}  // namespace

void GameObjectManager::SetPaused(bool paused) {
  if (IsSplashScene(CurrentScene) || TransitionActive) return;
  Paused = paused;
  if (!paused) {
    OptionsOpen = false;
    HowToPlayOpen = false;
  }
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
