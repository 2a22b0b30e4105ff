#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"

namespace Nimb {

class Deserializer;
class GameObject;
class SceneWriter;

// The level editor's copy and paste (Ctrl+C, Ctrl+V): the copied object is kept as the entity it
// saves as (what it sets over its archetype, nothing of its play), so it outlives its scene and
// pastes into another one. Duplicating (Ctrl+D) builds its copy the same way.
class EditorClipboard {
 public:
  // Where a built object goes: given where its entity puts it (its translation, or its offsets
  // from the view for an object that hangs on the view), the place it gets.
  using Placement = std::function<Vec2(Vec2 fromEntity)>;

  // Keeps what the object saves as; false (the clipboard as it was) without a writer.
  bool Copy(GameObject& object, SceneWriter* writer);
  bool Empty() const { return entity.empty(); }
  const std::string& Entity() const { return entity; }
  const std::string& Name() const { return name; }

  // Builds an object of the scene `scene` from `entityText` (one entity of a scene file) and moves
  // it (with WorldPicker::MoveBy: its start, its path) to `place`; the move is merged into the
  // entity it saves as. `pinned`: it hangs on the view, and the places are its offsets. Null when
  // the text makes no object.
  static GameObject* Build(const std::string& entityText, const std::string& scene, bool pinned,
                           const Placement& place, Deserializer& reader, SceneWriter& writer);
  // The entity an object saves as: its AuthoredEntity, or for an object no file or editor made,
  // the entity written from it as it is now.
  static std::string EntityOf(GameObject& object, SceneWriter& writer);

 private:
  std::string entity;  // empty: nothing copied
  std::string name;    // the copied object's name, for the notice
};

}  // namespace Nimb
