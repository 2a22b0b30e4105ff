// The level editor's windows worked through ImGui's input in real frames: F1, the object list, a
// component's panel, undo and redo, the adders, deleting, saving, and what the game does not see.

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "flow/GameFlow.h"
#include "gameplay/RectCollider.h"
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
#include "objects/Behavior.h"
#include "platform/Gpu.h"
#include "rendering/Sprite.h"
#include "rendering/SpriteSource.h"
#include "rendering/Camera.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Graphics.h"
#include "rendering/ResourceManager.h"
#include "scenes/GameObjectFactory.h"
#include "scenes/GameObjectManager.h"
#include "objects/GameNames.h"
#include "scenes/HudState.h"
#include "flow/GameFlow.h"
#include "editor/EditorLayout.h"
#include "editor/EditorWindowsFixture.h"
#include "support/EngineHarness.h"
#include "support/ImGuiDriver.h"
#include "support/Screenshot.h"

namespace Nimb {
namespace {

using namespace EditorTests;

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
  driver->Click(List, {"Debug Draw"});
  EXPECT_TRUE(harness->Get<Graphics>()->DebugDraw);
  driver->Click(List, {"Camera Lock"});
  EXPECT_FALSE(harness->Get<Camera>()->FollowPlayer);
  driver->Click(List, {"Camera Lock"});
  EXPECT_TRUE(harness->Get<Camera>()->FollowPlayer);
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
  // The entity as its file had it, with the edit: it still sets only what it sets over its
  // archetype.
  const std::string entity = saved.substr(name, saved.find("\"Archetype\":\"Player\"") - name);
  EXPECT_NE(entity.find("\"Translation\":[250.0,-200.0]"), std::string::npos) << saved;
  EXPECT_EQ(entity.find("RectCollider"), std::string::npos) << saved;
  EXPECT_EQ(entity.find("Scale"), std::string::npos) << saved;
  // Read back as the game reads it, the level has the platform where it was put.
  objects->UnloadScene(Scene);
  objects->LoadScene(Scene);
  harness->Step();
  ASSERT_NE(Find("Ground"), nullptr);
  EXPECT_EQ(At("Ground"), Vec2(250.0f, -200.0f));
}

// The selection is the object, not its place in the list: sorting, other objects going, and
// undo and redo (which rebuild the scene) leave it on the same object, so that the next value
// typed goes where the designer means; an object undone away leaves nothing selected.
TEST_F(EditorWindows, TheSelectionStaysOnItsObjectThroughSortingDeletingUndoAndRedo) {
  OpenEditor();
  SelectInList(Scene, "Yarn");
  auto selected = [&] {
    GameObject* object = ObjectList().SelectedObject();
    return object ? object->Name : std::string("(none)");
  };
  // An edit moves another object behind it in the list.
  editor->History().Record(Scene);
  Find("Ground")->LayerWeight = 5.0f;
  objects->SortCurrentScene();
  driver->Frames();
  EXPECT_EQ(selected(), "Yarn");
  EXPECT_EQ(ObjectList().SelectedIndex, 1);
  driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
  EXPECT_EQ(selected(), "Yarn");
  EXPECT_EQ(ObjectList().SelectedIndex, 2);
  EXPECT_TRUE(WindowShown("Yarn###Component Menu"));
  driver->Key(GLFW_KEY_Y, GLFW_MOD_CONTROL);
  EXPECT_EQ(selected(), "Yarn");

  editor->History().Record(Scene);
  Find("Player")->MarkedForDeletion = true;
  driver->Frames(2);
  EXPECT_EQ(Find("Player"), nullptr);
  EXPECT_EQ(selected(), "Yarn");
  driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
  EXPECT_NE(Find("Player"), nullptr);
  EXPECT_EQ(selected(), "Yarn");

  TypeInto("Archetype Adder", ImGuiDriver::Id("Archetype Adder", {"Name"}), "Ledge");
  driver->Click("Archetype Adder", {"Add New Platform"});
  SelectInList(Scene, "Ledge");
  driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
  EXPECT_EQ(Find("Ledge"), nullptr);
  EXPECT_EQ(selected(), "(none)");
  EXPECT_EQ(ObjectList().SelectedIndex, -1);
}

TEST_F(EditorWindows, AddersAddOnlyWithANameAndTheDeleteButtonRemovesTheSelection) {
  OpenEditor();
  SelectScene(Scene);
  const std::size_t count = objects->Scenes[Scene].size();
  driver->Click("Object Adder", {"Add Object"});
  driver->Click("Archetype Adder", {"Add New Collectible"});
  driver->Click(List, {"Delete Object"});  // nothing selected
  driver->Frames();
  EXPECT_EQ(objects->Scenes[Scene].size(), count);

  TypeInto("Object Adder", ImGuiDriver::Id("Object Adder", {"Name"}), "Box");
  driver->ClickRow(ListBoxOf("Object Adder"), 3);  // "Platform"
  driver->Click("Object Adder", {"Add Object"});
  GameObject* box = Find("Box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->ArchetypeName, "Platform");
  // With the archetype's components (its picture among them), at the middle of the view, selected;
  // an undo and a redo give it back the same.
  const std::size_t components = box->Components.size();
  EXPECT_EQ(components, harness->Get<GameObjectFactory>()->LoadedArchetype("Platform")->Components.size());
  EXPECT_NE(box->GetComponentAs<Sprite>()->SpriteSource, "");
  EXPECT_EQ(At("Box"), harness->Get<Camera>()->Position);
  EXPECT_EQ(ObjectList().SelectedObject(), box);
  driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
  EXPECT_EQ(Find("Box"), nullptr);
  driver->Key(GLFW_KEY_Y, GLFW_MOD_CONTROL);
  ASSERT_NE(Find("Box"), nullptr);
  EXPECT_EQ(Find("Box")->Components.size(), components);
  EXPECT_EQ(ObjectList().SelectedObject(), Find("Box"));

  TypeInto("Archetype Adder", ImGuiDriver::Id("Archetype Adder", {"Name"}), "Toy");
  driver->Click("Archetype Adder", {"Add New Collectible"});
  ASSERT_NE(Find("Toy"), nullptr);
  EXPECT_TRUE(Find("Toy")->HasBehavior(CollectibleBehavior));
  driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
  EXPECT_EQ(Find("Toy"), nullptr);
  ASSERT_NE(Find("Box"), nullptr);

  SelectInList(Scene, "Box");
  driver->Click(List, {"Delete Object"});
  driver->Frames();
  EXPECT_EQ(Find("Box"), nullptr);
  EXPECT_EQ(objects->Scenes[Scene].size(), count);
  EXPECT_EQ(ObjectList().SelectedIndex, -1);
  driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
  EXPECT_NE(Find("Box"), nullptr);  // deleting is undone too
}

TEST_F(EditorWindows, AddComponentRefusesASecondOfAKind) {
  OpenEditor();
  SelectInList(Scene, "Yarn");
  GameObject& yarn = *Find("Yarn");
  const std::size_t count = yarn.Components.size();
  driver->Click(Menu, {"Add Component"});  // no kind chosen
  EXPECT_EQ(yarn.Components.size(), count);
  auto* menu = dynamic_cast<ComponentMenu*>(editor->Windows()[1].get());
  ASSERT_NE(menu, nullptr);
  // The combo shows eight names at a time: the kind is chosen by its place in the list.
  auto choose = [&](const std::string& kind) {
    for (std::size_t i = 0; i < menu->ComponentNames.size(); ++i)
      if (menu->ComponentNames[i] == kind) menu->SelectedKind = static_cast<std::int32_t>(i);
  };
  PickInCombo(Menu, "Components", "Anim");
  EXPECT_EQ(menu->SelectedKind, 0);
  choose("Transform");
  driver->Click(Menu, {"Add Component"});
  EXPECT_EQ(yarn.Components.size(), count);
  EXPECT_EQ(menu->AddReport, "Not added: the object already has a component of this kind (Transform)");
  choose("Physics");
  driver->Click(Menu, {"Add Component"});
  EXPECT_EQ(Find("Yarn")->Components.size(), count + 1);
  EXPECT_NE(Find("Yarn")->GetComponent(PhysicsKind), nullptr);
}

TEST_F(EditorWindows, ASpriteSourceNeedsRowsColumnsAndAPictureThatLoads) {
  OpenEditor();
  const char* window = "Sprite Source Adder";
  auto* adder = dynamic_cast<SpriteSourceAdder*>(editor->Windows()[5].get());
  ASSERT_NE(adder, nullptr);
  TypeInto(window, ImGuiDriver::Id(window, {"Name"}), "Brick");
  TypeInto(window, ImGuiDriver::Id(window, {"Texture"}), "NoSuchPicture");
  driver->Click(window, {"Add Sprite Source"});  // rows and columns are 0
  EXPECT_TRUE(adder->AddReport.empty());
  TypeInto(window, ImGuiDriver::Id(window, {"Rows", ""}), "1");
  TypeInto(window, ImGuiDriver::Id(window, {"Columns", ""}), "4");
  driver->Click(window, {"Add Sprite Source"});
  EXPECT_TRUE(adder->AddFailed);
  EXPECT_NE(adder->AddReport.find("Not added: "), std::string::npos) << adder->AddReport;
  EXPECT_NE(adder->AddReport.find("NoSuchPicture"), std::string::npos) << adder->AddReport;
  EXPECT_EQ(harness->Get<ResourceManager>()->GetSpriteSource("Brick"), nullptr);

  adder->Texture = "Digits";
  adder->Name = "Digits4";
  driver->Click(window, {"Add Sprite Source"});
  EXPECT_EQ(adder->AddReport, "Added sprite source 'Digits4' to ./Data/Resources/SharedResources.json");
  const auto source = harness->Get<ResourceManager>()->GetSpriteSource("Digits4");
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Cols, 4);
  EXPECT_TRUE(source->HasTexture());
  const std::string file = Testing::ReadFileText("Data/Resources/SharedResources.json");
  EXPECT_NE(file.find("\"Digits4\""), std::string::npos);

  // A name that has a source, added here or listed in the file, is refused and keeps its source.
  for (const char* taken : {"Digits4", "Numbers"}) {
    adder->Name = taken;
    adder->Columns = 2;
    driver->Click(window, {"Add Sprite Source"});
    EXPECT_TRUE(adder->AddFailed);
    EXPECT_EQ(adder->AddReport,
              std::string("Not added: a sprite source named '") + taken + "' exists already");
  }
  EXPECT_EQ(harness->Get<ResourceManager>()->GetSpriteSource("Digits4"), source);
  EXPECT_EQ(Testing::ReadFileText("Data/Resources/SharedResources.json"), file);
}

TEST_F(EditorWindows, TypingInAFieldDoesNotMoveThePlayerAndKeysLetGoAfterwards) {
  OpenEditor();
  driver->Frames(60);  // the cat lands on the ground
  const float start = At("Player").x;
  driver->Click("Object Adder", ImGuiDriver::Id("Object Adder", {"Name"}));
  EXPECT_TRUE(Keyboard::IsCaptured());
  harness->Input.HoldKey(GLFW_KEY_D);
  driver->Type("ddd");
  driver->Frames(30);
  EXPECT_EQ(At("Player").x, start);
  auto* adder = dynamic_cast<ObjectAdder*>(editor->Windows()[2].get());
  ASSERT_NE(adder, nullptr);
  EXPECT_EQ(adder->Name, "ddd");
  // Out of the field, the key held reaches the game again; let go, the cat stops.
  driver->Key(GLFW_KEY_ENTER);
  EXPECT_FALSE(Keyboard::IsCaptured());
  driver->Frames(30);
  EXPECT_GT(At("Player").x, start + 1.0f);
  harness->Input.ReleaseKey(GLFW_KEY_D);
  driver->Frames(3);
  const float stopped = At("Player").x;
  driver->Frames(10);
  EXPECT_EQ(At("Player").x, stopped);
}

TEST_F(EditorWindows, LeavingWithUnsavedEditsWaitsForSaveDiscardOrCancel) {
  GameFlow* flow = harness->Get<GameFlow>();
  const std::string file = dir.Path() + "/Data/Edit_Level.json";
  const std::string authored = Testing::ReadFileText(file);
  auto moveGround = [&](const char* x) {
    OpenEditor();
    SelectInList(Scene, "Ground");
    GameObject& ground = *Find("Ground");
    const int transform = IndexOf(ground, TransformKind);
    driver->Click(Menu, {transform, "Transform"});
    TypeInto(Menu, ImGuiDriver::Id(Menu, {transform, "Transform", "Translation", 0, ""}), x);
    ASSERT_TRUE(editor->History().HasUnsavedChanges(Scene));
    driver->Key(GLFW_KEY_F1);  // hidden: the question shows the editor again
    ASSERT_FALSE(editor->Visible);
  };
  auto held = [&] {
    driver->Frames(3);
    EXPECT_TRUE(editor->Visible);
    EXPECT_TRUE(editor->LeavingHeld());
    EXPECT_TRUE(WindowShown("Unsaved changes"));
    EXPECT_FALSE(flow->TransitionActive);
    EXPECT_EQ(objects->CurrentScene, Scene);
  };

  // Cancel stays, with the edit.
  ASSERT_NO_FATAL_FAILURE(moveGround("250"));
  flow->ChangeScene(Names::MainMenu);
  held();
  driver->Click("Unsaved changes", {"Cancel"});
  driver->Frames(3);
  EXPECT_FALSE(editor->LeavingHeld());
  EXPECT_FALSE(flow->TransitionActive);
  EXPECT_EQ(At("Ground"), Vec2(250.0f, -200.0f));
  EXPECT_TRUE(editor->History().HasUnsavedChanges(Scene));

  // Discard goes on (here: the game's end) and leaves the file as it was.
  flow->Close();
  held();
  EXPECT_FALSE(IsCloseRequested());
  driver->Click("Unsaved changes", {"Discard"});
  EXPECT_TRUE(IsCloseRequested());
  EXPECT_EQ(Testing::ReadFileText(file), authored);

  // Save saves, then the scene change goes on.
  flow->ChangeScene(Names::MainMenu);
  held();
  driver->Click("Unsaved changes", {"Save"});
  EXPECT_FALSE(editor->LeavingHeld());
  EXPECT_TRUE(flow->TransitionActive);
  EXPECT_FALSE(editor->History().HasUnsavedChanges(Scene));
  EXPECT_NE(Testing::ReadFileText(file).find("\"Translation\":[250.0,-200.0]"), std::string::npos);

  // The test folder has no main menu: the change comes back to the level, read from the save.
  // Without unsaved edits nothing is asked.
  for (int i = 0; i < 2000 && flow->TransitionActive; ++i) harness->Step();
  ASSERT_FALSE(flow->TransitionActive);
  EXPECT_EQ(At("Ground"), Vec2(250.0f, -200.0f));
  flow->ChangeScene(Names::MainMenu);
  EXPECT_FALSE(editor->LeavingHeld());
  EXPECT_TRUE(flow->TransitionActive);
}

TEST_F(EditorWindows, CtrlSSavesCtrlDDuplicatesAndDeleteDeletesEachUndoable) {
  OpenEditor();
  SelectInList(Scene, "Yarn");
  const std::size_t count = objects->Scenes[Scene].size();
  driver->Key(GLFW_KEY_D, GLFW_MOD_CONTROL);
  ASSERT_EQ(objects->Scenes[Scene].size(), count + 1);
  GameObject* copy = ObjectList().SelectedObject();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, Find("Yarn"));
  EXPECT_EQ(copy->Name, "Yarn");
  EXPECT_EQ(copy->GetComponentAs<Transform>()->Translation, Vec2(320.0f, -80.0f));
  EXPECT_NE(copy->GetComponent(ColliderKind), nullptr);  // the archetype's collider came along

  driver->Key(GLFW_KEY_S, GLFW_MOD_CONTROL);
  EXPECT_EQ(ObjectList().SaveReport, "Saved to ./Data/Edit_Level.json");
  EXPECT_FALSE(editor->History().HasUnsavedChanges(Scene));
  const std::string saved = Testing::ReadFileText(dir.Path() + "/Data/Edit_Level.json");
  EXPECT_NE(saved.find("\"Translation\":[320.0,-80.0]"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"Translation\":[300.0,-100.0]"), std::string::npos) << saved;

  driver->Key(GLFW_KEY_DELETE);
  driver->Frames(2);
  EXPECT_EQ(objects->Scenes[Scene].size(), count);
  EXPECT_EQ(ObjectList().SelectedObject(), nullptr);
  driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
  EXPECT_EQ(objects->Scenes[Scene].size(), count + 1);
  driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
  EXPECT_EQ(objects->Scenes[Scene].size(), count);
  EXPECT_EQ(At("Yarn"), Vec2(300.0f, -100.0f));
}

TEST_F(EditorWindows, AClickSelectsAnObjectInTheWorldAndADragMovesIt) {
  const Vec2 yarn = ScreenOf({300.0f, -100.0f});
  driver->Frames();
  const Testing::Image unselected = Testing::CapturePresentedFrame();
  OpenEditor();
  SelectScene(Scene);
  Vec2 saveUnmarked;
  ASSERT_TRUE(driver->Find(List, ImGuiDriver::Id(List, {"Save"}), saveUnmarked));
  driver->MoveTo(yarn);
  EXPECT_TRUE(Mouse::IsCaptured());  // over an object, the click is the editor's
  driver->Press();
  EXPECT_EQ(ObjectList().SelectedScene, Scene);
  EXPECT_EQ(ObjectList().SelectedObject(), Find("Yarn"));
  for (int i = 1; i <= 5; ++i) driver->MoveTo({yarn.x + 20.0f * static_cast<float>(i), yarn.y});
  driver->Release();
  EXPECT_TRUE(WindowShown(Menu));
  const Vec2 moved = At("Yarn");
  EXPECT_GT(moved.x, 300.0f + 10.0f);
  EXPECT_NEAR(moved.y, -100.0f, 1.0f);
  EXPECT_EQ(Find("Yarn")->GetComponentAs<Transform>()->StartTranslation, moved);  // saved where it was put
  EXPECT_TRUE(editor->History().HasUnsavedChanges(Scene));
  // Where the program test clicks "Save" (the scene holds three objects and is marked): where it
  // was before the mark showed, so that a click aimed at it does not land on another control.
  Vec2 save;
  ASSERT_TRUE(driver->Find(List, ImGuiDriver::Id(List, {"Save"}), save));
  EXPECT_EQ(save, saveUnmarked);
  EXPECT_NEAR(save.x, Testing::SaveButtonAt.x, 1.0f);
  EXPECT_NEAR(save.y, Testing::SaveButtonAt.y, 1.0f);

  // The selected object is outlined: its box's left edge shows in the picture.
  const Testing::Image selected = Testing::CapturePresentedFrame();
  Testing::SaveScreenshot(selected, "EditorWindows.DraggedAndOutlined");
  const Vec2 edge = ScreenOf({moved.x - 52.0f, moved.y});
  EXPECT_GT(ChangedAround(selected, unselected, edge), 5);

  driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
  EXPECT_EQ(At("Yarn"), Vec2(300.0f, -100.0f));
}

// Undo puts the level back as designed, every toy in it, and the HUD counts what is collected of
// that level (a toy collected, undone and collected again counts once); while the win sequence
// runs, undo waits instead of undoing the win into nothing.
TEST_F(EditorWindows, UndoGivesBackTheDesignedLevelTheHudCountsItAndAWinIsNotUndone) {
  OpenEditor();
  SelectScene(Scene);
  auto* hud = harness->Get<HudState>();
  // The cat put on the object's top edge for a few frames.
  auto touch = [&](const char* name, float top) {
    for (int i = 0; i < 5; ++i) {
      auto* transform = Find("Player")->GetComponentAs<Transform>();
      transform->Translation = At(name) + Vec2(0.0f, top);
      transform->IsDirty = true;
      driver->Frames();
    }
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    editor->History().Record(Scene);
    Find("Ground")->LayerWeight = 0.5f;  // an edit to undo
    touch("Yarn", 0.0f);
    EXPECT_EQ(hud->CollectedCount, 1);
    driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
    EXPECT_EQ(hud->CollectedCount, 0);
    EXPECT_EQ(Find("Ground")->LayerWeight, 1.0f);
    EXPECT_NEAR(At("Player").x, 0.0f, 1.0f);  // the cat back at its start
  }

  TypeInto("Archetype Adder", ImGuiDriver::Id("Archetype Adder", {"Name"}), "Goal");
  driver->Click("Archetype Adder", {"Add New Win Block"});
  ASSERT_NE(Find("Goal"), nullptr);
  touch("Goal", 150.0f);
  ASSERT_NE(Find("Goal")->GetComponent(TimerKind), nullptr) << "the win sequence did not start";
  editor->History().Record(Scene);
  driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
  ASSERT_NE(Find("Goal"), nullptr);
  EXPECT_NE(Find("Goal")->GetComponent(TimerKind), nullptr);
  EXPECT_EQ(ObjectList().SaveReport, "Undo and redo wait until the win sequence has ended");
}

// A click in the world picks what the designer points at: the smallest object there, not the
// background layers behind everything (unless one is alone there), and nothing behind an open
// menu page. The inspector that the pick opens does not open under the pointer, so the drag
// after the click moves the object, not the window.
TEST_F(EditorWindows, AClickInTheWorldPicksWhatThePointerIsOnAndNothingBehindAMenu) {
  auto* factory = harness->Get<GameObjectFactory>();
  auto add = [&](const char* list, const char* archetype, const char* name, Vec2 at, Vec2 scale) {
    auto* object = new GameObject();
    ASSERT_TRUE(factory->ApplyArchetype(*object, archetype));
    object->SetName(name);
    auto* transform = object->GetComponentAs<Transform>();
    transform->Translation = transform->StartTranslation = at;
    transform->Scale = scale;
    if (auto* collider = object->GetComponentAs<RectCollider>()) {
      collider->Dimensions = scale * 0.5f;
      collider->TranslationOffset = {0.0f, 0.0f};
    }
    if (Names::IsOverlay(list)) transform->UI_Offsets = at;
    objects->AddToScene(object, list);
  };
  add(Scene, "Background", "Sky", {0.0f, 0.0f}, {6000.0f, 6000.0f});
  add(Scene, "Platform", "Pebble", {0.0f, -200.0f}, {20.0f, 20.0f});  // on the ground, drawn under it
  Find("Pebble")->LayerWeight = 0.5f;
  objects->SortCurrentScene();
  const Vec2 pebble = ScreenOf({0.0f, -200.0f}), ground = ScreenOf({100.0f, -200.0f});
  const Vec2 sky = ScreenOf({-600.0f, 300.0f});
  OpenEditor();
  SelectScene(Scene);
  auto clickAt = [&](Vec2 point) {
    ObjectList().Select(nullptr);
    driver->MoveTo(point);
    driver->Press();
    driver->Release();
    GameObject* picked = ObjectList().SelectedObject();
    return picked ? picked->Name : std::string("(none)");
  };
  EXPECT_EQ(clickAt(pebble), "Pebble");
  EXPECT_EQ(clickAt(ground), "Ground");
  EXPECT_EQ(clickAt(sky), "Sky");  // the only object there
  add(Scene, "Background", "Hills", {0.0f, 0.0f}, {6000.0f, 6000.0f});
  EXPECT_EQ(clickAt(sky), "(none)");
  EXPECT_EQ(clickAt(pebble), "Pebble");

  // The pause menu's dim covers the level: nothing of the level is picked through it.
  add(Names::PauseMenuOverlay, "UI_Object", "Dim", {0.0f, 0.0f}, {4000.0f, 4000.0f});
  harness->Get<GameFlow>()->SetPaused(true);
  ASSERT_TRUE(harness->Get<GameFlow>()->Paused);
  EXPECT_EQ(clickAt(pebble), "(none)");
  harness->Get<GameFlow>()->SetPaused(false);

  // An object where the inspector would first open.
  const Vec2 origin = ScreenOf({0.0f, 0.0f}), step = ScreenOf({100.0f, 100.0f});
  const Vec2 under{1600.0f, 200.0f};
  const Vec2 world{(under.x - origin.x) * 100.0f / (step.x - origin.x),
                   (under.y - origin.y) * 100.0f / (step.y - origin.y)};
  add(Scene, "Collectible", "HighToy", world, {60.0f, 60.0f});
  ObjectList().Select(nullptr);
  driver->Frames();
  ASSERT_FALSE(WindowShown(Menu));
  driver->MoveTo(under);
  driver->Press();
  for (int i = 1; i <= 3; ++i) driver->MoveTo({under.x - 20.0f * static_cast<float>(i), under.y});
  driver->Release();
  ASSERT_EQ(ObjectList().SelectedObject(), Find("HighToy"));
  const ImGuiWindow* inspector = ImGui::FindWindowByName(Menu);
  ASSERT_NE(inspector, nullptr);
  EXPECT_TRUE(under.x < inspector->Pos.x || under.x > inspector->Pos.x + inspector->Size.x)
      << inspector->Pos.x << " + " << inspector->Size.x;
  EXPECT_LT(At("HighToy").x, world.x - 20.0f);
}

// Keys and presses the designer gives the windows stay there: escape in an open dropdown closes it
// without pausing the game, and a click quicker than a frame still works the checkbox it is on.
TEST_F(EditorWindows, EscapeInADropdownAndAClickBetweenFramesStayInTheWindows) {
  OpenEditor();
  driver->Click(List, {"Scenes"});
  ASSERT_TRUE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
  driver->Key(GLFW_KEY_ESCAPE);
  driver->Frames();
  EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
  EXPECT_FALSE(harness->Get<GameFlow>()->Paused);

  SelectScene(Scene);
  Vec2 box;
  ASSERT_TRUE(driver->Find(List, ImGuiDriver::Id(List, {"Debug Draw"}), box));
  driver->MoveTo(box);
  const bool before = harness->Get<Graphics>()->DebugDraw;
  harness->Input.HoldButton(0);
  harness->Step();  // pressed and let go again before the next frame is drawn
  harness->Input.ReleaseButton(0);
  driver->Frames(3);
  EXPECT_NE(harness->Get<Graphics>()->DebugDraw, before);
}

// Dragging a button moves its label with it, and the save holds both where they were put.
TEST_F(EditorWindows, AButtonsLabelMovesWithItAndIsSavedThere) {
  auto* factory = harness->Get<GameObjectFactory>();
  for (const char* archetype : {"UI_Button", "UI_Object"}) {
    auto* object = new GameObject();
    ASSERT_TRUE(factory->ApplyArchetype(*object, archetype));
    const bool label = std::string(archetype) == "UI_Object";
    object->SetName(label ? "OkButtonLabel" : "OkButton");
    auto* transform = object->GetComponentAs<Transform>();
    transform->Translation = transform->StartTranslation = {label ? -600.0f : -400.0f, 200.0f};
    objects->AddToScene(object, Scene);
    editor->Author(*object);
  }
  const Vec2 button = ScreenOf({-400.0f, 200.0f});
  OpenEditor();
  SelectScene(Scene);
  driver->MoveTo(button);
  driver->Press();
  for (int i = 1; i <= 4; ++i) driver->MoveTo({button.x + 25.0f * static_cast<float>(i), button.y});
  driver->Release();
  ASSERT_EQ(ObjectList().SelectedObject(), Find("OkButton"));
  const Vec2 moved = At("OkButton");
  EXPECT_GT(moved.x, -400.0f + 10.0f);
  EXPECT_EQ(At("OkButtonLabel"), moved - Vec2(200.0f, 0.0f));
  driver->Click(List, {"Save"});
  objects->UnloadScene(Scene);
  objects->LoadScene(Scene);
  harness->Step();
  ASSERT_NE(Find("OkButtonLabel"), nullptr);
  EXPECT_EQ(At("OkButtonLabel"), moved - Vec2(200.0f, 0.0f));
}

// "Debug Draw" outlines each object's collider in the picture (it drew nothing while no sprite
// was given its outline).
TEST_F(EditorWindows, DebugDrawOutlinesTheCollidersInThePicture) {
  const auto* collider = Find("Yarn")->GetComponentAs<RectCollider>();
  ASSERT_NE(collider, nullptr);
  const Vec2 centre = collider->Centre(At("Yarn"));
  const Vec2 edge = ScreenOf({centre.x - collider->Dimensions.x, centre.y});
  driver->Frames();
  const Testing::Image plain = Testing::CapturePresentedFrame();
  harness->Get<Graphics>()->DebugDraw = true;
  driver->Frames();
  const Testing::Image outlined = Testing::CapturePresentedFrame();
  EXPECT_GT(ChangedAround(outlined, plain, edge), 5);
}

TEST_F(EditorWindows, ThePointerIsOnTheWidgetItCoversInEveryWindowSize) {
  OpenEditor();
  Vec2 combo;
  const unsigned id = ImGuiDriver::Id(List, {"Scenes"});
  ASSERT_TRUE(driver->Find(List, id, combo));
  struct Size {
    int Width, Height;
  };
  for (const Size size : {Size{1920, 1080}, Size{960, 720}, Size{2400, 1080}, Size{1280, 720}}) {
    harness->Input.SetWindowSize(size.Width, size.Height);
    const GpuRect picture = GpuSwapChain::FitRect(size.Width, size.Height, 1920, 1080);
    const float scale = static_cast<float>(picture.Width) / 1920.0f;
    const float top = static_cast<float>(size.Height - picture.Y - picture.Height);
    driver->MoveTo({static_cast<float>(picture.X) + combo.x * scale, top + combo.y * scale});
    EXPECT_EQ(GImGui->HoveredId, id) << size.Width << " x " << size.Height;
  }
}

}  // namespace
}  // namespace Nimb
