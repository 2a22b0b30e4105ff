#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Nimb {

// Copies of scenes with unsaved edits, so that a crash, a kill or a power cut loses at most an
// interval's work. While a scene has edits not saved, a copy of it (the text a save would write)
// is written atomically to <folder>/<scene>.json once the interval has passed since its first
// unsaved edit, and again every interval while it changes; once the scene has nothing unsaved
// (saved, undone to the saved state, discarded or left) its copy is removed. Copies an earlier
// run left are found by Left, for the editor to offer. Time comes from the caller (the input
// source's clock in the game), so tests step it instead of waiting.
class RecoveryCopies {
 public:
  static constexpr std::int64_t IntervalNs = 30'000'000'000;  // 30 s

  // A copy an earlier run left: the scene it is of, the scene's text, and its file.
  struct Copy {
    std::string Scene;
    std::string Text;
    std::string File;
  };

  // $XDG_STATE_HOME/tovelune/recovery, else $HOME/.local/state/tovelune/recovery (relative
  // values are ignored, as the XDG rules say); empty when neither is set.
  static std::string DefaultFolder();

  // `folder`: where the copies go (made when the first is written); empty keeps none.
  explicit RecoveryCopies(std::string folder, std::int64_t intervalNs = IntervalNs)
      : folder(std::move(folder)), intervalNs(intervalNs) {}

  const std::string& Folder() const { return folder; }
  // The file a copy of `scene` is written to; empty for a name that is not a plain file name.
  std::string FileOf(const std::string& scene) const;

  // Once a step, at `nowNs`, with the scenes that have unsaved edits now; `textOf` gives a
  // scene's text when a copy is due. Scenes that had a copy written (or adopted) in this run and
  // are not in `unsaved` any more lose it.
  void Step(std::int64_t nowNs, const std::vector<std::string>& unsaved,
            const std::function<std::string(const std::string&)>& textOf);
  // Takes the scene's copy away now (its edits were saved or discarded).
  void Remove(const std::string& scene);
  // A copy found by Left was restored: it is this run's from now on, written again and removed as
  // this run's copies are.
  void Adopt(const std::string& scene, std::int64_t nowNs);

  // The copies in the folder, by scene name. A file there that is not a scene's copy is reported
  // on standard error and left alone.
  std::vector<Copy> Left() const;

 private:
  struct Watch {
    std::int64_t DueNs = 0;  // when the next copy is due
    std::string Written;     // the text of the copy on disk; empty: none written
  };
  std::string folder;
  std::int64_t intervalNs;
  std::map<std::string, Watch> watched;  // scenes with unsaved edits, or a copy of this run
};

}  // namespace Nimb
