/*
 * Turns an object into the text of one scene entity, and such text back into an object. Copy keeps
 * only strings, so the clipboard holds no pointer to the object. Build wraps the text as a scene
 * with a single entity for the reader, then moves the result and merges the move into what it
 * saves as.
 */
#include "editor/EditorClipboard.h"

#include <vector>

#include "editor/WorldPicker.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "scenes/Deserializer.h"
#include "scenes/SceneWriter.h"

namespace Nimb {

std::string EditorClipboard::EntityOf(GameObject& object, SceneWriter& writer) {
  return object.AuthoredEntity.empty() ? writer.AuthoredText(object) : object.AuthoredEntity;
}

bool EditorClipboard::Copy(GameObject& object, SceneWriter* writer) {
  if (!writer) return false;
  entity = EntityOf(object, *writer);
  name = object.Name;
  return true;
}

GameObject* EditorClipboard::Build(const std::string& entityText, const std::string& scene, bool pinned,
                                   const Placement& place, Deserializer& reader, SceneWriter& writer) {
  std::vector<GameObject*> built;
  if (entityText.empty() ||
      !reader.ReadSceneObjects("{\"Scene\": {\"Entities\": [" + entityText + "]}}", scene, &built) ||
      built.empty() || !built.front())
    return nullptr;
  GameObject& copy = *built.front();
  auto* transform = copy.GetComponentAs<Transform>();
  if (!transform || !place) return &copy;
  const Vec2 from = pinned ? transform->UI_Offsets : transform->Translation;
  // Only the difference is applied: from (100, 50) to a place of (120, 70) moves the copy by (20,
  // 20).
  const Vec2 delta = place(from) - from;
  if (delta.x == 0.0f && delta.y == 0.0f) return &copy;
  const std::string before = writer.ObjectText(copy, true);
  WorldPicker::MoveBy(copy, delta, pinned);
  writer.MergeEdit(copy, before, writer.ObjectText(copy, true));
  return &copy;
}

}  // namespace Nimb
