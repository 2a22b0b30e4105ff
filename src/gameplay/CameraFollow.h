#pragma once

#include <string>

#include "engine/ISystem.h"
#include "engine/Math.h"

namespace Nimb {

class Camera;
class GameObject;
class GameObjectManager;
struct CameraSettings;

// The camera follow rule: in every step the camera eases towards the current scene's "Player",
// else its "WinEffect"; with neither it sits at (0, 0). A scene's camera settings move the point it
// eases towards: ahead of the cat in the direction it faces, and, with HoldHeight, at the height
// the cat last stood at until it lands elsewhere or leaves the dead zone.
class CameraFollow : public ISystem {
 public:
  static constexpr SystemType Type = CameraFollowType;

  // Resolves the object manager and the camera.
  void Init() override;
  // The camera follows the current scene's "Player", else its "WinEffect"; with neither it sits at
  // (0, 0), locked or not.
  void Update(float dt) override;
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

  // The point the camera eases towards for the cat under these settings (null: the cat itself).
  // Keeps the held height from step to step; `scene` starts it over at the cat's height.
  Vec2 Aim(GameObject& player, const CameraSettings* settings, const std::string& scene);

 private:
  std::string aimScene;                  // the scene the held height belongs to
  float heldHeight = 0.0f;               // world y the camera holds under HoldHeight
  GameObjectManager* objects = nullptr;  // resolved in Init
  Camera* camera = nullptr;              // resolved in Init
};

}  // namespace Nimb
