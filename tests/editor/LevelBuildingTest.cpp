// A designer builds a level from "New Level" in the editor, links it from another level, plays it,
// dies in it and saves; after a restart the level is exactly what was designed. Save As, and the
// recovery copies of unsaved edits offered at the next start, worked the same way.
#include <gtest/gtest.h>
#include <imgui.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <imgui_internal.h>

#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "editor/GameObjectList.h"
#include "editor/LevelEditor.h"
#include "editor/SpriteSourceAdder.h"
#include "flow/GameFlow.h"
#include "gameplay/HealthComponent.h"
#include "gameplay/RectCollider.h"
#include "objects/GameNames.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "platform/PlatformSettings.h"
#include "rendering/ResourceManager.h"
#include "rendering/Sprite.h"
#include "rendering/SpriteSource.h"
#include "scenes/GameObjectManager.h"
#include "scenes/HudState.h"
#include "support/EngineHarness.h"
#include "support/ImGuiDriver.h"
#include "support/Screenshot.h"

namespace Nimb {
namespace {

using Testing::ImGuiDriver;
namespace fs = std::filesystem;

constexpr const char* List = "GameObject List";
constexpr const char* Menu = "###Component Menu";

class LevelBuilding : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
    dir.CopyFromRepo("Data");
    ASSERT_NO_FATAL_FAILURE(Start());
  }
  void TearDown() override { Stop(); }

  // A fresh engine in the folder, at the main menu; recovery copies in `recoveryFolder`.
  void Start() {
    harness = std::make_unique<Testing::EngineHarness>(/*headless=*/false);
    GetPlatformSettings().RecoveryFolder = recoveryFolder;
    harness->Init();
    objects = harness->Get<GameObjectManager>();
    editor = harness->Get<LevelEditor>();
    flow = harness->Get<GameFlow>();
    driver = std::make_unique<ImGuiDriver>(*harness);
    ASSERT_NO_FATAL_FAILURE(WaitFor(Names::MainMenu));
  }
  // The engine shut down as at the end of a run.
  void Stop() {
    driver.reset();
    harness.reset();
  }
  void WaitFor(const std::string& scene) {
    for (int i = 0; i < 6000 && (objects->CurrentScene != scene || flow->TransitionActive); ++i)
      harness->Step();
    ASSERT_EQ(objects->CurrentScene, scene);
    ASSERT_FALSE(flow->TransitionActive);
    driver->Frames(2);
  }

  GameObjectList& ObjectList() { return *editor->ObjectList(); }
  GameObject* Find(const std::string& name) { return objects->FindObject(name); }
  void OpenEditor() {
    if (!editor->Visible) driver->Key(GLFW_KEY_F1);
    ASSERT_TRUE(editor->Visible);
  }
  // Picks the current scene in the "Scenes" combo and the object in it (as a click on it in the
  // world does: the list shows seven rows).
  void Pick(const std::string& name) {
    driver->Click(List, {"Scenes"});
    driver->Click("##Combo_00", {0, objects->CurrentScene.c_str()});
    ASSERT_EQ(ObjectList().SelectedScene, objects->CurrentScene);
    ASSERT_NE(Find(name), nullptr) << name;
    ObjectList().Select(Find(name));
    driver->Frames(2);
  }
  // Clicks a field, selects what it holds, types the text and presses enter.
  void TypeInto(const std::string& window, unsigned id, const std::string& text) {
    driver->Click(window, id);
    driver->Key(GLFW_KEY_A, GLFW_MOD_CONTROL);
    driver->Type(text);
    driver->Key(GLFW_KEY_ENTER);
  }
  // The id of a field of the selected object's component of that kind (of its input `part`, for
  // a vector), opening the component's tree node when the field is not shown.
  unsigned FieldOf(std::int32_t kind, const char* component, const char* field, bool vector = false,
                   int part = 0) {
    GameObject* object = ObjectList().SelectedObject();
    int index = -1;
    for (std::size_t i = 0; object && i < object->Components.size(); ++i)
      if (object->Components[i]->GetType() == kind) index = static_cast<int>(i);
    EXPECT_GE(index, 0) << component;
    const unsigned id = vector ? ImGuiDriver::Id(Menu, {index, component, field, part, ""})
                               : ImGuiDriver::Id(Menu, {index, component, field});
    Vec2 at;
    driver->Frames(2);  // the inspector of an object picked just now has laid itself out
    if (!driver->Find(Menu, id, at)) driver->Click(Menu, {index, component});
    return id;
  }
  // The cat put on the object for a few frames.
  void Touch(const std::string& name, Vec2 offset = {0.0f, 0.0f}) {
    for (int i = 0; i < 5; ++i) {
      auto* transform = Find("Player")->GetComponentAs<Transform>();
      transform->Translation = Find(name)->GetComponentAs<Transform>()->Translation + offset;
      transform->IsDirty = true;
      driver->Frames();
    }
  }
  // The entity of the named object in a saved level's text, as compact JSON.
  static std::string EntityOf(const std::string& text, const std::string& name) {
    rapidjson::Document level;
    level.Parse(text.c_str());
    if (level.HasParseError() || !level.IsObject() || !level.HasMember("Scene")) return std::string();
    for (const auto& entity : level["Scene"]["Entities"].GetArray())
      if (entity.HasMember("Name") && entity["Name"].IsString() && entity["Name"].GetString() == name) {
        rapidjson::StringBuffer compact;
        rapidjson::Writer<rapidjson::StringBuffer> writer(compact);
        entity.Accept(writer);
        return compact.GetString();
      }
    return std::string();
  }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  using ObjectList_ = Nimb::ObjectList;
  Testing::ScopedWorkDir dir;
  std::string recoveryFolder;
  std::unique_ptr<Testing::EngineHarness> harness;
  std::unique_ptr<ImGuiDriver> driver;
  GameObjectManager* objects = nullptr;
  LevelEditor* editor = nullptr;
  GameFlow* flow = nullptr;
};

TEST_F(LevelBuilding, ANewLevelIsBuiltLinkedPlayedAndAfterARestartIsWhatWasDesigned) {
  OpenEditor();
  SaveAsDialog& dialog = ObjectList().LevelDialog();
  // "New Level": a name that is taken is asked about, one that is not a plain name is refused.
  driver->Click(List, {"New Level..."});
  TypeInto("New Level", ImGuiDriver::Id("New Level", {"Level name"}), "Level_1");
  driver->Click("New Level", {"Make"});
  EXPECT_EQ(dialog.Report, "./Data/Level_1.json exists already");
  const std::string level1 = Testing::ReadFileText("Data/Level_1.json");
  driver->Click("New Level", {"Keep it"});
  EXPECT_EQ(Testing::ReadFileText("Data/Level_1.json"), level1);
  TypeInto("New Level", ImGuiDriver::Id("New Level", {"Level name"}), "../Level_3");
  driver->Click("New Level", {"Make"});
  EXPECT_TRUE(dialog.Failed);
  EXPECT_NE(dialog.Report.find("it holds a folder separator"), std::string::npos) << dialog.Report;
  TypeInto("New Level", ImGuiDriver::Id("New Level", {"Level name"}), "Level_3");
  driver->Click("New Level", {"Make"});
  EXPECT_FALSE(dialog.IsOpen());
  ASSERT_NO_FATAL_FAILURE(WaitFor("Level_3"));
  EXPECT_EQ(ObjectList().SelectedScene, "Level_3");  // opened in the editor
  ASSERT_NE(Find("Player"), nullptr);
  ASSERT_NE(Find("WinBlock"), nullptr);

  // A sprite source of the designer's own, a ledge showing it, scaled (the collider follows) and
  // fitted to its picture; a duplicate undone and redone and undone; a hazard and a toy (the
  // total follows the toys).
  const char* sources = "Sprite Source Adder";
  TypeInto(sources, ImGuiDriver::Id(sources, {"Name"}), "MyDigits");
  TypeInto(sources, ImGuiDriver::Id(sources, {"Texture"}), "Digits");
  TypeInto(sources, ImGuiDriver::Id(sources, {"Rows", ""}), "1");
  TypeInto(sources, ImGuiDriver::Id(sources, {"Columns", ""}), "4");
  driver->Click(sources, {"Add Sprite Source"});
  const char* adder = "Archetype Adder";
  TypeInto(adder, ImGuiDriver::Id(adder, {"Name"}), "Ledge");
  driver->Click(adder, {"Add New Platform"});
  ASSERT_NE(Find("Ledge"), nullptr);
  ASSERT_EQ(ObjectList().SelectedObject(), Find("Ledge"));
  TypeInto(Menu, FieldOf(SpriteKind, "Sprite", "SpriteSource"), "MyDigits");
  EXPECT_EQ(Find("Ledge")->GetComponentAs<Sprite>()->SpriteSource, "MyDigits");
  const Vec2 box = Find("Ledge")->GetComponentAs<RectCollider>()->Dimensions;
  TypeInto(Menu, FieldOf(TransformKind, "Transform", "Scale", true), "800");
  EXPECT_EQ(Find("Ledge")->GetComponentAs<Transform>()->Scale.x, 800.0f);
  EXPECT_FLOAT_EQ(Find("Ledge")->GetComponentAs<RectCollider>()->Dimensions.x, 2.0f * box.x);
  EXPECT_FLOAT_EQ(Find("Ledge")->GetComponentAs<RectCollider>()->Dimensions.y, box.y);
  driver->Click(Menu, {"Fit collider to sprite"});
  EXPECT_EQ(Find("Ledge")->GetComponentAs<RectCollider>()->Dimensions, Vec2(400.0f, 62.5f));
  const std::size_t count = objects->Scenes["Level_3"].size();
  driver->Key(GLFW_KEY_D, GLFW_MOD_CONTROL);
  EXPECT_EQ(objects->Scenes["Level_3"].size(), count + 1);
  driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
  driver->Key(GLFW_KEY_Y, GLFW_MOD_CONTROL);
  EXPECT_EQ(objects->Scenes["Level_3"].size(), count + 1);
  driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
  EXPECT_EQ(objects->Scenes["Level_3"].size(), count);
  EXPECT_EQ(Find("Ledge")->GetComponentAs<RectCollider>()->Dimensions, Vec2(400.0f, 62.5f));
  TypeInto(adder, ImGuiDriver::Id(adder, {"Name"}), "Thorns");
  driver->Click(adder, {"Add New Lose Block"});
  TypeInto(adder, ImGuiDriver::Id(adder, {"Name"}), "Toy");
  driver->Click(adder, {"Add New Collectible"});
  EXPECT_EQ(harness->Get<HudState>()->MaxCollectibles, 1);
  driver->Key(GLFW_KEY_S, GLFW_MOD_CONTROL);
  EXPECT_EQ(ObjectList().SaveReport, "Saved to ./Data/Level_3.json");

  // Level_2's win block leads to it; the win there opens it.
  flow->ChangeScene(Names::Level2);
  ASSERT_NO_FATAL_FAILURE(WaitFor(Names::Level2));
  Pick("WinBlock");
  TypeInto(Menu, FieldOf(BehaviorKind, "Win Block", "NextScene"), "Level_3");
  driver->Key(GLFW_KEY_S, GLFW_MOD_CONTROL);
  EXPECT_NE(Testing::ReadFileText("Data/Level_2.json").find("\"NextScene\":\"Level_3\""), std::string::npos);
  Touch("WinBlock", {0.0f, 150.0f});
  ASSERT_NO_FATAL_FAILURE(WaitFor("Level_3"));

  // An edit not saved yet, then play: a walk, the toy, the thorns until the cat dies. Leaving for
  // the lose screen asks first; the answer saves.
  Pick("Ledge");
  TypeInto(Menu, FieldOf(TransformKind, "Transform", "Translation", true), "-2600");
  TypeInto(Menu, FieldOf(TransformKind, "Transform", "Translation", true, 1), "600");  // over the thorns
  ASSERT_TRUE(editor->History().HasUnsavedChanges("Level_3"));
  harness->Input.HoldKey(GLFW_KEY_D);
  driver->Frames(40);
  harness->Input.ReleaseKey(GLFW_KEY_D);
  Touch("Toy");
  EXPECT_EQ(harness->Get<HudState>()->CollectedCount, 1);
  for (int hits = 0; hits < 12 && !editor->LeavingHeld(); ++hits) {
    Touch("Thorns", {0.0f, 120.0f});  // landing on it
    harness->Step(150);               // the cat comes back from its hurt
  }
  ASSERT_TRUE(editor->LeavingHeld());
  EXPECT_LT(Find("Player")->GetComponentAs<HealthComponent>()->CurrentHealth, 2);
  driver->Frames(2);  // the question shows
  driver->Click("Unsaved changes", {"Save"});
  ASSERT_NO_FATAL_FAILURE(WaitFor(Names::LoseScene));

  const std::string designed = Testing::ReadFileText("Data/Level_3.json");
  EXPECT_EQ(designed.find("CurrentHealth"), std::string::npos) << designed;
  for (const char* spawned : {"Vine_effect", "Collectible_Sparkle", "Poison_Splash"})
    EXPECT_EQ(designed.find(spawned), std::string::npos) << spawned;
  const std::string ledge = EntityOf(designed, "Ledge");
  EXPECT_NE(ledge.find("\"SpriteSource\":\"MyDigits\""), std::string::npos) << ledge;
  EXPECT_NE(ledge.find("\"Translation\":[-2600"), std::string::npos) << ledge;
  EXPECT_NE(ledge.find("\"Dimensions\":[400.0,62.5]"), std::string::npos) << ledge;
  // Only what the designer set over the archetype.
  for (const char* archetypeOnly : {"CollisionType", "IsTrigger", "Rotation", "\"Platform\":{"})
    EXPECT_EQ(ledge.find(archetypeOnly), std::string::npos) << archetypeOnly << " in " << ledge;
  EXPECT_EQ(Count(designed, "\"Archetype\":\"Player\""), 1);
  EXPECT_EQ(Count(designed, "\"Name\":\"Ledge\""), 1);
  EXPECT_NE(designed.find("\"MaxCollectibles\":1"), std::string::npos);
  EXPECT_NE(Testing::ReadFileText("Data/Resources/SharedResources.json").find("\"MyDigits\""),
            std::string::npos);

  // A new run: the level is read as it was saved, the picture found, nothing of the last play.
  Stop();
  testing::internal::CaptureStderr();
  ASSERT_NO_FATAL_FAILURE(Start());
  flow->ChangeScene("Level_3");
  ASSERT_NO_FATAL_FAILURE(WaitFor("Level_3"));
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors.find("MyDigits"), std::string::npos) << errors;
  EXPECT_EQ(objects->SnapshotScene("Level_3"), designed);
  ASSERT_NE(Find("Ledge"), nullptr);
  const auto source = harness->Get<ResourceManager>()->GetSpriteSource("MyDigits");
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->HasTexture());
  EXPECT_EQ(Find("Player")->GetComponentAs<HealthComponent>()->CurrentHealth, 5);
  EXPECT_EQ(harness->Get<HudState>()->MaxCollectibles, 1);
  EXPECT_EQ(harness->Get<HudState>()->CollectedCount, 0);

  // The README's picture of the editor (scripts/make-screenshots.sh takes it from here).
  OpenEditor();
  Pick("Ledge");
  driver->MoveTo({960.0f, 700.0f});
  Testing::SaveScreenshot(Testing::CapturePresentedFrame(), "LevelBuilding.NewLevel");
}

// Save As through its question (a taken name is asked about), then edits left unsaved when the run
// ends: a recovery copy is written once 30 s have passed, the next start offers it, and a restore
// gives the edits back unsaved over the file, where an undo finds the file's level.
TEST_F(LevelBuilding, SaveAsAsksBeforeReplacingAndTheNextStartOffersTheEditsLeftUnsaved) {
  Stop();
  recoveryFolder = dir.Path() + "/state/tovelune/recovery";
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_FALSE(editor->Offer().Offering());
  flow->ChangeScene(Names::Level1);
  ASSERT_NO_FATAL_FAILURE(WaitFor(Names::Level1));
  OpenEditor();
  auto winX = [&] { return Find("WinBlock")->GetComponentAs<Transform>()->Translation.x; };
  Pick("WinBlock");
  TypeInto(Menu, FieldOf(TransformKind, "Transform", "Translation", true), "5000");
  ASSERT_EQ(winX(), 5000.0f);

  const std::string level1 = Testing::ReadFileText("Data/Level_1.json");
  const std::string level2 = Testing::ReadFileText("Data/Level_2.json");
  driver->Click(List, {"Save As..."});
  TypeInto("Save As", ImGuiDriver::Id("Save As", {"Level name"}), "Level_2");
  driver->Click("Save As", {"Save"});
  EXPECT_EQ(ObjectList().LevelDialog().Report, "./Data/Level_2.json exists already");
  driver->Click("Save As", {"Keep it"});
  TypeInto("Save As", ImGuiDriver::Id("Save As", {"Level name"}), "Level_4");
  driver->Click("Save As", {"Save"});
  EXPECT_FALSE(ObjectList().LevelDialog().IsOpen());
  EXPECT_EQ(Testing::ReadFileText("Data/Level_2.json"), level2);
  EXPECT_EQ(Testing::ReadFileText("Data/Level_1.json"), level1);
  EXPECT_NE(Testing::ReadFileText("Data/Level_4.json").find("\"Translation\":[5000.0,"), std::string::npos);
  EXPECT_EQ(objects->CurrentScene, "Level_4");
  EXPECT_EQ(ObjectList().SelectedScene, "Level_4");
  EXPECT_EQ(ObjectList().SaveReport, "Saved to ./Data/Level_4.json");
  EXPECT_FALSE(editor->History().HasUnsavedChanges("Level_4"));

  // An edit, and half a minute of the game's clock.
  Pick("WinBlock");
  TypeInto(Menu, FieldOf(TransformKind, "Transform", "Translation", true), "5100");
  const std::string copy = recoveryFolder + "/Level_4.json";
  harness->Step();
  EXPECT_FALSE(fs::exists(copy));
  harness->Input.AdvanceMs(30'000);
  harness->Step();
  ASSERT_TRUE(fs::exists(copy));
  EXPECT_NE(Testing::ReadFileText(copy).find("\"Translation\":[5100.0,"), std::string::npos);

  // The run ends without a save; the next one offers the copy.
  Stop();
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(editor->Visible);
  ASSERT_TRUE(editor->Offer().Offering());
  driver->Click("Recovered edits", {0, "Restore"});
  driver->Frames(2);  // the game changes to the level
  ASSERT_NO_FATAL_FAILURE(WaitFor("Level_4"));
  driver->Frames(2);
  EXPECT_FALSE(editor->Offer().Offering());
  EXPECT_EQ(editor->Offer().Report, "Restored the unsaved edits of Level_4 (not saved yet)");
  EXPECT_EQ(winX(), 5100.0f);
  EXPECT_TRUE(editor->History().HasUnsavedChanges("Level_4"));
  EXPECT_NE(Testing::ReadFileText("Data/Level_4.json").find("\"Translation\":[5000.0,"), std::string::npos);
  driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
  EXPECT_EQ(winX(), 5000.0f);
  driver->Key(GLFW_KEY_Y, GLFW_MOD_CONTROL);
  EXPECT_EQ(winX(), 5100.0f);
  // Saved: the copy goes.
  driver->Key(GLFW_KEY_S, GLFW_MOD_CONTROL);
  harness->Step();
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_NE(Testing::ReadFileText("Data/Level_4.json").find("\"Translation\":[5100.0,"), std::string::npos);
}

}  // namespace
}  // namespace Nimb
