// The level editor's windows worked through ImGui's input in real frames: F1, the object list, a
// component's panel, undo and redo, the adders, deleting, saving, and what the game does not see.

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/ArchetypeAdder.h"
#include "editor/ComponentMenu.h"
#include "editor/GameObjectList.h"
#include "editor/LevelEditor.h"
#include "editor/ObjectAdder.h"
#include "editor/SpriteSourceAdder.h"
#include "engine/Engine.h"
#include "engine/Keyboard.h"
#include "engine/Mouse.h"
#include "engine/Window.h"
#include "gameplay/Camera.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/ResourceManager.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"
#include "support/ImGuiDriver.h"
#include "support/Screenshot.h"

namespace Nimb {
namespace {

using Testing::ImGuiDriver;

constexpr const char* Scene = "Edit_Level";
constexpr const char* List = "GameObject List";
constexpr const char* Menu = "###Component Menu";

class EditorWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
    dir.CopyFromRepo("Data/Archetypes");
    dir.CopyFromRepo("Data/Resources");
    dir.WriteFile(std::string("Data/") + Scene + ".json",
                  R"({"Scene": {"SceneName": "Edit_Level", "Entities": [
      {"Archetype": "Platform", "Name": "Ground", "Transform": {"Translation": [0, -200]}},
      {"Archetype": "Player", "Transform": {"Translation": [0, -100]}},
      {"Archetype": "Collectible", "Name": "Yarn", "Transform": {"Translation": [300, -100]}}]}})");
    harness = std::make_unique<Testing::EngineHarness>(/*headless=*/false);
    harness->Init();
    objects = harness->Get<GameObjectManager>();
    editor = harness->Get<LevelEditor>();
    driver = std::make_unique<ImGuiDriver>(*harness);
    objects->ChangeScene(Scene);
    for (int i = 0; i < 2000 && (objects->CurrentScene != Scene || objects->TransitionActive); ++i)
      harness->Step();
    ASSERT_EQ(objects->CurrentScene, Scene);
  }

  GameObjectList& ObjectList() { return *editor->ObjectList(); }
  GameObject* Find(const std::string& name) { return objects->FindObject(name); }
  Vec2 At(const std::string& name) { return Find(name)->GetComponentAs<Transform>()->Translation; }

  void OpenEditor() {
    driver->Key(GLFW_KEY_F1);
    ASSERT_TRUE(editor->Visible);
  }
  // Picks the scene in the "Scenes" combo and the object in the list box under it.
  void SelectInList(const std::string& scene, const std::string& name) {
    driver->Click(List, {"Scenes"});
    driver->Click("##Combo_00", {0, scene.c_str()});
    ASSERT_EQ(ObjectList().SelectedScene, scene);
    const ObjectList_& list = objects->Scenes[scene];
    int index = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i]->Name == name) index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    char child[128];
    std::snprintf(child, sizeof child, "%s/%08X", List, ImGuiDriver::Id(List, {" "}));
    driver->ClickRow(child, index);
    ASSERT_EQ(ObjectList().SelectedIndex, index);
  }
  // Clicks a field (which selects its text), types the text and presses enter.
  void TypeInto(const std::string& window, unsigned id, const std::string& text) {
    driver->Click(window, id);
    driver->Type(text);
    driver->Key(GLFW_KEY_ENTER);
  }
  int IndexOf(GameObject& object, std::int32_t type) {
    for (std::size_t i = 0; i < object.Components.size(); ++i)
      if (object.Components[i]->GetType() == type) return static_cast<int>(i);
    return -1;
  }
  bool WindowShown(const char* name) {
    ImGuiWindow* window = ImGui::FindWindowByName(name);
    return window && window->Active;
  }

  using ObjectList_ = Nimb::ObjectList;
  Testing::ScopedWorkDir dir;
  std::unique_ptr<Testing::EngineHarness> harness;
  std::unique_ptr<ImGuiDriver> driver;
  GameObjectManager* objects = nullptr;
  LevelEditor* editor = nullptr;
};

TEST_F(EditorWindows, F1ShowsTheSixWindowsWithTheNormalCursorAndHidesThemAgain) {
  driver->Frames();
  const Testing::Colour before = Testing::CapturePresentedFrame().At(40, 20);
  EXPECT_EQ(glfwGetInputMode(GetWindowHandle(), GLFW_CURSOR), GLFW_CURSOR_DISABLED);  // a level hides it
  OpenEditor();
  for (const char* window : {List, "Object Adder", "FPS", "Archetype Adder", "Sprite Source Adder"})
    EXPECT_TRUE(WindowShown(window)) << window;
  EXPECT_FALSE(WindowShown(Menu));  // nothing is selected yet
  EXPECT_EQ(glfwGetInputMode(GetWindowHandle(), GLFW_CURSOR), GLFW_CURSOR_NORMAL);
  const Testing::Image shown = Testing::CapturePresentedFrame();
  Testing::SaveScreenshot(shown, "EditorWindows.Shown");
  EXPECT_GT(Testing::ColourDistance(shown.At(40, 20), before), 20);  // the list's title bar
  // The scene list offers the current scene first, then the HUD and the pause menu.
  EXPECT_EQ(ObjectList().SceneNames[0], Scene);
  EXPECT_EQ(ObjectList().SceneNames[1], "UI_Overlay");
  EXPECT_EQ(ObjectList().SceneNames[2], "PauseMenu_Overlay");

  driver->Key(GLFW_KEY_F1);
  EXPECT_FALSE(editor->Visible);
  const int frames = ImGui::GetFrameCount();
  driver->Frames(2);
  EXPECT_EQ(ImGui::GetFrameCount(), frames);  // no ImGui frame while hidden
  EXPECT_LE(Testing::ColourDistance(Testing::CapturePresentedFrame().At(40, 20), before), 3);
  EXPECT_EQ(glfwGetInputMode(GetWindowHandle(), GLFW_CURSOR), GLFW_CURSOR_DISABLED);
}

TEST_F(EditorWindows, APanelEditIsUndoneRedoneAndSaved) {
  OpenEditor();
  SelectInList(Scene, "Ground");
  EXPECT_TRUE(WindowShown(Menu));
  GameObject& ground = *Find("Ground");
  const int transform = IndexOf(ground, TransformKind);
  driver->Click(Menu, {transform, "Transform"});
  TypeInto(Menu, ImGuiDriver::Id(Menu, {transform, "Transform", "Translation", 0, ""}), "250");
  EXPECT_EQ(At("Ground"), Vec2(250.0f, -200.0f));
  EXPECT_TRUE(editor->History().HasUnsavedChanges(Scene));

  driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
  EXPECT_EQ(At("Ground"), Vec2(0.0f, -200.0f));
  EXPECT_FALSE(editor->History().HasUnsavedChanges(Scene));
  EXPECT_EQ(ObjectList().SelectedObject(), Find("Ground"));  // the rebuilt object stays selected
  driver->Key(GLFW_KEY_Y, GLFW_MOD_CONTROL);
  EXPECT_EQ(At("Ground"), Vec2(250.0f, -200.0f));
  driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
  driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL | GLFW_MOD_SHIFT);
  EXPECT_EQ(At("Ground"), Vec2(250.0f, -200.0f));

  driver->Click(List, {"Save"});
  EXPECT_EQ(ObjectList().SaveReport, "Saved to ./Data/Edit_Level.json");
  EXPECT_FALSE(editor->History().HasUnsavedChanges(Scene));
  const std::string saved = Testing::ReadFileText(dir.Path() + "/Data/Edit_Level.json");
  const auto name = saved.find("\"Name\":\"Ground\"");
  ASSERT_NE(name, std::string::npos);
  // The entity's transform comes before its name.
  EXPECT_NE(saved.rfind("\"Translation\":[250.0,-200.0]", name), std::string::npos) << saved;
}

}  // namespace
}  // namespace Nimb
