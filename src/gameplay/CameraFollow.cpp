#include "gameplay/CameraFollow.h"

#include "engine/Engine.h"
#include "rendering/Camera.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "scenes/GameNames.h"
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

void CameraFollow::Update(float) {
  if (!objects || !camera) return;
  if (const Transform* player = Target(*objects, "Player"))
    camera->Follow(player->Translation);
  else if (const Transform* effect = Target(*objects, "WinEffect"))
    camera->Follow(effect->Translation);
  else
    camera->Position = Vec2(0.0f, 0.0f);
}

}  // namespace Nimb
