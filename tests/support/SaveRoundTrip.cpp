/*
 * Saves a scene, loads the saved file and saves again, keeping descriptions and texts of both
 * passes for a test to compare. Both descriptions are taken right after a sort, so a difference in
 * order is not just a sort still due. A missing manager or reader, or a failed first save, returns
 * early with the later fields empty.
 */
#include "support/SaveRoundTrip.h"

#include <fstream>
#include <iomanip>
#include <sstream>

#include "engine/Engine.h"
#include "objects/GameObject.h"
#include "objects/IComponent.h"
#include "scenes/Deserializer.h"
#include "scenes/GameObjectManager.h"

namespace Nimb::Testing {

namespace {
std::string TextOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

std::vector<std::string> DescribeSceneObjects(Engine& engine, const std::string& sceneName) {
  std::vector<std::string> lines;
  auto* manager = engine.Get<GameObjectManager>();
  if (!manager) return lines;
  for (const GameObject* object : manager->GetSceneObjects(sceneName)) {
    std::ostringstream line;
    // Nine significant digits are enough to tell any two different floats apart.
    line << std::setprecision(9) << '\'' << object->Name << "' archetype '" << object->ArchetypeName << "' "
         << object->HasArchetype << " weight " << object->LayerWeight << " parallax "
         << object->ParallaxStrength << " components";
    for (IComponent* component : object->Components)
      if (component) line << ' ' << component->GetType();
    lines.push_back(line.str());
  }
  return lines;
}

SaveRoundTrip SaveAndReadBack(Engine& engine, const std::string& sceneName, const std::string& firstPath,
                              const std::string& secondPath) {
  SaveRoundTrip trip;
  auto* manager = engine.Get<GameObjectManager>();
  auto* reader = engine.Get<Deserializer>();
  if (!manager || !reader) return trip;
  manager->SortCurrentScene();
  trip.Before = DescribeSceneObjects(engine, sceneName);
  trip.Saved = manager->Writer().WriteScene(firstPath, sceneName);
  if (!trip.Saved) return trip;
  trip.FirstText = TextOf(firstPath);
  // Unloaded before the read, so that After describes objects from the file and not those still in
  // memory.
  manager->UnloadScene(sceneName);
  reader->PendingFiles.push_back(firstPath);
  // Called by hand to handle the queued file here, without a whole engine step.
  reader->Update(0.0f);
  manager->SortCurrentScene();
  trip.After = DescribeSceneObjects(engine, sceneName);
  if (manager->Writer().WriteScene(secondPath, sceneName)) trip.SecondText = TextOf(secondPath);
  return trip;
}

}  // namespace Nimb::Testing
