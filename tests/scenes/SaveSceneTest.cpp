// Saving a scene through the object manager and reading it back.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/SoundEffectRegistry.h"
#include "objects/Transform.h"
#include "platform/JsonFile.h"
#include "support/SaveRoundTrip.h"
#include "engine/JsonWriter.h"
#include "scenes/SceneTestSupport.h"
#include "scenes/Deserializer.h"
#include "scenes/HudState.h"

namespace Nimb {
namespace {

using Strings = std::vector<std::string>;

// A component that writes one marker key and is supplied by any archetype named "Kit".
class KitPart : public IComponent {
 public:
  std::int32_t GetType() override { return 7; }
  void Read(const rapidjson::Value&) override {}
  IComponent* Clone() override { return new KitPart(); }
  void Write(JsonWriter& writer) override { writer.WriteInt("KitPart", 1); }
  bool CanAttach(GameObject& archetype) override { return archetype.Name == "Kit"; }
};

class SaveTest : public Testing::SceneTest {
 protected:
  // What identifies each object of a list once read back.
  struct Summary {
    std::string name;
    float weight;
    float parallax;
    bool hasArchetype;
    std::string archetype;
    Vec2 translation;
    bool operator==(const Summary&) const = default;
  };
  std::vector<Summary> Summarise(const std::string& scene) {
    std::vector<Summary> out;
    for (GameObject* object : manager->GetSceneObjects(scene)) {
      auto* transform = object->GetComponentAs<Transform>();
      out.push_back({object->Name, object->LayerWeight, object->ParallaxStrength, object->HasArchetype,
                     object->ArchetypeName, transform ? transform->Translation : Vec2(-1.0f, -1.0f)});
    }
    return out;
  }

  void WriteLevel(const std::string& extraSceneKeys) {
    dir.WriteFile(
        "Data/Archetypes/Platform.json",
        R"({"GameObject":{"Name":"Platform","Archetype":"Platform","Transform":{"Scale":[300,40]}}})");
    dir.WriteFile("Data/Level_1.json",
                  R"({"Scene":{"SceneName":"Level_1",)" + extraSceneKeys + R"("Entities":[
        {"Archetype":"Platform","Name":"Ledge","Weight":3,"Transform":{"Translation":[100,-20]}},
        {"Name":"Say \"meow\"\there","Weight":0.1,"Parallax Strength":0.5,"Transform":{"Translation":[1.5,2]}},
        {"Archetype":"Platform","Weight":2},
        {"Archetype":"vfx","Name":"Sparkle","Weight":2}]}})");
  }

  // Makes Level_1 current and sorted, as after its fade-in.
  void LoadLevel() {
    manager->LoadScene("Level_1");
    harness.Step(2);
    ASSERT_EQ(manager->CurrentScene, "Level_1");
  }
};

TEST_F(SaveTest, SavingTheHudWritesTheExampleTextByteForByte) {
  GameObject* object = manager->CreateObject("UI_Overlay");
  object->SetName("UI_Object");
  object->SetArchetype("UI_Object");
  auto* transform = new Transform();
  transform->Translation = Vec2(0.0f, 1.0f);
  object->AddComponent(transform);
  ASSERT_TRUE(manager->SaveScene("UI_Overlay"));
  EXPECT_EQ(
      Testing::ReadFileText("Data/UI.json"),
      "\n{\n\t\"Scene\"\n\t:{\n\t\t\"SceneName\":\"UI_Overlay\"\n\t\t,\"Entities\"\n\t\t:[\n\t\t\t{"
      "\n\t\t\t\t\"Transform\"\n\t\t\t\t:{\"Translation\":[0.0,1.0],\"UI_Offsets\":[0.0,0.0],\"Scale\":[1.0,"
      "1.0]"
      "\n\t\t\t\t\t,\"Rotation\":0.0\n\t\t\t\t}\n\t\t\t\t,\"Weight\":1.0\n\t\t\t\t,\"Parallax Strength\":1.0"
      "\n\t\t\t\t,\"Name\":\"UI_Object\"\n\t\t\t\t,\"Archetype\":\"UI_Object\"\n\t\t\t}\n\t\t]\n\t}\n}");
}

TEST_F(SaveTest, ASavedLevelReadsBackAsTheSameObjectsInTheSameOrder) {
  WriteLevel(
      R"("AudioStart":["event:/Level1","start"],"AudioEnd":["event:/Level1End","end"],"MaxCollectibles":10,)");
  LoadLevel();
  const auto before = Summarise("Level_1");
  ASSERT_EQ(before.size(), 4u);
  EXPECT_EQ(before[0].name, "Say \"meow\"\there");
  EXPECT_EQ(before[0].weight, 0.1f);
  ASSERT_TRUE(manager->SaveScene("Level_1"));

  const std::string text = Testing::ReadFileText("Data/Level_1.json");
  EXPECT_NE(text.find("\n\t\t,\"AudioStart\"\n\t\t:[\"event:/Level1\",\"start\"\n\t\t]"
                      "\n\t\t,\"AudioEnd\"\n\t\t:[\"event:/Level1End\",\"end\"\n\t\t]"
                      "\n\t\t,\"MaxCollectibles\":10\n\t\t,\"Entities\""),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\"Weight\":0.10000000149011612"), std::string::npos);
  EXPECT_NE(text.find("\"Name\":\"Say \\\"meow\\\"\\there\""), std::string::npos);

  manager->UnloadScene("Level_1");
  manager->CurrentScene = "Elsewhere";
  harness.Get<HudState>()->MaxCollectibles = 47;
  manager->LoadScene("Level_1");
  harness.Step();
  EXPECT_EQ(Summarise("Level_1"), before);
  EXPECT_EQ(harness.Get<HudState>()->MaxCollectibles, 10);
  EXPECT_EQ(factory->Archetypes.size(), 1u);
}

TEST_F(SaveTest, ALevelKeepsItsOwnCollectibleTotal) {
  struct Case {
    const char* keys;
    const char* saved;  // the "MaxCollectibles" text of the saved file, or null for none
  };
  const Case cases[] = {{R"("MaxCollectibles":10,)", ",\"MaxCollectibles\":10"},
                        {R"("MaxCollectibles":0,)", ",\"MaxCollectibles\":0"},
                        {"", nullptr}};
  for (const Case& c : cases) {
    WriteLevel(c.keys);
    manager->UnloadScene("Level_1");
    LoadLevel();
    // Another scene's total does not leak into this one.
    dir.WriteFile("Data/Other.json", R"({"Scene":{"SceneName":"Other_Overlay","MaxCollectibles":99}})");
    Read({"Data/Other.json"});
    ASSERT_TRUE(manager->SaveScene("Level_1"));
    const std::string text = Testing::ReadFileText("Data/Level_1.json");
    if (c.saved)
      EXPECT_NE(text.find(c.saved), std::string::npos) << text;
    else
      EXPECT_EQ(text.find("MaxCollectibles"), std::string::npos) << text;
    EXPECT_EQ(text.find("47"), std::string::npos);
  }
}

TEST_F(SaveTest, ALevelKeepsItsCameraSettings) {
  struct Case {
    const char* keys;
    const char* saved;  // the saved "Camera" member, as compact JSON, or null for none
  };
  const Case cases[] = {
      {R"("Camera":{"LookAhead":300,"HoldHeight":true,"DeadZone":[150,480],"Ceiling":4056},)",
       R"({"LookAhead":300.0,"HoldHeight":true,"DeadZone":[150.0,480.0],"Ceiling":4056.0})"},
      {R"("Camera":{"LookAhead":120},)", R"({"LookAhead":120.0,"HoldHeight":false,"DeadZone":[0.0,0.0]})"},
      {"", nullptr}};
  for (const Case& c : cases) {
    WriteLevel(c.keys);
    manager->UnloadScene("Level_1");
    LoadLevel();
    ASSERT_TRUE(manager->SaveScene("Level_1"));
    rapidjson::Document saved;
    saved.Parse(Testing::ReadFileText("Data/Level_1.json").c_str());
    ASSERT_FALSE(saved.HasParseError());
    const auto& scene = saved["Scene"];
    if (!c.saved) {
      EXPECT_FALSE(scene.HasMember("Camera")) << c.keys;
      continue;
    }
    ASSERT_TRUE(scene.HasMember("Camera")) << c.keys;
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    scene["Camera"].Accept(writer);
    EXPECT_STREQ(text.GetString(), c.saved);
  }
}

TEST_F(SaveTest, AFailedSaveLeavesTheOldFileIntactAndSaysWhy) {
  WriteLevel(R"("MaxCollectibles":10,)");
  LoadLevel();
  const std::string old = Testing::ReadFileText("Data/Level_1.json");
  bool written = true;
  std::string errors;
  {
    Testing::ScopedFileSizeLimit limit(100);
    ASSERT_TRUE(limit.Active());
    testing::internal::CaptureStderr();
    written = manager->SaveScene("Level_1");
    errors = testing::internal::GetCapturedStderr();
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(Testing::ReadFileText("Data/Level_1.json"), old);
  EXPECT_NE(errors.find("Could not save './Data/Level_1.json'"), std::string::npos) << errors;
}

TEST_F(SaveTest, AnEmptySceneWritesNothing) {
  dir.WriteFile("Data/Level_4.json", "keep me");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(manager->SaveScene("Level_4"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("has no objects"), std::string::npos);
  EXPECT_EQ(Testing::ReadFileText("Data/Level_4.json"), "keep me");
}

TEST_F(SaveTest, OverlaysAreSavedWithoutAudioOrTotalAndToTheirPaths) {
  struct Case {
    const char* scene;
    const char* path;
    bool audio;
  };
  const Case cases[] = {{"UI_Overlay", "./Data/UI.json", false},
                        {"PauseMenu_Overlay", "./Data/PauseMenu.json", false},
                        {"Transition_Overlay", "./Data/Transition_Overlay.json", true},
                        {"Level_2", "./Data/Level_2.json", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(GameObjectManager::SavePath(c.scene), c.path);
    manager->CreateObject(c.scene)->SetName("Thing");
    ASSERT_TRUE(manager->SaveScene(c.scene)) << c.scene;
    const std::string text = Testing::ReadFileText(c.path);
    EXPECT_EQ(text.find("\"AudioStart\"") != std::string::npos, c.audio) << c.scene;
    EXPECT_EQ(text.find("\"AudioEnd\"") != std::string::npos, c.audio) << c.scene;
  }
}

TEST_F(SaveTest, ComponentsTheLoadedArchetypeSuppliesAreLeftOut) {
  GameObject* kit = factory->NewArchetype();
  kit->SetName("Kit");
  for (const char* archetype : {"Kit", "Unloaded"}) {
    GameObject* object = manager->CreateObject("Level_6");
    object->SetName(archetype);
    object->SetArchetype(archetype);
    object->AddComponent(new KitPart());
  }
  GameObject* plain = manager->CreateObject("Level_6");
  plain->SetName("Plain");
  plain->AddComponent(new KitPart());
  ASSERT_TRUE(manager->SaveScene("Level_6"));
  const std::string text = Testing::ReadFileText("Data/Level_6.json");
  // Kit: left out; Unloaded (no prototype): written; Plain (no archetype): written, no "Archetype".
  const auto first = text.find("\"KitPart\"");
  ASSERT_NE(first, std::string::npos);
  EXPECT_GT(first, text.find("\"Name\":\"Kit\""));
  EXPECT_LT(first, text.find("\"Name\":\"Unloaded\""));
  EXPECT_NE(text.find("\"KitPart\"", first + 1), std::string::npos);
  EXPECT_EQ(text.find("\"Archetype\":\"Plain\""), std::string::npos);
  EXPECT_NE(text.find("\"Archetype\":\"Unloaded\""), std::string::npos);
}

// Save, read back, save again gives the same text and the same objects: for every shipped scene
// and overlay file, and for objects built from every shipped archetype and from one with sounds,
// plain and with sounds and an animation of their own (reading "SoundEffect" over a clone appends
// to its lists, so a save that repeated the archetype's sounds made them grow on every save; an
// animation the archetype lacked was left out of the save).
TEST_F(SaveTest, SaveReadSaveIsByteIdenticalForShippedScenesAndEveryArchetype) {
  dir.WriteFile("Data/Archetypes/Singer.json", R"({"GameObject":{"Name":"Singer","Archetype":"Singer",
      "SoundEffect":{"Jump":["event:/Boing"],"Collect":["event:/ToyJingle1","event:/ToyJingle2"]}}})");
  std::vector<std::string> archetypes;
  for (const auto& entry : std::filesystem::directory_iterator("Data/Archetypes"))
    archetypes.push_back(entry.path().stem().string());
  std::sort(archetypes.begin(), archetypes.end());
  std::string entities;
  for (const std::string& archetype : archetypes) {
    if (!entities.empty()) entities += ",";
    entities += R"({"Archetype":")" + archetype + R"(","Name":"Plain )" + archetype + R"("},)";
    entities +=
        R"({"Archetype":")" + archetype + R"(","Name":"Singing )" + archetype +
        R"(","SoundEffect":{"Jump":"event:/Land","Death":["event:/Yowl"]},"Animation":{"FrameCount":4}})";
  }
  dir.WriteFile("Data/EveryArchetype.json",
                R"({"Scene":{"SceneName":"EveryArchetype","Entities":[)" + entities + "]}}");
  Read({"Data/EveryArchetype.json"});
  ASSERT_EQ(manager->GetSceneObjects("EveryArchetype").size(), 2 * archetypes.size());

  std::vector<std::pair<std::string, std::string>> scenes = {{"EveryArchetype", "Data/EveryArchetype.json"}};
  for (const auto& entry : std::filesystem::directory_iterator(Testing::RepoRoot() + "/Data")) {
    if (entry.path().extension() != ".json") continue;
    rapidjson::Document document;
    std::string whyNot;
    ASSERT_TRUE(LoadJsonFile(entry.path().string(), document, whyNot)) << entry.path() << ": " << whyNot;
    const auto scene = document.FindMember("Scene");
    if (scene == document.MemberEnd() || !scene->value.HasMember("SceneName")) continue;
    scenes.emplace_back(scene->value["SceneName"].GetString(), "Data/" + entry.path().filename().string());
  }
  for (const auto& [scene, file] : scenes) {
    SCOPED_TRACE(scene);
    manager->UnloadScene(scene);
    Read({file});
    const Testing::SaveRoundTrip trip =
        Testing::SaveAndReadBack(harness.GetEngine(), scene, "Data/First.json", "Data/Second.json");
    if (trip.Before.empty()) continue;  // an empty page is never saved
    ASSERT_TRUE(trip.Saved);
    EXPECT_EQ(trip.After, trip.Before);
    EXPECT_EQ(trip.SecondText, trip.FirstText);
  }
  // The objects read back hold the archetype's sounds once, then their own.
  GameObject* singer = nullptr;
  for (GameObject* object : manager->GetSceneObjects("EveryArchetype"))
    if (object->Name == "Singing Singer") singer = object;
  ASSERT_NE(singer, nullptr);
  auto* sounds = singer->GetComponentAs<SoundEffectRegistry>();
  ASSERT_NE(sounds, nullptr);
  EXPECT_EQ(sounds->JumpSounds, (Strings{"event:/Boing", "event:/Land"}));
  EXPECT_EQ(sounds->CollectSounds, (Strings{"event:/ToyJingle1", "event:/ToyJingle2"}));
  EXPECT_EQ(sounds->DeathSounds, (Strings{"event:/Yowl"}));
}

TEST_F(SaveTest, ASnapshotRestoresTheSceneAsItWasAndLeavesTheSceneStateAlone) {
  WriteLevel(R"("AudioStart":["event:/Level1","start"],"AudioEnd":["event:/Level1End","end"],)");
  LoadLevel();
  const auto before = Summarise("Level_1");
  const std::string snapshot = manager->SnapshotScene("Level_1");
  ASSERT_FALSE(snapshot.empty());
  // What a save would write, without touching the file.
  EXPECT_FALSE(std::filesystem::exists("Data/Level_1.saving"));
  manager->FindObject("Ledge")->GetComponentAs<Transform>()->Translation = Vec2(999.0f, 0.0f);
  manager->CreateObject("Level_1")->SetName("Extra");
  manager->StartAudio.Path = "event:/Changed";

  ASSERT_TRUE(manager->RestoreScene("Level_1", snapshot));
  EXPECT_EQ(Summarise("Level_1"), before);
  EXPECT_EQ(manager->CurrentScene, "Level_1");
  EXPECT_EQ(manager->StartAudio.Path, "event:/Changed");  // the scene's audio is not the snapshot's business
  EXPECT_EQ(factory->Archetypes.size(), 1u);

  // A text that is not a scene changes nothing; an empty snapshot is an empty scene.
  for (const char* bad : {"{not json", "[1, 2]", R"({"Scene": {"Entities": 3}})"}) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager->RestoreScene("Level_1", bad)) << bad;
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Summarise("Level_1"), before) << bad;
  }
  ASSERT_TRUE(manager->RestoreScene("Level_1", ""));
  EXPECT_TRUE(manager->GetSceneObjects("Level_1").empty());
  EXPECT_TRUE(manager->SnapshotScene("Level_1").empty());
}

TEST_F(SaveTest, AFailedSaveGivesItsReasonToTheCaller) {
  std::string reason;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(manager->SaveScene("Nowhere", &reason));
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(reason, "Scene 'Nowhere' has no objects; './Data/Nowhere.json' was not written");
  EXPECT_NE(printed.find(reason), std::string::npos);

  manager->CreateObject("Level_9")->SetName("Lonely");
  std::filesystem::remove_all("Data");  // no folder to write into
  testing::internal::CaptureStderr();
  EXPECT_FALSE(manager->SaveScene("Level_9", &reason));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(reason.rfind("Could not save './Data/Level_9.json': ", 0), 0u) << reason;
  EXPECT_NE(reason.find("the old file is unchanged"), std::string::npos) << reason;
}

// The save path comes from the scene file's "SceneName": a name that would leave Data/, reach
// into one of its folders or make a hidden file is refused, and nothing is written anywhere.
TEST_F(SaveTest, ASceneNameThatIsNotAPlainFileNameInsideDataIsNotSaved) {
  dir.WriteFile("Data/Resources/SharedResources.json", "sprites");
  const std::string names[] = {"../../escaped_by_scene",
                               "Resources/SharedResources",
                               "..",
                               "a..b",
                               ".hidden",
                               "C:level",
                               "Sub\\Level",
                               "Tab\there",
                               ""};
  const auto listFiles = [] {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
      out.push_back(entry.path().string());
    std::sort(out.begin(), out.end());
    return out;
  };
  const auto filesBefore = listFiles();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string whyNot;
    EXPECT_EQ(GameObjectManager::SavePath(name, &whyNot), "");
    EXPECT_NE(whyNot.find("is not a plain file name inside ./Data/"), std::string::npos) << whyNot;
    manager->CreateObject(name)->SetName("Thing");
    std::string reason;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager->SaveScene(name, &reason));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Not saved: " + whyNot + "\n");
    EXPECT_EQ(reason, whyNot);
  }
  EXPECT_EQ(listFiles(), filesBefore);
  EXPECT_FALSE(std::filesystem::exists("../escaped_by_scene.json"));
  EXPECT_EQ(Testing::ReadFileText("Data/Resources/SharedResources.json"), "sprites");
  // Names that only look odd are plain file names.
  for (const char* plain : {"Level_3", "My level (v2)", "Überlevel", "a.b"})
    EXPECT_EQ(GameObjectManager::SavePath(plain), std::string("./Data/") + plain + ".json");
}

// A save with no edit keeps the level's meaning: the file's entities and no more (not the vines
// the brambles spawn when built), each with just the keys it set over its archetype (not every
// field of the archetype copied in, nor the animation's running frame); and the saved file,
// read and saved again, gives the same text.
TEST_F(SaveTest, AShippedLevelSavedWithoutAnEditHoldsItsFileAndSavesTheSameAgain) {
  dir.CopyFromRepo("Data");
  // The key paths of every entity: "Transform/Scale", "Name", ...
  auto keysOf = [](const std::string& path) {
    rapidjson::Document document;
    std::string whyNot;
    EXPECT_TRUE(LoadJsonFile(path, document, whyNot)) << whyNot;
    std::vector<std::vector<std::string>> entities;
    for (const auto& entity : document["Scene"]["Entities"].GetArray()) {
      std::vector<std::string> keys;
      for (const auto& member : entity.GetObject()) {
        keys.push_back(member.name.GetString());
        if (member.value.IsObject())
          for (const auto& field : member.value.GetObject())
            keys.push_back(std::string(member.name.GetString()) + "/" + field.name.GetString());
      }
      std::sort(keys.begin(), keys.end());
      entities.push_back(keys);
    }
    return entities;
  };
  for (const char* level : {"Level_1", "Level_2"}) {
    SCOPED_TRACE(level);
    const std::string path = std::string("Data/") + level + ".json";
    const auto shipped = keysOf(path);
    manager->LoadScene(level);
    harness.Step(30);
    ASSERT_TRUE(manager->SaveScene(level));
    EXPECT_EQ(keysOf(path), shipped);
    const std::string first = Testing::ReadFileText(path);
    manager->UnloadScene(level);
    manager->LoadScene(level);
    harness.Step(30);
    ASSERT_TRUE(manager->SaveScene(level));
    EXPECT_EQ(Testing::ReadFileText(path), first);
    manager->UnloadScene(level);
  }
}

TEST_F(SaveTest, TheShippedLevelsComeBackFromTheirSnapshotsUnchanged) {
  dir.CopyFromRepo("Data");
  for (const char* level : {"Level_1", "Level_2"}) {
    manager->LoadScene(level);
    harness.Step(2);
    ASSERT_EQ(manager->CurrentScene, level);
    // The same objects of the level in the same order (positions aside: the cat is back at its
    // start); what the game spawned is no part of it.
    auto identities = [&] {
      std::vector<std::string> out;
      for (const GameObject* object : manager->Writer().SavedObjects(level))
        out.push_back(object->Name + "/" + object->ArchetypeName + "/" + std::to_string(object->LayerWeight));
      return out;
    };
    const auto before = identities();
    ASSERT_TRUE(manager->RestoreScene(level, manager->SnapshotScene(level)));
    EXPECT_EQ(identities(), before) << level;
    // What play had changed is as loaded now (a grounded cat reads back as its file says); from
    // then on a snapshot gives the scene back exactly.
    const std::string snapshot = manager->SnapshotScene(level);
    ASSERT_TRUE(manager->RestoreScene(level, snapshot));
    EXPECT_EQ(manager->SnapshotScene(level), snapshot) << level;
    manager->UnloadScene(level);
  }
}

}  // namespace
}  // namespace Nimb
