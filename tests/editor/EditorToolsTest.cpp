// The designer's tools beside the editor's windows: the grid's snapping and lines, copy and paste
// between scenes, the object list's filter and unique names, "frame selected" and the wheel's
// zoom about the pointer, worked through ImGui's input in real frames.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/EditorGrid.h"
#include "editor/EditorTools.h"
#include "editor/EditorWindowsFixture.h"
#include "editor/ObjectListFilter.h"
#include "editor/WorldPicker.h"
#include "gameplay/RectCollider.h"
#include "objects/GameNames.h"
#include "platform/DesignResolution.h"

namespace Nimb {
namespace {

using namespace EditorTests;

TEST(EditorGrid, SnapsToTheNearestLineOnBothSidesOfZeroAndLeavesPlacesAloneWhenOff) {
  const struct {
    float Value, Size, Snapped;
  } cases[] = {
      {74.0f, 50.0f, 50.0f},
      {76.0f, 50.0f, 100.0f},
      {25.0f, 50.0f, 50.0f},
      {-25.0f, 50.0f, -50.0f},
      {-74.0f, 50.0f, -50.0f},
      {-76.0f, 50.0f, -100.0f},
      {-10.0f, 50.0f, 0.0f},
      {-1030.0f, 32.0f, -1024.0f},
      {123.4f, 1.0f, 123.0f},
      {-0.4f, 1.0f, 0.0f},
      {1000003.0f, 10.0f, 1000000.0f},
      {7.3f, 0.5f, 7.3f},  // below the smallest size: as it is
      {7.3f, 0.0f, 7.3f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Value << " on a grid of " << c.Size);
    const float snapped = EditorGrid::Snap(c.Value, c.Size);
    EXPECT_EQ(snapped, c.Snapped);
    EXPECT_FALSE(std::signbit(snapped) && snapped == 0.0f);  // a save would write "-0.0"
  }
  Testing::EngineHarness harness;  // headless: the editor's windows exist, nothing is drawn
  harness.Init();
  ASSERT_NE(harness.Get<LevelEditor>()->Tools().Grid(), nullptr);
  EditorGrid& grid = *harness.Get<LevelEditor>()->Tools().Grid();
  EXPECT_FALSE(grid.On);
  EXPECT_EQ(grid.Size, EditorGrid::DefaultSize);
  grid.Size = 40.0f;
  EXPECT_EQ(grid.Place({-61.0f, 19.0f}), Vec2(-61.0f, 19.0f));  // off
  grid.On = true;
  EXPECT_EQ(grid.Place({-61.0f, 19.0f}), Vec2(-80.0f, 0.0f));
  EXPECT_EQ(grid.Place({-59.0f, 21.0f}), Vec2(-40.0f, 40.0f));
}

TEST(ObjectListFilter, NamesShownAreUniqueAndTheFilterFindsEveryWordIgnoringCase) {
  const struct {
    std::vector<std::string> Names, Shown;
  } cases[] = {
      {{"Ground", "Player", "Ground", "Yarn", "Ground"},
       {"Ground 1", "Player", "Ground 2", "Yarn", "Ground 3"}},
      // An object's own name is never shown twice: the numbering goes past it.
      {{"Ground", "Ground 2", "Ground"}, {"Ground 1", "Ground 2", "Ground 3"}},
      {{"Ground 1", "Ground", "Ground", "Ground 1"}, {"Ground 1 1", "Ground 2", "Ground 3", "Ground 1 2"}},
      {{"", "", "Sky"}, {"(unnamed) 1", "(unnamed) 2", "Sky"}},
      {{"Player"}, {"Player"}},
  };
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<GameObject>> owned;
    ObjectList list;
    for (const std::string& name : c.Names) {
      owned.push_back(std::make_unique<GameObject>());
      owned.back()->Name = name;
      list.push_back(owned.back().get());
    }
    const std::vector<std::string> shown = ObjectListFilter::DisplayNames(list);
    EXPECT_EQ(shown, c.Shown);
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size());
    for (std::size_t i = 0; i < c.Names.size(); ++i) EXPECT_EQ(list[i]->Name, c.Names[i]);  // untouched
  }
  const struct {
    const char* Name;
    const char* Filter;
    bool Passes;
  } filters[] = {
      {"Ground 3", "", true},           {"Ground 3", "  ", true},       {"Ground 3", "grou", true},
      {"Ground 3", "GROUND 3", true},   {"Ground 3", "3 ground", true}, {"Ground 3", "ground 2", false},
      {"MovingPlatform", "plat", true}, {"Yarn", "ground", false},
  };
  for (const auto& f : filters)
    EXPECT_EQ(ObjectListFilter::Matches(f.Name, f.Filter), f.Passes) << f.Name << " / '" << f.Filter << "'";
}

constexpr const char* OtherScene = "Edit_Level_2";

// The editor over the small level, with the HUD's and the pause menu's files and a second level to
// paste into.
class DesignerTools : public EditorWindows {
 protected:
  void SetUp() override {
    dir.CopyFromRepo("Data/UI.json");
    dir.CopyFromRepo("Data/PauseMenu.json");
    dir.WriteFile(std::string("Data/") + OtherScene + ".json",
                  R"({"Scene": {"SceneName": "Edit_Level_2", "Entities": [
      {"Archetype": "Platform", "Name": "Floor", "Transform": {"Translation": [0, -300]}}]}})");
    EditorWindows::SetUp();
  }

  Camera& TheCamera() { return *harness->Get<Camera>(); }
  EditorGrid& Grid() { return *editor->Tools().Grid(); }
  // The scene's entities in its saved file.
  rapidjson::Document SavedScene(const std::string& scene) {
    rapidjson::Document document;
    document.Parse(Testing::ReadFileText(dir.Path() + "/Data/" + scene + ".json").c_str());
    EXPECT_FALSE(document.HasParseError());
    return document;
  }
  static std::string NameOf(const rapidjson::Value& entity) {
    return entity.HasMember("Name") && entity["Name"].IsString() ? entity["Name"].GetString() : "";
  }
  static std::set<std::string> MembersOf(const rapidjson::Value& value) {
    std::set<std::string> names;
    for (const auto& member : value.GetObject()) names.insert(member.name.GetString());
    return names;
  }
  void GoTo(const std::string& scene) {
    GameFlow* flow = harness->Get<GameFlow>();
    flow->ChangeScene(scene);
    for (int i = 0; i < 2000 && (objects->CurrentScene != scene || flow->TransitionActive); ++i)
      driver->Frames();
    ASSERT_EQ(objects->CurrentScene, scene);
  }
  std::vector<GameObject*> Named(const std::string& scene, const std::string& name) {
    std::vector<GameObject*> found;
    for (GameObject* object : objects->Scenes[scene])
      if (object->Name == name && !object->MarkedForDeletion) found.push_back(object);
    return found;
  }
};

TEST_F(DesignerTools, ADragOnTheGridLandsOnItIsSavedThereAndTheGridIsDrawnLightly) {
  const Vec2 yarn = ScreenOf({300.0f, -100.0f});  // holds the camera still
  OpenEditor();
  SelectScene(Scene);
  driver->MoveTo({960.0f, 100.0f});
  const Testing::Image off = Testing::CapturePresentedFrame();
  driver->Click("Grid", {"Snap to grid"});
  ASSERT_TRUE(Grid().On);
  TypeInto("Grid", ImGuiDriver::Id("Grid", {"Grid size", ""}), "40");
  EXPECT_EQ(Grid().Size, 40.0f);
  driver->MoveTo({960.0f, 100.0f});
  const Testing::Image on = Testing::CapturePresentedFrame();
  Testing::SaveScreenshot(on, "DesignerTools.Grid");

  // In the empty sky left of the level: the line through x = -600 (15 lines left of x = 0) shows,
  // lightly (the sky still shows through it); halfway to the next line nothing changed. Looked at
  // halfway between two lines across, which cross every column.
  Camera& camera = TheCamera();
  int lit = 0, light = 0, between = 0, looked = 0;
  const float highest = std::floor(camera.WorldAt({0.0f, 150.0f}).y / 40.0f);
  for (float k = highest; camera.PictureOf({0.0f, 40.0f * k}).y < 420.0f; k -= 1.0f) {
    const float y = 40.0f * k - 20.0f;
    const Vec2 line = camera.PictureOf({-600.0f, y}), gap = camera.PictureOf({-620.0f, y});
    const int row = static_cast<int>(line.y);
    for (int x : {static_cast<int>(std::round(line.x)) - 1, static_cast<int>(std::round(line.x))}) {
      const int change = Testing::ColourDistance(on.At(x, row), off.At(x, row));
      if (change > 8) ++lit;
      if (change > 8 && change < Testing::ColourDistance(Testing::Colour{255, 255, 255}, off.At(x, row)) / 2)
        ++light;
    }
    if (Testing::ColourDistance(on.At(static_cast<int>(gap.x), row), off.At(static_cast<int>(gap.x), row)) >
        3)
      ++between;
    ++looked;
  }
  ASSERT_GE(looked, 5);
  EXPECT_GE(lit, looked);  // one of the two columns next to the line's place, on every row
  EXPECT_EQ(light, lit);
  EXPECT_EQ(between, 0);

  // A drag puts the toy on the grid (both axes), and the save holds that place.
  driver->MoveTo(yarn);
  driver->Press();
  ASSERT_EQ(ObjectList().SelectedObject(), Find("Yarn"));
  for (int i = 1; i <= 4; ++i) driver->MoveTo({yarn.x + 17.0f * static_cast<float>(i), yarn.y + 3.0f});
  driver->Release();
  const Vec2 moved = At("Yarn");
  EXPECT_GT(moved.x, 300.0f);
  EXPECT_EQ(std::fmod(moved.x, 40.0f), 0.0f) << moved.x;
  EXPECT_EQ(std::fmod(moved.y, 40.0f), 0.0f) << moved.y;
  EXPECT_EQ(Find("Yarn")->GetComponentAs<Transform>()->StartTranslation, moved);
  driver->Key(GLFW_KEY_S, GLFW_MOD_CONTROL);
  const rapidjson::Document saved = SavedScene(Scene);
  bool found = false;
  for (const auto& entity : saved["Scene"]["Entities"].GetArray())
    if (NameOf(entity) == "Yarn") {
      found = true;
      EXPECT_EQ(entity["Transform"]["Translation"][0].GetFloat(), moved.x);
      EXPECT_EQ(entity["Transform"]["Translation"][1].GetFloat(), moved.y);
    }
  EXPECT_TRUE(found);

  // A duplicate on the grid is one grid step away, on the grid too.
  driver->Key(GLFW_KEY_D, GLFW_MOD_CONTROL);
  ASSERT_EQ(Named(Scene, "Yarn").size(), 2u);
  EXPECT_EQ(ObjectList().SelectedObject()->GetComponentAs<Transform>()->Translation,
            moved + Vec2(40.0f, 40.0f));
  driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
  ASSERT_EQ(Named(Scene, "Yarn").size(), 1u);

  // Off again: a drag goes where the pointer leads, off the grid.
  driver->Click("Grid", {"Snap to grid"});
  const Vec2 from = ScreenOf(moved);
  driver->MoveTo(from);
  driver->Press();
  driver->MoveTo({from.x + 7.0f, from.y});
  driver->Release();
  EXPECT_NE(std::fmod(At("Yarn").x, 40.0f), 0.0f);
}

TEST_F(DesignerTools, ACopyPastesIntoAnotherSceneSavingOnlyWhatTheOriginalSetsAndUndoes) {
  OpenEditor();
  SelectInList(Scene, "Yarn");
  driver->Key(GLFW_KEY_C, GLFW_MOD_CONTROL);
  EXPECT_EQ(editor->Notice(), "Copied Yarn");
  // Play changes the original after the copy: the clipboard holds what it saves as.
  Find("Yarn")->GetComponentAs<Transform>()->Scale = {999.0f, 999.0f};

  GoTo(OtherScene);
  const std::size_t before = objects->Scenes[OtherScene].size();
  const Vec2 centre = TheCamera().Position;
  driver->Key(GLFW_KEY_V, GLFW_MOD_CONTROL);
  driver->Key(GLFW_KEY_V, GLFW_MOD_CONTROL);
  ASSERT_EQ(Named(OtherScene, "Yarn").size(), 2u);
  GameObject* second = ObjectList().SelectedObject();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Name, "Yarn");
  EXPECT_EQ(ObjectList().SelectedScene, OtherScene);
  EXPECT_NE(second->GetComponent(ColliderKind), nullptr);  // built from its archetype
  // The first at the middle of the view, the next one stepped aside from it.
  std::set<std::pair<float, float>> places;
  for (GameObject* pasted : Named(OtherScene, "Yarn")) {
    const Vec2 at = pasted->GetComponentAs<Transform>()->Translation;
    EXPECT_NE(pasted->GetComponentAs<Transform>()->Scale, Vec2(999.0f, 999.0f)) << "the played scale";
    places.insert({at.x, at.y});
  }
  EXPECT_EQ(places, (std::set<std::pair<float, float>>{{centre.x, centre.y},
                                                       {centre.x + EditorTools::DuplicateOffset.x,
                                                        centre.y + EditorTools::DuplicateOffset.y}}));

  driver->Key(GLFW_KEY_S, GLFW_MOD_CONTROL);
  EXPECT_EQ(ObjectList().SaveReport, "Saved to ./Data/Edit_Level_2.json");
  const rapidjson::Document saved = SavedScene(OtherScene);
  int yarns = 0;
  for (const auto& entity : saved["Scene"]["Entities"].GetArray()) {
    if (NameOf(entity) != "Yarn") continue;
    ++yarns;
    // What the original sets over its archetype (its name and place), nothing the archetype has.
    EXPECT_EQ(MembersOf(entity), (std::set<std::string>{"Archetype", "Name", "Transform"}));
    EXPECT_EQ(MembersOf(entity["Transform"]), (std::set<std::string>{"Translation"}));
    EXPECT_EQ(std::string(entity["Archetype"].GetString()), "Collectible");
  }
  EXPECT_EQ(yarns, 2);

  driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
  EXPECT_EQ(Named(OtherScene, "Yarn").size(), 1u);
  driver->Key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
  EXPECT_EQ(Named(OtherScene, "Yarn").size(), 0u);
  EXPECT_EQ(objects->Scenes[OtherScene].size(), before);
  EXPECT_TRUE(editor->History().HasUnsavedChanges(OtherScene));
  driver->Key(GLFW_KEY_Y, GLFW_MOD_CONTROL);
  EXPECT_EQ(Named(OtherScene, "Yarn").size(), 1u);
}

TEST_F(DesignerTools, TheFilterNarrowsTheListOfUniqueNamesAndTheFileKeepsTheNames) {
  OpenEditor();
  SelectInList(Scene, "Ground");
  driver->Key(GLFW_KEY_D, GLFW_MOD_CONTROL);
  driver->Key(GLFW_KEY_D, GLFW_MOD_CONTROL);
  ASSERT_EQ(Named(Scene, "Ground").size(), 3u);
  driver->Frames();
  std::vector<std::string> shown = ObjectList().ShownNames;
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"Ground 1", "Ground 2", "Ground 3", "Player", "Yarn"}));

  driver->Click(List, {"##Filter"});
  driver->Type("ground 3");
  EXPECT_EQ(ObjectList().ShownNames, (std::vector<std::string>{"Ground 3"}));
  // While the box takes typing the editor's keys are the field's: nothing deleted, nothing framed.
  const std::size_t count = objects->Scenes[Scene].size();
  driver->Key(GLFW_KEY_DELETE);
  driver->Key(GLFW_KEY_F);
  driver->Key(GLFW_KEY_D, GLFW_MOD_CONTROL);
  EXPECT_EQ(objects->Scenes[Scene].size(), count);
  EXPECT_TRUE(TheCamera().FollowPlayer);
  EXPECT_EQ(ObjectList().Filter.Text, "ground 3");

  // The only row is the third "Ground" in the list's order.
  driver->ClickRow(ListBoxOf(List), 0);
  const std::vector<std::string> names = ObjectListFilter::DisplayNames(objects->Scenes[Scene]);
  const auto third = std::find(names.begin(), names.end(), "Ground 3") - names.begin();
  EXPECT_EQ(ObjectList().SelectedObject(), objects->Scenes[Scene][static_cast<std::size_t>(third)]);
  EXPECT_EQ(ObjectList().SelectedObject()->Name, "Ground");

  driver->Key(GLFW_KEY_S, GLFW_MOD_CONTROL);
  const rapidjson::Document saved = SavedScene(Scene);
  int grounds = 0;
  for (const auto& entity : saved["Scene"]["Entities"].GetArray()) {
    EXPECT_NE(NameOf(entity), "Ground 3");
    if (NameOf(entity) == "Ground") ++grounds;
  }
  EXPECT_EQ(grounds, 3);
}

TEST_F(DesignerTools, FCentresTheViewOnTheSelectionAndZoomsOutToFitALargeOne) {
  OpenEditor();
  SelectInList(Scene, "Yarn");
  const float zoom = TheCamera().Zoom;
  driver->Key(GLFW_KEY_F);
  Vec2 centre, half;
  ASSERT_TRUE(WorldPicker::Box(*Find("Yarn"), centre, half));
  EXPECT_FALSE(TheCamera().FollowPlayer);
  EXPECT_FALSE(ObjectList().CameraLock);  // the checkbox shows the free camera
  EXPECT_EQ(TheCamera().Position, centre);
  EXPECT_EQ(TheCamera().Zoom, zoom);  // it fits as it is
  // The world point at the middle of the picture is the toy's, as the game maps the pointer too.
  driver->MoveTo({DesignWidth / 2.0f, DesignHeight / 2.0f});
  EXPECT_TRUE(WorldPicker::Covers(
      *Find("Yarn"),
      TheCamera().Position + Vec2(harness->Get<Mouse>()->Position.x, harness->Get<Mouse>()->Position.y)));

  // A ground wider than the view: framed whole.
  Find("Ground")->GetComponentAs<RectCollider>()->Dimensions = {4000.0f, 60.0f};
  SelectInList(Scene, "Ground");
  driver->Key(GLFW_KEY_F);
  ASSERT_TRUE(WorldPicker::Box(*Find("Ground"), centre, half));
  EXPECT_EQ(TheCamera().Position, centre);
  const Vec2 left = TheCamera().PictureOf(centre - half), right = TheCamera().PictureOf(centre + half);
  EXPECT_GT(left.x, 0.0f);
  EXPECT_LT(right.x, static_cast<float>(DesignWidth));
  EXPECT_LT(right.x - left.x, static_cast<float>(DesignWidth));
  EXPECT_GT(right.x - left.x, 0.8f * static_cast<float>(DesignWidth));  // not zoomed out more than it needs
}

TEST_F(DesignerTools, TheWheelZoomsAboutThePointerSymmetricallyAndLeavesTheHudWhereItIs) {
  OpenEditor();
  SelectScene(Scene);
  Camera& camera = TheCamera();
  driver->Click(List, {"Camera Lock"});  // the view holds still
  ASSERT_FALSE(camera.FollowPlayer);
  const Vec2 pointer{1200.0f, 300.0f};
  driver->MoveTo(pointer);
  driver->Frames(3);
  const Vec2 startPosition = camera.Position;
  const float startZoom = camera.Zoom;
  const Vec2 world = camera.WorldAt(pointer);
  const Testing::Image before = Testing::CapturePresentedFrame();

  driver->Wheel(1.0f);
  EXPECT_FLOAT_EQ(camera.Zoom, startZoom * std::exp2(-1.0f / EditorView::NotchesPerDoubling));
  EXPECT_NEAR(camera.WorldAt(pointer).x, world.x, 0.01f);
  EXPECT_NEAR(camera.WorldAt(pointer).y, world.y, 0.01f);
  driver->Wheel(1.0f);
  driver->Frames();
  EXPECT_FLOAT_EQ(camera.Zoom, startZoom * 0.5f * std::sqrt(2.0f));
  EXPECT_NEAR(camera.WorldAt(pointer).x, world.x, 0.01f);
  EXPECT_NEAR(camera.WorldAt(pointer).y, world.y, 0.01f);
  // The game maps the pointer through the zoomed view to the same point (to its whole units).
  const auto* mouse = harness->Get<Mouse>();
  EXPECT_NEAR(camera.Position.x + static_cast<float>(mouse->Position.x), world.x, 1.5f);
  EXPECT_NEAR(camera.Position.y + static_cast<float>(mouse->Position.y), world.y, 1.5f);

  // The HUD's toy panel (top right) is drawn where it was and as large, while the level zoomed.
  const Testing::Image zoomed = Testing::CapturePresentedFrame();
  Testing::SaveScreenshot(zoomed, "DesignerTools.ZoomedIn");
  GameObject* panel = nullptr;
  for (GameObject* object : objects->Scenes[Names::UiOverlay])
    if (object->Name == "ToyPanel") panel = object;
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Camera::IsPinned(*panel));
  const Vec2 at = camera.PictureOf(panel->GetComponentAs<Transform>()->Translation, /*pinned=*/true);
  int differing = 0, compared = 0;
  for (int dx = -120; dx <= 120; dx += 4)
    for (int dy = -30; dy <= 30; dy += 4) {
      const int x = static_cast<int>(at.x) + dx, y = static_cast<int>(at.y) + dy;
      ++compared;
      if (Testing::ColourDistance(zoomed.At(x, y), before.At(x, y)) > 24) ++differing;
    }
  EXPECT_LT(differing, compared / 20) << "of " << compared;
  // As many notches out give back the view exactly.
  driver->Wheel(-1.0f);
  driver->Wheel(-1.0f);
  EXPECT_EQ(camera.Zoom, startZoom);
  EXPECT_EQ(camera.Position, startPosition);

  // Zoomed out, the pause menu's buttons are clicked where they are drawn: near the top edge of
  // "Resume" (the zoomed view would take that point for one above the button).
  driver->MoveTo(pointer);
  driver->Wheel(-1.0f);
  driver->Wheel(-1.0f);
  ASSERT_FLOAT_EQ(camera.Zoom, startZoom * std::sqrt(2.0f));
  GameFlow* flow = harness->Get<GameFlow>();
  flow->SetPaused(true);
  driver->Frames(2);
  ASSERT_TRUE(flow->Paused);
  const Vec2 resume = camera.PictureOf(camera.Position + Vec2(0.0f, 203.125f + 60.0f), /*pinned=*/true);
  driver->MoveTo(resume);
  driver->Press();
  driver->Release();
  driver->Frames(2);
  EXPECT_FALSE(flow->Paused);

  // Over a window the wheel is the window's.
  const float zoomedOut = camera.Zoom;
  Vec2 save;
  ASSERT_TRUE(driver->Find(List, ImGuiDriver::Id(List, {"Save"}), save));
  driver->MoveTo(save);
  driver->Wheel(1.0f);
  EXPECT_EQ(camera.Zoom, zoomedOut);
}

}  // namespace
}  // namespace Nimb
