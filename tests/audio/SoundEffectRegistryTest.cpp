/*
 * Checks the component that keeps eight lists of sound paths: its creation by name, reading and
 * writing as JSON, cloning, saving against an archetype and editing in the inspector. Nothing is
 * played, so the paths are plain strings and need not name real events. Reading appends to the
 * lists, which the saving tests rely on: saved sounds go either into an empty registry or onto a
 * clone that already holds the archetype's. Inspector edits go to a working copy, apart from the
 * lists.
 */
#include "audio/SoundEffectRegistry.h"

#include <gtest/gtest.h>

#include <memory>

#include <rapidjson/document.h>

#include "objects/ComponentRegistry.h"
#include "objects/GameObject.h"
#include "engine/JsonWriter.h"
#include "support/ImGuiPanel.h"

namespace Nimb {
namespace {

using Lists = std::vector<std::string>;

// Hands the document back even when the text is malformed: gtest's ASSERT macros need a function
// returning void, so a parse error is recorded as a failure and the test goes on.
rapidjson::Document Parse(const char* text) {
  rapidjson::Document document;
  document.Parse(text);
  EXPECT_FALSE(document.HasParseError()) << text;
  return document;
}

TEST(SoundEffectRegistry, IsRegisteredAndNamedForTheEditor) {
  std::unique_ptr<IComponent> component(ComponentRegistry::Create("SoundEffectRegistry"));
  // The cast gives null both for a missing component and for one of another type, so the test
  // stops here before the pointer is used.
  ASSERT_NE(dynamic_cast<SoundEffectRegistry*>(component.get()), nullptr);
  EXPECT_EQ(component->GetType(), 10);
  // The display name differs from the name the component is created by.
  EXPECT_EQ(component->Name, "SoundRandomizer");
}

TEST(SoundEffectRegistry, ReadsStringsAndArraysIntoTheirListsAndAppends) {
  SoundEffectRegistry registry;
  // The keys cover the shapes a list can take: a lone string, arrays with and without a wrong
  // element, a bare number, an empty array, an empty string and a key that belongs to no list.
  const rapidjson::Document document = Parse(R"({
    "Jump": "event:/Boing",
    "Land": ["event:/Land"],
    "Collect": ["event:/ToyJingle1", "event:/ToyJingle2"],
    "Death": ["event:/Yowl", 7, "event:/AHHHH"],
    "Idle": 12,
    "JumpReact": [],
    "LandReact": "",
    "CollectReact": ["event:/Playful"],
    "Unknown": ["event:/Ignored"]
  })");
  testing::internal::CaptureStderr();
  registry.Read(document);
  const std::string complaints = testing::internal::GetCapturedStderr();
  EXPECT_EQ(registry.JumpSounds, Lists{"event:/Boing"});
  EXPECT_EQ(registry.LandSounds, Lists{"event:/Land"});
  EXPECT_EQ(registry.CollectSounds, (Lists{"event:/ToyJingle1", "event:/ToyJingle2"}));
  // The number is skipped and its neighbours keep their order. Elements count from 0, so the
  // complaint below names element 1.
  EXPECT_EQ(registry.DeathSounds, (Lists{"event:/Yowl", "event:/AHHHH"}));
  EXPECT_TRUE(registry.IdleSounds.empty());
  EXPECT_TRUE(registry.JumpReactSounds.empty());
  // An empty string is kept as an entry, whereas the empty array above adds none.
  EXPECT_EQ(registry.LandReactSounds, Lists{""});
  EXPECT_EQ(registry.CollectReactSounds, Lists{"event:/Playful"});
  EXPECT_NE(complaints.find("\"Death\" element 1 is not a string"), std::string::npos) << complaints;
  EXPECT_NE(complaints.find("\"Idle\" is neither a string nor an array of strings"), std::string::npos)
      << complaints;

  // The second read complains again; capturing it keeps those expected messages out of the test's
  // output.
  testing::internal::CaptureStderr();
  registry.Read(document);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(registry.CollectSounds,
            (Lists{"event:/ToyJingle1", "event:/ToyJingle2", "event:/ToyJingle1", "event:/ToyJingle2"}));
  EXPECT_EQ(registry.JumpSounds.size(), 2u);
}

TEST(SoundEffectRegistry, WritesTheListsItHolds) {
  SoundEffectRegistry registry;
  registry.JumpSounds = {"event:/Hop"};
  registry.CollectSounds = {"event:/Coin", "event:/Bell"};
  // A list holding one empty string must come back as just that, not as an empty list.
  registry.LandReactSounds = {""};
  JsonWriter writer;
  // Write adds a "SoundEffect" member, so the caller has to open and close the object around it.
  writer.StartObject();
  registry.Write(writer);
  writer.EndObject();
  const rapidjson::Document document = Parse(writer.Text().c_str());
  ASSERT_TRUE(document.HasMember("SoundEffect"));
  const rapidjson::Value& written = document["SoundEffect"];
  const char* keys[] = {"Jump", "Land", "Collect", "Death", "Idle", "JumpReact", "LandReact", "CollectReact"};
  int index = 0;
  for (auto member = written.MemberBegin(); member != written.MemberEnd(); ++member, ++index) {
    // Stops before a ninth member would index past the end of keys; the count after the loop
    // catches too few.
    ASSERT_LT(index, 8);
    EXPECT_STREQ(member->name.GetString(), keys[index]);
    EXPECT_TRUE(member->value.IsArray());
  }
  EXPECT_EQ(index, 8);

  // Read back, the saved object has exactly the registry's sounds.
  SoundEffectRegistry reread;
  // Read takes the inner object, not the document that wraps it under "SoundEffect".
  reread.Read(written);
  EXPECT_EQ(reread.JumpSounds, registry.JumpSounds);
  EXPECT_EQ(reread.CollectSounds, registry.CollectSounds);
  EXPECT_EQ(reread.LandReactSounds, registry.LandReactSounds);
  EXPECT_TRUE(reread.DeathSounds.empty());
  EXPECT_TRUE(reread.LandSounds.empty());
}

TEST(SoundEffectRegistry, CloneCopiesListsAndInspectorStateWithItsOwnIndex) {
  SoundEffectRegistry registry;
  registry.DeathSounds = {"event:/Yowl", "event:/HELP2"};
  registry.SelectList("DeathSounds");
  registry.SelectedSound = "event:/Yowl";
  registry.NewSound = "Typed";
  // Clone returns a raw pointer to a new object, which the caller here takes over and deletes.
  std::unique_ptr<SoundEffectRegistry> copy(static_cast<SoundEffectRegistry*>(registry.Clone()));
  EXPECT_EQ(copy->Owner, nullptr);
  EXPECT_EQ(copy->DeathSounds, registry.DeathSounds);
  EXPECT_EQ(copy->SelectedList, "DeathSounds");
  EXPECT_EQ(copy->WorkingCopy, registry.WorkingCopy);
  EXPECT_EQ(copy->SelectedSound, "event:/Yowl");
  EXPECT_EQ(copy->NewSound, "Typed");
  ASSERT_EQ(copy->ListIndex.size(), 8u);
  // The index points at the registry's own member lists. Copied as it stands, it would lead the
  // clone's edits into the original's lists, so each entry must point into the clone.
  EXPECT_EQ(copy->ListIndex.at("DeathSounds"), &copy->DeathSounds);
  for (const auto& [name, list] : copy->ListIndex) EXPECT_NE(list, registry.ListIndex.at(name)) << name;
}

// The scene writer leaves the registry out when the archetype supplies exactly its sounds, and
// otherwise writes only the sounds beyond the archetype's: reading appends them to a clone's.
TEST(SoundEffectRegistry, AnArchetypesObjectSavesOnlyTheSoundsItAdds) {
  GameObject archetype;
  auto* own = new SoundEffectRegistry();
  own->JumpSounds = {"event:/Boing"};
  own->CollectSounds = {"event:/ToyJingle1"};
  archetype.AddComponent(own);
  EXPECT_TRUE(own->CanAttach(archetype));

  std::unique_ptr<SoundEffectRegistry> clone(static_cast<SoundEffectRegistry*>(own->Clone()));
  EXPECT_TRUE(clone->CanAttach(archetype));  // the same sounds: nothing to save
  // One sound goes into a list the archetype already fills and one into a list it leaves empty;
  // both have to be saved.
  clone->JumpSounds.push_back("event:/Land");
  clone->DeathSounds = {"event:/Yowl"};
  EXPECT_FALSE(clone->CanAttach(archetype));
  JsonWriter writer;
  writer.StartObject();
  clone->WriteOverArchetype(writer, archetype);
  writer.EndObject();
  rapidjson::Document saved;
  saved.Parse(writer.Text().c_str());
  ASSERT_TRUE(saved.IsObject()) << writer.Text();
  // Loading starts from another clone of the archetype's registry. Its jump list holds
  // event:/Boing, and reading appends event:/Land; had the whole list been saved, event:/Boing
  // would now be there twice.
  std::unique_ptr<SoundEffectRegistry> readBack(static_cast<SoundEffectRegistry*>(own->Clone()));
  readBack->Read(saved["SoundEffect"]);
  EXPECT_EQ(readBack->JumpSounds, clone->JumpSounds);
  EXPECT_EQ(readBack->CollectSounds, clone->CollectSounds);
  EXPECT_EQ(readBack->DeathSounds, clone->DeathSounds);
  EXPECT_FALSE(saved["SoundEffect"].HasMember("Collect")) << writer.Text();  // nothing added there

  SoundEffectRegistry loose;
  GameObject bare;
  EXPECT_FALSE(loose.CanAttach(bare));  // an archetype without a registry supplies none
}

TEST(SoundEffectRegistry, InspectorEditsOnlyTheWorkingCopy) {
  SoundEffectRegistry registry;
  registry.CollectSounds = {"event:/A", "event:/B", "event:/C"};
  // An unknown name leaves the selection as it was, here empty.
  registry.SelectList("NoSuchList");
  EXPECT_TRUE(registry.SelectedList.empty());
  registry.SelectList("CollectSounds");
  EXPECT_EQ(registry.WorkingCopy, registry.CollectSounds);

  registry.SelectedSound = "event:/A";
  registry.DeleteSelectedSound();
  EXPECT_EQ(registry.WorkingCopy, (Lists{"event:/C", "event:/B"}));  // the last entry took its place
  EXPECT_TRUE(registry.SelectedSound.empty());
  // Deleting a sound that the working copy does not hold changes nothing.
  registry.SelectedSound = "event:/Z";
  registry.DeleteSelectedSound();
  EXPECT_EQ(registry.WorkingCopy.size(), 2u);

  // The typed name gets the "event:/" prefix when it is added, and the input is cleared for the
  // next one.
  registry.NewSound = "Jingle";
  registry.AddSound();
  EXPECT_EQ(registry.WorkingCopy.back(), "event:/Jingle");
  EXPECT_TRUE(registry.NewSound.empty());
  // After a deletion and an addition the registry's own list still has its three sounds in their
  // first order.
  EXPECT_EQ(registry.CollectSounds, (Lists{"event:/A", "event:/B", "event:/C"}));
}

TEST(SoundEffectRegistry, InspectShowsTheSoundWidgetsOnlyForANonEmptyWorkingCopy) {
  Testing::ImGuiPanel panel;
  SoundEffectRegistry registry;
  // Draw gives back one widget id, which tells the two layouts apart: the list combo while the
  // working copy is empty, the add button once SelectList has copied a sound into it.
  const unsigned listCombo = panel.IdOf(" ");
  const unsigned addButton = panel.IdOf("Add Sound", "Effect");
  EXPECT_EQ(panel.Draw([&] { registry.Inspect(); }), listCombo);
  registry.IdleSounds = {"event:/Inquisitive"};
  registry.SelectList("IdleSounds");
  EXPECT_EQ(panel.Draw([&] { registry.Inspect(); }), addButton);
}

}  // namespace
}  // namespace Nimb
