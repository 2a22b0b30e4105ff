#pragma once
// Saving a scene and reading the saved file back, as the editor's save and a later start of the
// game do: what the tests and the scene fuzz targets check about saving.

#include <string>
#include <vector>

namespace Nimb {
class Engine;
}

namespace Nimb::Testing {

struct SaveRoundTrip {
  bool Saved = false;                 // the first save wrote a file (false for an empty scene)
  std::vector<std::string> Before;    // the objects saved, one line each (DescribeSceneObjects)
  std::vector<std::string> After;     // the objects read back from the saved file
  std::string FirstText, SecondText;  // the saved file, and the save of what was read back
};

// One line per object of the scene, in list order: name, archetype, weights, component kinds.
std::vector<std::string> DescribeSceneObjects(Engine& engine, const std::string& sceneName);

// Sorts the current scene as a step would, saves the scene to `firstPath`, unloads it, reads the
// saved file back, sorts again and saves to `secondPath`; the scene is left as read back.
SaveRoundTrip SaveAndReadBack(Engine& engine, const std::string& sceneName, const std::string& firstPath,
                              const std::string& secondPath);

}  // namespace Nimb::Testing
