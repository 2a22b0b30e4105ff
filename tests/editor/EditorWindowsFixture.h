#pragma once
// The level editor under test in real frames: a drawing engine on a small level of three objects
// ("Ground", the player, the toy "Yarn"), the level current, the ImGui driver, and helpers that
// work the windows as a designer would.

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "editor/GameObjectList.h"
#include "editor/LevelEditor.h"
#include "engine/Mouse.h"
#include "flow/GameFlow.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Camera.h"
#include "scenes/Deserializer.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"
#include "support/ImGuiDriver.h"
#include "support/Screenshot.h"

namespace Nimb::EditorTests {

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
    GameFlow* flow = harness->Get<GameFlow>();
    // The start-up files are read first: one read while the change waits for its scene would be
    // taken for the scene.
    auto* reader = harness->Get<Deserializer>();
    for (int i = 0; i < 100 && !reader->PendingFiles.empty(); ++i) harness->Step();
    flow->ChangeScene(Scene);
    for (int i = 0; i < 2000 && (objects->CurrentScene != Scene || flow->TransitionActive); ++i)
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
  // Picks the scene in the "Scenes" combo.
  void SelectScene(const std::string& scene) {
    driver->Click(List, {"Scenes"});
    driver->Click("##Combo_00", {0, scene.c_str()});
    ASSERT_EQ(ObjectList().SelectedScene, scene);
  }
  // The child window of a list box labelled " " in `window`.
  static std::string ListBoxOf(const char* window) {
    char child[128];
    std::snprintf(child, sizeof child, "%s/%08X", window, ImGuiDriver::Id(window, {" "}));
    return child;
  }
  // Picks the scene and the object in the list box under the combo.
  void SelectInList(const std::string& scene, const std::string& name) {
    SelectScene(scene);
    const ObjectList_& list = objects->Scenes[scene];
    int index = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i]->Name == name) index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    driver->ClickRow(ListBoxOf(List), index);
    ASSERT_EQ(ObjectList().SelectedIndex, index);
  }
  // Clicks a field (which selects its text), types the text and presses enter.
  void TypeInto(const std::string& window, unsigned id, const std::string& text) {
    driver->Click(window, id);
    driver->Type(text);
    driver->Key(GLFW_KEY_ENTER);
  }
  // Picks an entry of the combo drawn last (its items are labelled by their text alone).
  void PickInCombo(const char* window, const char* combo, const char* item) {
    driver->Click(window, {combo});
    driver->Click("##Combo_00", {item});
  }
  // Where a world point is in the window, with the camera held still.
  Vec2 ScreenOf(Vec2 world) {
    auto* camera = harness->Get<Camera>();
    auto* mouse = harness->Get<Mouse>();
    camera->FollowPlayer = false;
    auto pointerAt = [&](double x, double y) {
      harness->Input.SetCursor(x, y);
      harness->Step();
      return camera->Position +
             Vec2(static_cast<float>(mouse->Position.x), static_cast<float>(mouse->Position.y));
    };
    const Vec2 centre = pointerAt(960, 540);
    const Vec2 corner = pointerAt(1060, 440);
    const float perPixelX = (corner.x - centre.x) / 100.0f, perPixelY = (corner.y - centre.y) / 100.0f;
    return {960.0f + (world.x - centre.x) / perPixelX, 540.0f - (world.y - centre.y) / perPixelY};
  }
  int IndexOf(GameObject& object, std::int32_t type) {
    for (std::size_t i = 0; i < object.Components.size(); ++i)
      if (object.Components[i]->GetType() == type) return static_cast<int>(i);
    return -1;
  }
  // How many pixels of a small upright strip around `point` differ clearly between two frames
  // (an outline's edge drawn through it changes most of them).
  static int ChangedAround(const Testing::Image& now, const Testing::Image& before, Vec2 point) {
    int changed = 0;
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -10; dy <= 10; ++dy) {
        const int x = static_cast<int>(point.x) + dx, y = static_cast<int>(point.y) + dy;
        if (Testing::ColourDistance(now.At(x, y), before.At(x, y)) > 40) ++changed;
      }
    return changed;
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

}  // namespace Nimb::EditorTests
