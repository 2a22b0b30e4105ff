#pragma once

#include <string>

namespace Nimb {

class EditHistory;
class GameObjectManager;

// The two ways the editor makes a level file under a name the designer types: "New Level" writes
// the template (a player, ground and a win block) as a level of that name, "Save As" saves the
// scene being edited under it, and the scene goes on under its new name. The name is checked as
// every save path is (a plain file name inside Data/), and may name neither an overlay nor one of
// the overlays' files. A file that is there (the user's copy or the shipped one) is replaced only
// when the caller says so, after asking. Every write is atomic.
class LevelFiles {
 public:
  // The level the template file holds; its "SceneName" is replaced by the new level's name.
  static constexpr const char* TemplatePath = "./Data/Templates/NewLevel.json";

  enum class Outcome {
    Done,    // written; `report` says where
    Exists,  // not written: the file is there and `replace` was false
    Failed,  // not written; `report` says why
  };

  // The file of a level named `name`, or empty with the reason in `whyNot` when the name cannot be
  // a level's.
  static std::string PathFor(const std::string& name, std::string& whyNot);
  // Whether the file for that path (a data name) is there to be read.
  static bool Exists(const std::string& path);

  // Writes the level `name` from the template.
  static Outcome NewLevel(const std::string& name, bool replace, std::string& report);
  // Saves the level `scene` as `name`; once written, the scene is `name` in the object manager
  // (its objects, total and camera; the current scene when it was) and in the history, with
  // nothing unsaved. On failure the scene stays as it was.
  static Outcome SaveAs(GameObjectManager& objects, EditHistory& history, const std::string& scene,
                        const std::string& name, bool replace, std::string& report);

 private:
  // Moves everything the manager keeps under `from` to `to`.
  static void Rename(GameObjectManager& objects, const std::string& from, const std::string& to);
};

}  // namespace Nimb
