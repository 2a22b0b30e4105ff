#pragma once

#include <string>

#include "engine/ISystem.h"

namespace Nimb {

class Engine;

// Owns every live object, one ordered list per scene name, and carries the game's pause,
// menu and transition state.
class GameObjectManager : public ISystem {
 public:
  static constexpr SystemType Type = GameObjectManagerType;

  // The engine under construction; only its system list may be used before Init.
  explicit GameObjectManager(Engine& engine) : engine(engine) {}

  void Init() override {}
  void Update(float) override {}
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

  // Open or close the pause menu; refused on the splash screens and during a fade.
  void SetPaused(bool paused);
  // Open or close the quit confirmation; refused on the start and splash scenes and during a fade.
  void SetQuitting(bool quitting);

  std::string CurrentScene;
  std::string NextScene;
  std::string PreviousScene;
  bool Paused = false;
  bool TransitionActive = false;
  bool SceneLoaded = false;
  bool OptionsOpen = false;
  bool Quitting = false;
  bool Fullscreen = false;
  bool HowToPlayOpen = false;

 private:
  Engine& engine;
};

}  // namespace Nimb
