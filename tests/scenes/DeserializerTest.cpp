/*
 * Writes small JSON files into a scratch working folder, hands their paths to the scene reader and
 * checks what the step left behind: objects in the manager's per-scene lists, the current scene,
 * start and end audio, the HUD's collectible total and the messages on standard error. Objects
 * pile up in a list from one read to the next, so a test that reads a scene again either unloads
 * it first or counts on the sum. Messages are seen only if the capture starts before the read, and
 * each capture must be ended before another begins, because Google Test allows one per stream at a
 * time. Two tests run on the shipped Data folder instead and build their own engine.
 */
#include "scenes/Deserializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "audio/SoundEvent.h"
#include "rendering/ResourceManager.h"
#include "rendering/Sprite.h"
#include "rendering/SpriteSource.h"
#include "objects/GameNames.h"
#include "ui/Button.h"
#include "objects/Transform.h"
#include "scenes/SceneTestSupport.h"
#include "scenes/HudState.h"

namespace Nimb {
namespace {

using Testing::SceneTest;

// A file whose one entity is named after the file, so the reading order shows in the objects.
std::string NamedScene(const std::string& scene, const std::string& entity, const std::string& extra = "") {
  // `extra` lands after the brace that closes "Scene", so it adds top-level keys and must bring
  // its own leading comma. Names are pasted in unescaped, so a quote or backslash in one would
  // break the JSON.
  return "{\"Scene\":{\"SceneName\":\"" + scene + "\",\"Entities\":[{\"Name\":\"" + entity + "\"}]}" + extra +
         "}";
}

// Reads nothing itself: the checks are on the state the fixture's start-up leaves, which the other
// fixture tests begin from.
TEST_F(SceneTest, StartUpReadsTheOverlaysAndMakesStartToBlackCurrent) {
  EXPECT_EQ(manager->CurrentScene, "StartToBlack");
  EXPECT_TRUE(reader->SceneLoaded);
  EXPECT_TRUE(reader->PendingFiles.empty());
  ASSERT_EQ(manager->Scenes["Transition_Overlay"].size(), 1u);
  EXPECT_TRUE(manager->Scenes["Transition_Overlay"][0]->HasComponent(SpriteKind));
}

// Builds its own harness instead of using the fixture so that the capture can begin before Init;
// complaints made during start-up, three steps and one draw all count.
TEST(Deserializer, TheShippedStartUpDataLoadsWithoutComplaint) {
  Testing::ScopedWorkDir dir;
  dir.CopyFromRepo("Data");
  Testing::EngineHarness harness;
  testing::internal::CaptureStderr();
  harness.Init();
  harness.Step(3);
  harness.Draw();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Every scene the game loads by name, read after the overlays as the game reads them: nothing to
// complain about, every picture an object or a button names is listed in the shared table with a
// picture file that exists, and every text keeps to the characters the font sheets hold (a space
// shows as a blank; "." and the other characters below "0" would too, so texts do without them).
TEST(Deserializer, TheShippedScenesNameOnlyPicturesAndLettersTheGameHas) {
  Testing::ScopedWorkDir dir;
  dir.CopyFromRepo("Data");
  Testing::EngineHarness harness;
  harness.Init();
  auto* reader = harness.Get<Deserializer>();
  auto* manager = harness.Get<GameObjectManager>();
  auto* resources = harness.Get<ResourceManager>();
  const char* const scenes[] = {Names::StartToBlack, Names::VarholtLogo, Names::FmodLogo, Names::NimbLogo,
                                Names::MainMenu,     Names::Level1,      Names::Level2,   Names::Credits,
                                Names::WinScene,     Names::LoseScene};
  // The capture begins after Init, so start-up messages are left to the test above and only the
  // scene reads count here.
  testing::internal::CaptureStderr();
  // Takes in whatever start-up left queued, so that the overlays are read before the first scene
  // is pushed.
  reader->Update(0.0f);
  for (const char* scene : scenes) {
    // One path per update keeps the scenes in the order of the array; queued together they would
    // be read in swap-remove order.
    reader->PendingFiles.push_back(std::string("./Data/") + scene + ".json");
    reader->Update(0.0f);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  std::vector<std::string> lists(std::begin(scenes), std::end(scenes));
  // The overlays' lists get the same checks as the ten scenes.
  for (const auto& overlay : Names::OverlayFiles) lists.push_back(overlay.List);
  for (const std::string& list : lists) {
    const ObjectList objects = manager->GetSceneObjects(list);
    // An empty list would pass the loop below without a single check, so it counts as a failure
    // here.
    EXPECT_FALSE(objects.empty()) << list;
    for (GameObject* object : objects) {
      const std::string where = list + " '" + object->Name + "'";
      const auto* sprite = object->GetComponentAs<Sprite>();
      if (!sprite) continue;
      std::vector<std::string> pictures = {sprite->SpriteSource};
      // The cast gives null both for an object without a behavior and for one whose behavior is
      // not a button; only buttons add their three state pictures.
      if (const auto* button = dynamic_cast<const Button*>(GetBehavior(*object)))
        pictures.insert(pictures.end(), {button->IdelSprite, button->HoverSprite, button->ClickedSprite});
      for (const std::string& picture : pictures) {
        if (picture.empty()) continue;  // an object that shows nothing, such as an invisible wall
        const auto source = resources->GetSpriteSource(picture);
        // Must be an ASSERT because `source` is dereferenced next; the first unlisted picture
        // therefore ends the test, while missing picture files are reported one by one.
        ASSERT_TRUE(source) << where << ": no sprite source '" << picture << "'";
        // Only Data was copied into the working folder, so picture paths are resolved against the
        // repository.
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::path(Testing::RepoRoot()) / source->Texture))
            << where << ": '" << picture << "' names the missing picture " << source->Texture;
      }
      // The font sheets hold "0" to "~" and the punctuation ". , ' - !"; a space is an empty cell.
      for (char c : sprite->Text)
        EXPECT_TRUE(c == ' ' || (c >= '0' && c <= '~') || std::string(".,'-!").find(c) != std::string::npos)
            << where << ": '" << c << "'";
    }
  }
}

// Swap-remove takes the front path and moves the last one into its place: [A,B,C] gives A and
// leaves [C,B], which gives C and leaves [B], hence A, C, B.
TEST_F(SceneTest, ReadsQueuedFilesInSwapRemoveOrder) {
  for (const char* name : {"A", "B", "C"})
    dir.WriteFile(std::string("Data/") + name + ".json", NamedScene("Order", name));
  Read({"Data/A.json", "Data/B.json", "Data/C.json"});
  EXPECT_EQ(Names(manager->Scenes["Order"]), (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_TRUE(reader->PendingFiles.empty());
}

// The expected order fits the same swap-remove with the list appended while Root still holds the
// front slot: [Root,X,Y,Z] becomes [Z,X,Y], then [Y,X], then [X], hence Z, Y, X.
TEST_F(SceneTest, OldScenePathsAreReadInTheSameUpdateLastFirstAndAsWritten) {
  dir.WriteFile(
      "Data/Root.json",
      NamedScene("Order", "Root", ",\"OldScene\":[\"Data/X.json\",\"Data/Y.json\",\"Data/Z.json\"]"));
  for (const char* name : {"X", "Y", "Z"})
    dir.WriteFile(std::string("Data/") + name + ".json", NamedScene("Order", name));
  // "Level_1" names a file called Level_1 in the working folder, not ./Data/Level_1.json.
  dir.WriteFile("Level_1", NamedScene("Order", "Plain"));
  dir.WriteFile("Data/Plain.json", "{\"OldScene\":[\"Level_1\"]}");
  Read({"Data/Root.json"});
  EXPECT_EQ(Names(manager->Scenes["Order"]), (std::vector<std::string>{"Root", "Z", "Y", "X"}));
  Read({"Data/Plain.json"});
  // "Order" still holds the four objects of the first read, and new ones are appended, so the last
  // one shows what Plain.json led to.
  EXPECT_EQ(manager->Scenes["Order"].back()->Name, "Plain");
}

// Paths a scene names stay inside the game's folders: an "OldScene" path that is absolute or
// climbs out through "..", or an archetype name that climbs out of Data/Archetypes/, is refused
// with a message and not read, though each names a real file; the rest of the scene is read.
TEST_F(SceneTest, PathsLeadingOutOfTheGamesFoldersAreRefusedUnread) {
  // A valid scene under its own name: were either path followed, a list called "Outside" would
  // appear.
  dir.WriteFile("Data/Outside.json", NamedScene("Outside", "Intruder"));
  // Sits one level above Data/Archetypes/, just where the name "../Evil" would lead; the weight 7
  // is the mark that would show up on the object.
  dir.WriteFile("Data/Evil.json", R"({"GameObject":{"Name":"../Evil","Weight":7}})");
  const std::string absolute = dir.Path() + "/Data/Outside.json";
  // Leaves the working folder and comes straight back: for a folder /tmp/w this is
  // "../w/Data/Outside.json". The file can be found, so only the rule on ".." explains a refusal.
  const std::string climbing =
      "../" + std::filesystem::path(dir.Path()).filename().string() + "/Data/Outside.json";
  dir.WriteFile("Data/Root.json",
                R"({"OldScene":[")" + absolute + R"(",")" + climbing +
                    R"("],"Scene":{"SceneName":"Inside","Entities":[{"Archetype":"../Evil"}]}})");
  testing::internal::CaptureStderr();
  Read({"Data/Root.json"});
  const std::string errors = testing::internal::GetCapturedStderr();
  // The third text is wrapped in std::string because the braced list needs one element type and
  // the other two are already strings.
  for (const std::string& said :
       {"scene Data/Root.json: \"OldScene\" names '" + absolute + "', which is an absolute path; not read",
        "scene Data/Root.json: \"OldScene\" names '" + climbing +
            "', which leads out of its folder through \"..\"; not read",
        std::string("archetype ./Data/Archetypes/../Evil.json: the name '../Evil' leads out of its folder "
                    "through \"..\"; no prototype made")})
    EXPECT_NE(errors.find(said), std::string::npos) << said << "\n" << errors;
  // Uses count because indexing with [] would itself create the missing list.
  EXPECT_EQ(manager->Scenes.count("Outside"), 0u);
  // A refused archetype does not cost the entity: the object is still made, without a prototype.
  ASSERT_EQ(manager->Scenes["Inside"].size(), 1u);
  EXPECT_NE(manager->Scenes["Inside"].front()->LayerWeight, 7.0f);  // nothing taken from Evil.json
}

// A path queued twice by hand is read twice, unlike one that an "OldScene" list names again, and
// objects with equal names are kept side by side.
TEST_F(SceneTest, APathQueuedTwiceIsReadTwice) {
  dir.WriteFile("Data/A.json", NamedScene("Twice", "A"));
  Read({"Data/A.json", "Data/A.json"});
  EXPECT_EQ(manager->Scenes["Twice"].size(), 2u);
}

// The test is for "Overlay" anywhere in the name and minds the case: "MyOverlayed" is an overlay,
// "overlay" is an ordinary scene.
TEST_F(SceneTest, OnlyNamesWithoutOverlayBecomeCurrent) {
  struct Case {
    const char* sceneName;
    bool becomesCurrent;
  };
  const Case cases[] = {{"UI_Overlay", false},
                        {"MyOverlayed", false},
                        {"xOverlay", false},
                        {"Level_1", true},
                        {"overlay", true}};
  for (const Case& c : cases) {
    // Set back for each case, so that a scene made current by an earlier case cannot pass for this
    // one's result.
    manager->CurrentScene = "Before";
    dir.WriteFile("Data/S.json", NamedScene(c.sceneName, "Thing"));
    Read({"Data/S.json"});
    EXPECT_EQ(manager->CurrentScene, c.becomesCurrent ? c.sceneName : "Before") << c.sceneName;
    // Becoming current and getting objects are separate: an overlay's entity is made all the same.
    EXPECT_EQ(manager->Scenes[c.sceneName].size(), 1u) << c.sceneName;
  }
}

// Without a "SceneName" there is no list for the entities to join, but the keys that need no name
// still take effect.
TEST_F(SceneTest, ASceneWithoutNameAppliesAudioAndTotalButCreatesNothing) {
  dir.WriteFile("Data/S.json",
                R"({"Scene":{"Entities":[{"Name":"Lost"}],"MaxCollectibles":12,
                    "AudioEnd":["event:/End","end"],"AudioStart":["event:/Start","start"]}})");
  // Comparing the number of lists catches a stray one under whatever name, the empty one included.
  const std::size_t scenesBefore = manager->Scenes.size();
  Read({"Data/S.json"});
  EXPECT_EQ(manager->CurrentScene, "StartToBlack");
  EXPECT_EQ(harness.Get<HudState>()->MaxCollectibles, 12);
  EXPECT_EQ(manager->StartAudio.Path, "event:/Start");
  EXPECT_EQ(manager->EndAudio.Label, "end");
  EXPECT_TRUE(manager->StartAudio.Set);
  EXPECT_EQ(manager->StartAudio.Label, "start");
  EXPECT_EQ(manager->Scenes.size(), scenesBefore);
}

TEST_F(SceneTest, ASceneWithoutEntitiesBecomesCurrentEmpty) {
  dir.WriteFile("Data/S.json", R"({"Scene":{"SceneName":"Level_9"}})");
  Read({"Data/S.json"});
  EXPECT_EQ(manager->CurrentScene, "Level_9");
  EXPECT_TRUE(manager->Scenes["Level_9"].empty());
}

// The weights 2 and 1 are the reverse of the file order, so sorting by weight would show as B, A.
TEST_F(SceneTest, SceneStepsRunInTheirOwnOrderWhateverTheKeyOrder) {
  // Keys reversed: the objects still come before the scene becomes current, and the audio and
  // total are applied too.
  dir.WriteFile(
      "Data/S.json",
      R"({"Scene":{"Entities":[{"Name":"A","Weight":2},{"Name":"B","Weight":1}],"SceneName":"Level_7",
                    "MaxCollectibles":3,"AudioEnd":["e","f"],"AudioStart":["s","t"]}})");
  Read({"Data/S.json"});
  EXPECT_EQ(manager->CurrentScene, "Level_7");
  // Created while another scene was current, so still in file order.
  EXPECT_EQ(Names(manager->Scenes["Level_7"]), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(harness.Get<HudState>()->MaxCollectibles, 3);
  // The total is recorded for the scene as well as shown on the HUD; the pointer is null when none
  // is recorded, so it is checked before it is read. Neither object is a toy, so the file's 3
  // stands.
  ASSERT_NE(manager->GetCollectibleTotal("Level_7"), nullptr);
  EXPECT_EQ(*manager->GetCollectibleTotal("Level_7"), 3);
  EXPECT_EQ(manager->StartAudio.Path, "s");
  EXPECT_EQ(manager->EndAudio.Path, "e");
}

// The flag tells that a file was parsed and had a key, not that a scene came of it: the unknown
// key "Whatever" is enough.
TEST_F(SceneTest, EveryTopLevelKeySetsSceneLoadedButAnUnreadableFileDoesNot) {
  dir.WriteFile("Data/Other.json", R"({"Whatever":1})");
  dir.WriteFile("Data/Bad.json", "{ not json");
  testing::internal::CaptureStderr();
  // Start-up leaves the flag true, so it has to be cleared before the failing reads can show
  // anything.
  reader->SceneLoaded = false;
  Read({"Data/Bad.json", "Data/Missing.json"});
  EXPECT_FALSE(reader->SceneLoaded);
  Read({"Data/Other.json"});
  EXPECT_TRUE(reader->SceneLoaded);
  // Ends the capture; the messages about the two unreadable files are expected and dropped.
  testing::internal::GetCapturedStderr();
}

TEST_F(SceneTest, AnArchetypeFileReachingTheReaderCreatesNothing) {
  // Shaped like a scene inside, so a reader that took "GameObject" for "Scene" would show it.
  dir.WriteFile("Data/Arch.json", R"({"GameObject":{"Name":"Thing","SceneName":"X","Entities":[{}]}})");
  const std::string current = manager->CurrentScene;
  Read({"Data/Arch.json"});
  EXPECT_EQ(manager->Scenes.count("X"), 0u);
  EXPECT_EQ(manager->CurrentScene, current);
  // The file was still read as valid JSON with a top-level key, so the flag is set although
  // nothing was made.
  EXPECT_TRUE(reader->SceneLoaded);
}

// Files whose "OldScene" lists name each other or themselves are each read once in the step, the
// loop is reported once, and files queued beside them are still read.
TEST_F(SceneTest, OldSceneLoopsAreReadOnceReportedOnceAndSpareTheRestOfTheQueue) {
  // Builds the entities E0 to E19, with a comma before each but the first.
  std::string twenty;
  for (int i = 0; i < 20; ++i)
    twenty += std::string(i ? "," : "") + "{\"Name\":\"E" + std::to_string(i) + "\"}";
  dir.WriteFile(
      "Data/Self.json",
      R"({"OldScene":["Data/Self.json"],"Scene":{"SceneName":"SelfLoop","Entities":[)" + twenty + "]}}");
  dir.WriteFile("Data/Ping.json", NamedScene("Loop", "Ping", ",\"OldScene\":[\"Data/Pong.json\"]"));
  // Pong has no scene of its own, so the "Loop" list counts the reads of Ping alone: 1 for one
  // read, 2 if the loop were followed round.
  dir.WriteFile("Data/Pong.json", R"({"OldScene":["Data/Ping.json"]})");
  dir.WriteFile("Data/Other.json", NamedScene("Other", "Bystander"));
  testing::internal::CaptureStderr();
  // Self.json names itself and Ping.json closes its loop through Pong.json, while Other.json
  // shares the queue and must come through untouched.
  Read({"Data/Other.json", "Data/Self.json", "Data/Ping.json"});
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(reader->PendingFiles.empty());
  // Twenty is one read of Self.json; a second would make it forty.
  EXPECT_EQ(manager->Scenes["SelfLoop"].size(), 20u);
  EXPECT_EQ(manager->Scenes["Loop"].size(), 1u);
  EXPECT_EQ(manager->Scenes["Other"].size(), 1u);
  const std::string selfLoop =
      "scene Data/Self.json: \"OldScene\" names 'Data/Self.json', which is already read";
  const std::string pingPong =
      "scene Data/Pong.json: \"OldScene\" names 'Data/Ping.json', which is already read";
  EXPECT_NE(errors.find(selfLoop), std::string::npos) << errors;
  // The first and last match being at the same place means the message occurs once; the line
  // before rules out that both are npos.
  EXPECT_EQ(errors.find(selfLoop), errors.rfind(selfLoop)) << errors;
  EXPECT_NE(errors.find(pingPong), std::string::npos) << errors;
  EXPECT_EQ(errors.find(pingPong), errors.rfind(pingPong)) << errors;

  // The next step may read them again: the rule holds within one step.
  testing::internal::CaptureStderr();
  Read({"Data/Self.json"});
  testing::internal::GetCapturedStderr();
  // The list was not unloaded, so the second step's twenty objects join the first twenty.
  EXPECT_EQ(manager->Scenes["SelfLoop"].size(), 40u);
}

TEST_F(SceneTest, FilesNestedTooDeeplyOrNotFilesAtAllAreReportedNotFollowed) {
  // A hundred thousand open brackets would exhaust the stack of a recursive parser.
  dir.WriteFile("Data/Deep.json", "{\"Scene\":" + std::string(100000, '['));
  // The archetype reader needs the same depth limit as the scene reader; this file is opened only
  // because the entity of UsesDeep.json names it.
  dir.WriteFile("Data/Archetypes/Deep.json",
                "{\"GameObject\":{\"Transform\":" + std::string(300000, '[') + "}}");
  dir.WriteFile("Data/UsesDeep.json",
                R"({"Scene":{"SceneName":"Level_5","Entities":[{"Archetype":"Deep"}]}})");
  // A folder with a scene's name exists but is not a regular file, which calls for a message other
  // than "cannot be opened".
  std::filesystem::create_directories("Data/Folder.json");
  testing::internal::CaptureStderr();
  Read({"Data/Deep.json"});
  Read({"Data/UsesDeep.json"});
  Read({"Data/Folder.json"});
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("scene Data/Deep.json: not valid JSON"), std::string::npos) << errors;
  EXPECT_NE(errors.find("archetype ./Data/Archetypes/Deep.json: not valid JSON"), std::string::npos)
      << errors;
  EXPECT_NE(errors.find("scene Data/Folder.json: not a regular file"), std::string::npos) << errors;
  EXPECT_EQ(manager->Scenes["Level_5"].size(), 1u);  // built from its own keys
}

// An empty name is treated apart from a missing one: it is reported, and the scene neither becomes
// current nor gets objects.
TEST_F(SceneTest, AnEmptySceneNameMakesNoObjects) {
  dir.WriteFile("Data/Nameless.json", R"({"Scene":{"SceneName":"","Entities":[{"Name":"Lost"}]}})");
  const std::string current = manager->CurrentScene;
  testing::internal::CaptureStderr();
  Read({"Data/Nameless.json"});
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(manager->Scenes[""].empty());
  EXPECT_EQ(manager->CurrentScene, current);
  EXPECT_NE(errors.find("\"SceneName\" is empty"), std::string::npos) << errors;
}

// Malformed files: each reports its fault on standard error with the file (and the entity),
// loads what is good, and prints nothing on standard output.
struct MalformedCase {
  const char* label;
  const char* text;                 // the file Data/Bad.json; null: the file is missing
  std::vector<const char*> errors;  // fragments of standard error
  std::vector<const char*> loaded;  // names of the objects of "Level_5" afterwards
};

// Each case runs alone against the same file name and scene, so the fragments and the object list
// belong to that case only.
TEST_F(SceneTest, MalformedFilesLoadWhatIsGoodAndReportTheRest) {
  const MalformedCase cases[] = {
      {"missing file", nullptr, {"scene Data/Bad.json: cannot be opened"}, {}},
      {"not JSON", "{\"Scene\":", {"scene Data/Bad.json: not valid JSON"}, {}},
      {"root not an object", "[1, 2]", {"scene Data/Bad.json: the root is not an object"}, {}},
      {"Scene not an object", R"({"Scene":[1]})", {"\"Scene\" is not an object"}, {}},
      {"entity not an object",
       R"({"Scene":{"SceneName":"Level_5","Entities":[5,{"Name":"Good"}]}})",
       {"scene Data/Bad.json: entity 0: is not an object; skipped"},
       {"Good"}},
      {"Entities not an array",
       R"({"Scene":{"SceneName":"Level_5","Entities":{"Name":"A"}}})",
       {"\"Entities\" is not an array"},
       {}},
      {"SceneName not a string",
       R"({"Scene":{"SceneName":5,"Entities":[{"Name":"A"}]}})",
       {"\"SceneName\" is not a string"},
       {}},
      {"OldScene element not a string",
       R"({"OldScene":[7,"Data/Good.json"],"Scene":{"SceneName":"Level_5"}})",
       {"\"OldScene\" element 0 is not a string"},
       {"Good"}},
      {"OldScene not an array", R"({"OldScene":"Data/Good.json"})", {"\"OldScene\" is not an array"}, {}},
      {"wrong member types in an entity",
       R"({"Scene":{"SceneName":"Level_5","Entities":[
           {"Name":"Player","Transform":{"Scale":[1],"Translation":[1,2]},"Weight":"heavy"},
           {"Name":7,"Transform":5,"Sprite":[]},
           {"Name":"Typo","Transfrom":{}}]}})",
       {"scene Data/Bad.json: entity 0 'Player': \"Scale\" is not an array of two numbers",
        "entity 0 'Player': \"Weight\" is not a number", "entity 1: \"Name\" is not a string",
        "entity 1: \"Transform\" is not an object", "entity 1: \"Sprite\" is not an object",
        "entity 2 'Typo': unknown key \"Transfrom\""},
       {"Player", "Jon Doe", "Typo"}},
  };
  // Named by the two "OldScene" cases: it is read when only a neighbouring element is bad, and not
  // read when the value is no array.
  dir.WriteFile("Data/Good.json", NamedScene("Level_5", "Good"));
  for (const MalformedCase& c : cases) {
    // Drops the previous case's objects; otherwise they would be counted among this one's.
    manager->UnloadScene("Level_5");
    // Removed even when no text follows, which is what makes the null case a missing file.
    // Removing a file that is not there is no error.
    std::filesystem::remove("Data/Bad.json");
    if (c.text) dir.WriteFile("Data/Bad.json", c.text);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Read({"Data/Bad.json"});
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.label;
    for (const char* fragment : c.errors)
      EXPECT_NE(errors.find(fragment), std::string::npos) << c.label << "\n" << errors;
    // Comparing whole lists checks names, number and order together. In the last case the entity
    // whose "Name" is 7 is still made and appears under a default name.
    std::vector<std::string> expected(c.loaded.begin(), c.loaded.end());
    EXPECT_EQ(Names(manager->Scenes["Level_5"]), expected) << c.label;
  }
  // The good parts of the entity with bad members were kept.
  manager->UnloadScene("Level_5");
  // Index 9 is the last case, "wrong member types in an entity"; a case inserted before it would
  // shift the index.
  dir.WriteFile("Data/Bad.json", cases[9].text);
  testing::internal::CaptureStderr();
  Read({"Data/Bad.json"});
  testing::internal::GetCapturedStderr();
  GameObject* player = manager->Scenes["Level_5"][0];
  auto* transform = player->GetComponentAs<Transform>();
  ASSERT_NE(transform, nullptr);
  // Members are judged one by one: "Translation" [1,2] is taken although "Scale" beside it is
  // refused, and the weight "heavy" leaves the layer weight at 1.
  EXPECT_EQ(transform->Translation.y, 2.0f);
  EXPECT_EQ(transform->Scale.x, 1.0f);
  EXPECT_EQ(player->LayerWeight, 1.0f);
}

// The two audio keys count only as a pair: if one is missing or malformed, the good one is not
// taken either.
TEST_F(SceneTest, BadAudioKeepsThePreviousScenesAudioAndSaysWhy) {
  struct Case {
    const char* scene;
    const char* error;
  };
  const Case cases[] = {
      {R"({"Scene":{"AudioStart":["event:/New","n"]}})", "\"AudioStart\" without \"AudioEnd\""},
      {R"({"Scene":{"AudioStart":["event:/New"],"AudioEnd":["a","b"]}})",
       "\"AudioStart\" is not an array of two strings"},
      {R"({"Scene":{"AudioStart":["event:/New","n"],"AudioEnd":["a",3]}})",
       "\"AudioEnd\" is not an array of two strings"},
      {R"({"Scene":{"AudioEnd":["a","b"]}})", "\"AudioEnd\" without \"AudioStart\""},
      {R"({"Scene":{"MaxCollectibles":"ten"}})", "\"MaxCollectibles\" is not a 32-bit integer"},
      {R"({"Scene":{"MaxCollectibles":2.5}})", "\"MaxCollectibles\" is not a 32-bit integer"},
  };
  // Set once, before the loop: the old pair has to survive all six cases in a row, so a value
  // leaking from one case would fail the later ones too.
  manager->SetStartAudio("event:/Old", "o");
  manager->SetEndAudio("event:/OldEnd", "oe");
  for (const Case& c : cases) {
    dir.WriteFile("Data/S.json", c.scene);
    testing::internal::CaptureStderr();
    Read({"Data/S.json"});
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(std::string("scene Data/S.json: ") + c.error), std::string::npos) << errors;
    EXPECT_EQ(manager->StartAudio.Path, "event:/Old");
    EXPECT_EQ(manager->EndAudio.Path, "event:/OldEnd");
    EXPECT_EQ(manager->EndAudio.Label, "oe");
    // This test never sets the HUD's total, so 47 is what it held beforehand; the text "ten" and
    // the fraction 2.5 must both leave it alone.
    EXPECT_EQ(harness.Get<HudState>()->MaxCollectibles, 47);
  }
}

// Three failed reads give one message; the good read clears the memory of it, so the failure after
// the file is removed is reported anew, two messages in all.
TEST_F(SceneTest, AnUnreadableFileIsReportedOnceUntilItCanBeReadAgain) {
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) Read({"Data/Level_3.json"});
  dir.WriteFile("Data/Level_3.json", NamedScene("Level_3", "A"));
  Read({"Data/Level_3.json"});
  std::filesystem::remove("Data/Level_3.json");
  Read({"Data/Level_3.json"});
  const std::string errors = testing::internal::GetCapturedStderr();
  // Compares the whole output, so the successful read in between must also have printed nothing.
  EXPECT_EQ(errors,
            "scene Data/Level_3.json: cannot be opened; nothing read\n"
            "scene Data/Level_3.json: cannot be opened; nothing read\n");
}

}  // namespace
}  // namespace Nimb
