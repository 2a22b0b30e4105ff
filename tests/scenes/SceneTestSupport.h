#pragma once
// Shared pieces of the scene tests: an engine started in a private folder holding the shipped
// start-up data, and a probe component that logs what happens to it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/GameFlow.h"
#include "objects/Behavior.h"
#include "objects/GameObject.h"
#include "scenes/Deserializer.h"
#include "scenes/GameObjectFactory.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"

namespace Nimb::Testing {

// What probes saw: one entry per update ("<tag>"), per controller OnUpdate ("<tag>:OnUpdate")
// and per deletion ("~<tag>"), and the number of probes deleted.
struct ProbeLog {
  std::vector<std::string> events;
  int deleted = 0;
};

// A component of an unused type (6) that logs its updates and its deletion.
class Probe : public IComponent {
 public:
  Probe(std::string tag, ProbeLog* log) : tag(std::move(tag)), log(log) {}
  ~Probe() override {
    log->events.push_back("~" + tag);
    ++log->deleted;
  }
  std::int32_t GetType() override { return 6; }
  void Update(float) override { log->events.push_back(tag); }
  void Read(const rapidjson::Value&) override {}
  IComponent* Clone() override { return new Probe(tag, log); }
  void Write(JsonWriter&) override {}

  std::string tag;
  ProbeLog* log;
};

// A behaviour of a chosen kind that logs OnUpdate separately from its state-machine update.
class ProbeBehavior : public Behavior {
 public:
  ProbeBehavior(std::int32_t kind, std::string tag, ProbeLog* log)
      : kind(kind), tag(std::move(tag)), log(log) {}
  void OnUpdate(float) override { log->events.push_back(tag + ":OnUpdate"); }
  IComponent* Clone() override { return new ProbeBehavior(kind, tag, log); }
  void Write(JsonWriter&) override {}
  bool CanAttach(GameObject&) override { return false; }
  std::int32_t GetBehaviorType() override { return kind; }

  std::int32_t kind;
  std::string tag;
  ProbeLog* log;
};

// A headless engine started in a private folder with a copy of the shipped Data/, whose reader
// has read the start-up files (the overlays and "StartToBlack"), as the first step does before
// the game flow first runs. Tests write further files into `dir`.
// The start-up files are replaced by minimal ones (empty overlays and start scene, one fade
// picture), so what these tests see does not change with the game's menus and HUD; the shipped
// start-up files are checked by Deserializer.TheShippedStartUpDataLoadsWithoutComplaint.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.CopyFromRepo("Data");
    for (const char* overlay : {"UI", "PauseMenu", "Quitting", "Options", "HowToPlay"})
      dir.WriteFile(std::string("Data/") + overlay + ".json", EmptyScene(std::string(overlay) + "_Overlay"));
    dir.WriteFile("Data/StartToBlack.json", EmptyScene("StartToBlack"));
    dir.WriteFile("Data/Transition.json",
                  R"({"Scene":{"SceneName":"Transition_Overlay","Entities":[{"Name":"FadePicture",)"
                  R"("Transform":{"Scale":[3000,1700]},"Sprite":{"SpriteSource":"BlackScreen","Alpha":0.0},)"
                  R"("Weight":10.0}]}})");
    harness.Init();
    harness.Get<Deserializer>()->Update(0.0f);
    manager = harness.Get<GameObjectManager>();
    flow = harness.Get<GameFlow>();
    reader = harness.Get<Deserializer>();
    factory = harness.Get<GameObjectFactory>();
  }

  static std::string EmptyScene(const std::string& name) {
    return R"({"Scene":{"SceneName":")" + name + R"(","Entities":[]}})";
  }

  // Queues the files and reads them as the next step's reader would.
  void Read(const std::vector<std::string>& paths) {
    for (const auto& path : paths) reader->PendingFiles.push_back(path);
    reader->Update(0.0f);
  }

  // An object with a probe, appended to the scene's list.
  GameObject* AddProbed(const std::string& scene, const std::string& name, float weight = 1.0f) {
    GameObject* object = manager->CreateObject(scene);
    object->SetName(name);
    object->LayerWeight = weight;
    object->AddComponent(new Probe(name, &log));
    return object;
  }

  static std::vector<std::string> Names(const ObjectList& list) {
    std::vector<std::string> names;
    for (const GameObject* object : list) names.push_back(object->Name);
    return names;
  }

  ScopedWorkDir dir;  // first: the working folder outlives the engine
  ProbeLog log;       // before the harness: probes log their deletion at engine shutdown
  EngineHarness harness;
  GameObjectManager* manager = nullptr;
  GameFlow* flow = nullptr;
  Deserializer* reader = nullptr;
  GameObjectFactory* factory = nullptr;
};

}  // namespace Nimb::Testing
