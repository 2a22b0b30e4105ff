/*
 * Chooses the point the camera follows on each update: the player if there is one, else the win
 * effect, else the world origin. Aim turns the player's position into that point using the scene's
 * camera settings. It remembers a held height and the scene it belongs to between calls, so its
 * result depends on earlier calls as well as on the current position.
 */
#include "gameplay/CameraFollow.h"

#include <algorithm>

#include "engine/Engine.h"
#include "gameplay/Physics.h"
#include "gameplay/PlayerController.h"
#include "rendering/Camera.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "objects/GameNames.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

namespace {

// The translation of the current scene's object of that name, if it has a transform.
const Transform* Target(GameObjectManager& objects, const char* name) {
  GameObject* object = objects.FindObject(name);
  return object ? object->GetComponentAs<Transform>() : nullptr;
}

}  // namespace

void CameraFollow::Init() {
  objects = Engine::Instance().Get<GameObjectManager>();
  camera = Engine::Instance().Get<Camera>();
}

Vec2 CameraFollow::Aim(GameObject& player, const CameraSettings* settings, const std::string& scene) {
  const auto* transform = player.GetComponentAs<Transform>();
  if (!transform) return {0.0f, 0.0f};
  const Vec2 at = transform->Translation;
  // A new scene starts from the player's own height; otherwise the height held in the last scene
  // would carry over.
  if (scene != aimScene) {
    aimScene = scene;
    heldHeight = at.y;
  }
  if (!settings) return at;
  Vec2 aim = at;
  // The sign of Scale.x gives the facing, so the view leads to the side the player looks at; zero
  // counts as positive.
  aim.x += transform->Scale.x < 0.0f ? -settings->LookAhead : settings->LookAhead;
  if (settings->HoldHeight) {
    // The type is checked before the static_cast; with any other behavior the player never counts
    // as standing and only the dead zone moves the height.
    Behavior* behavior = GetBehavior(player);
    const auto* controller = behavior && behavior->GetBehaviorType() == PlayerControllerBehavior
                                 ? static_cast<PlayerController*>(behavior)
                                 : nullptr;
    const auto* physics = player.GetComponentAs<Physics>();
    // Standing is the controller's own test: on a platform with no vertical speed left.
    const bool standing = controller && controller->OnPlatform && physics && physics->Velocity.y == 0.0f;
    // Standing takes over the height at once. In the air it moves only by the excess: held at 100
    // with DeadZone.y 50, a player at 180 gives 130, and one at 140 leaves 100. DeadZone.x is the
    // margin below.
    if (standing)
      heldHeight = at.y;
    else if (at.y > heldHeight + settings->DeadZone.y)
      heldHeight = at.y - settings->DeadZone.y;
    else if (at.y < heldHeight - settings->DeadZone.x)
      heldHeight = at.y + settings->DeadZone.x;
    aim.y = heldHeight;
  }
  // Only the aim is capped; heldHeight keeps its uncapped value for the next call.
  if (settings->HasCeiling) aim.y = std::min(aim.y, settings->Ceiling);
  return aim;
}

void CameraFollow::Update(float) {
  if (!objects || !camera) return;
  // A player without a transform is passed over here, so the win effect can still be followed.
  if (GameObject* player = objects->FindObject(Names::Player); player && player->GetComponentAs<Transform>())
    camera->Follow(Aim(*player, objects->GetCameraSettings(objects->CurrentScene), objects->CurrentScene));
  else if (const Transform* effect = Target(*objects, Names::WinEffect))
    camera->Follow(effect->Translation);
  else
    camera->Position = Vec2(0.0f, 0.0f);
}

}  // namespace Nimb
