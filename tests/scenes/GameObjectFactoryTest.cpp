/*
 * Checks how JSON entities become game objects, either read in full or cloned from an archetype
 * prototype with the entity's own keys laid on top. A test writes archetype files into the work
 * directory, passes entity text to Build, then inspects the returned object, the factory's
 * Archetypes and the captured stderr. Files must be written before the first Build that names
 * them, because a loaded prototype is reused and a failed load is not tried again. The
 * ComponentKeys tests need no fixture: they check that the key tables behind the two readers agree
 * with each other.
 */
#include "scenes/GameObjectFactory.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "objects/Transform.h"
#include "rendering/Sprite.h"
#include "scenes/SceneTestSupport.h"

namespace Nimb {
namespace {

class FactoryTest : public Testing::SceneTest {
 protected:
  // Builds one entity of the scene "Level_1" from JSON text.
  GameObject* Build(const std::string& entityText) {
    // The document dies when Build returns, so tests that read names from the object afterwards
    // rely on those strings not pointing into the JSON.
    rapidjson::Document entity;
    entity.Parse(entityText.c_str());
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which does not compile in a
    // function returning a pointer. After a parse error the test is marked failed but BuildEntity
    // still runs.
    EXPECT_FALSE(entity.HasParseError()) << entityText;
    return factory->BuildEntity(entity, "Level_1");
  }

  // Wraps the description as the only, and so the first, member "GameObject", which is the shape
  // the factory demands of an archetype file. The text is pasted in unescaped, so it has to be a
  // complete JSON value.
  void WriteArchetype(const std::string& name, const std::string& description) {
    dir.WriteFile("Data/Archetypes/" + name + ".json", "{\"GameObject\":" + description + "}");
  }

  // The archetype shared by many tests. It names a Transform but no Sprite, yet its clones carry
  // both; its Weight of 5 is there to be ignored.
  void WritePlatform() {
    WriteArchetype("Platform", R"({"Name":"Platform","Archetype":"Platform","Weight":5,
                                   "Transform":{"Translation":[1,2],"Scale":[300,40],"Rotation":15}})");
  }
};

TEST_F(FactoryTest, AnArchetypeEntityGetsThePrototypesComponentsWithItsOwnKeysOnTop) {
  WritePlatform();
  GameObject* object =
      Build(R"({"Archetype":"Platform","Name":"Ledge","Transform":{"Translation":[10,20]}})");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Name, "Ledge");
  EXPECT_EQ(object->ArchetypeName, "Platform");
  EXPECT_TRUE(object->HasArchetype);
  // The two are Transform and Sprite. The entity's Transform key changes the cloned component
  // instead of adding a second one.
  ASSERT_EQ(object->Components.size(), 2u);
  auto* transform = object->GetComponentAs<Transform>();
  ASSERT_NE(transform, nullptr);
  // Overriding works field by field: the entity gives only Translation, so [1,2] becomes [10,20]
  // while Scale and Rotation stay as cloned.
  EXPECT_EQ(transform->Translation, Vec2(10.0f, 20.0f));
  EXPECT_EQ(transform->Scale, Vec2(300.0f, 40.0f));  // the prototype's, not overridden
  EXPECT_EQ(transform->Rotation, 15.0f);
  // A cloned component has to point at the clone, not at the prototype it was copied from.
  EXPECT_EQ(transform->Owner, object);
  EXPECT_TRUE(object->HasComponent(SpriteKind));
  // "Weight" in an archetype file is ignored.
  EXPECT_EQ(object->LayerWeight, 1.0f);
  // BuildEntity also appends the object to the list of the scene it was given.
  EXPECT_EQ(manager->Scenes["Level_1"].back(), object);
}

TEST_F(FactoryTest, AnArchetypeIsLoadedOnceAndSharedByClones) {
  WritePlatform();
  GameObject* first = Build(R"({"Archetype":"Platform"})");
  // With the file gone, the second build can only succeed from the prototype in memory. The path
  // is relative, like the "./Data/Archetypes/" path the factory reads from, so both depend on the
  // current directory.
  std::filesystem::remove("Data/Archetypes/Platform.json");
  GameObject* second = Build(R"({"Archetype":"Platform","Name":"Other"})");
  ASSERT_EQ(factory->Archetypes.size(), 1u);
  GameObject* prototype = factory->LoadedArchetype("Platform");
  ASSERT_NE(prototype, nullptr);
  EXPECT_EQ(first->Name, "Platform");  // no "Name": the prototype's
  EXPECT_EQ(second->Name, "Other");
  auto* shared = prototype->GetComponentAs<Transform>();
  auto* a = first->GetComponentAs<Transform>();
  auto* b = second->GetComponentAs<Transform>();
  ASSERT_TRUE(a && b && shared);
  // Three distinct Transforms: if clones shared one, an override in one entity would move the
  // others and spoil the prototype.
  EXPECT_NE(a, shared);
  EXPECT_NE(a, b);
  EXPECT_EQ(b->Scale, shared->Scale);
  // Cloning must leave the prototype's own component still owned by the prototype.
  EXPECT_EQ(shared->Owner, prototype);
}

// Covers the entities that are read in full: those without an archetype and those naming "vfx",
// which is recorded as the archetype name but has no prototype behind it. An entity without a name
// becomes "Jon Doe".
TEST_F(FactoryTest, FullEntitiesGetTransformSpriteAndTheirNames) {
  struct Case {
    const char* entity;
    const char* name;
    bool hasArchetype;
    const char* archetypeName;
  };
  const Case cases[] = {
      {R"({})", "Jon Doe", false, ""},
      {R"({"Name":"Rock"})", "Rock", false, ""},
      {R"({"Archetype":"vfx","Name":"Sparkle"})", "Sparkle", true, "vfx"},
  };
  // One capture spans all the cases, so a message from any of them fails the check after the loop.
  testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    GameObject* object = Build(c.entity);
    EXPECT_EQ(object->Name, c.name) << c.entity;
    EXPECT_EQ(object->HasArchetype, c.hasArchetype) << c.entity;
    EXPECT_EQ(object->ArchetypeName, c.archetypeName) << c.entity;
    // A full read makes both components even though none of these entities has a key for either.
    EXPECT_TRUE(object->HasComponent(TransformKind) && object->HasComponent(SpriteKind)) << c.entity;
  }
  // "vfx" has no archetype file: none was looked for.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(factory->Archetypes.empty());
}

// rapidjson tells integers from fractions, so 2 and 2.5 reach the reader as different kinds of
// number and both must be accepted. In the third entity the archetype's Weight of 5 is ignored and
// the entity's own -3 counts, while the parallax strength stays at 1 because neither text sets it.
TEST_F(FactoryTest, WeightAndParallaxAcceptIntegersAndFractions) {
  GameObject* whole = Build(R"({"Weight":2,"Parallax Strength":1})");
  GameObject* fraction = Build(R"({"Weight":2.5,"Parallax Strength":0.25})");
  WritePlatform();
  GameObject* fromArchetype = Build(R"({"Archetype":"Platform","Weight":-3})");
  EXPECT_EQ(whole->LayerWeight, 2.0f);
  EXPECT_EQ(whole->ParallaxStrength, 1.0f);
  EXPECT_EQ(fraction->LayerWeight, 2.5f);
  EXPECT_EQ(fraction->ParallaxStrength, 0.25f);
  EXPECT_EQ(fromArchetype->LayerWeight, -3.0f);
  EXPECT_EQ(fromArchetype->ParallaxStrength, 1.0f);
}

// A file may leave its "Archetype" empty; the clone then reports the archetype under its "Name",
// here "Box".
TEST_F(FactoryTest, AnEmptyArchetypeInADescriptionTakesTheName) {
  WriteArchetype("Box", R"({"Archetype":"","Name":"Box"})");
  GameObject* object = Build(R"({"Archetype":"Box"})");
  EXPECT_EQ(object->ArchetypeName, "Box");
  EXPECT_TRUE(object->HasArchetype);
}

// ApplyArchetype adds to an existing object instead of replacing its contents: one probe plus the
// prototype's Transform and Sprite makes three components. For "vfx" it returns false and leaves
// the components as they were.
TEST_F(FactoryTest, ApplyArchetypeKeepsWhatTheObjectAlreadyHas) {
  WritePlatform();
  GameObject object;
  object.AddComponent(new Testing::Probe("mine", &log));
  ASSERT_TRUE(factory->ApplyArchetype(object, "Platform"));
  EXPECT_EQ(object.Components.size(), 3u);
  EXPECT_EQ(object.Name, "Platform");
  EXPECT_TRUE(object.HasComponent(6));
  EXPECT_FALSE(factory->ApplyArchetype(object, "vfx"));
  EXPECT_EQ(object.Components.size(), 3u);
}

// Archetype files that cannot give a prototype: reported once, leave no prototype, and the
// entity is built from its own keys.
TEST_F(FactoryTest, BrokenArchetypesAreReportedOnceAndTheEntityStillLoads) {
  struct Case {
    const char* name;
    const char* file;  // null: no file
    // A piece of the expected message; it is searched for within the captured text, so it need not
    // be the whole line.
    const char* error;
  };
  const Case cases[] = {
      {"Ghost", nullptr, "archetype ./Data/Archetypes/Ghost.json: cannot be opened; no prototype made"},
      {"Garbled", "{\"GameObject\":", "archetype ./Data/Archetypes/Garbled.json: not valid JSON"},
      {"Second", R"({"Other":{},"GameObject":{"Name":"Second"}})", "the first member is not \"GameObject\""},
      {"Foo", R"({"GameObject":{"Name":"Bar","Archetype":"Foo"}})",
       "\"Name\" is 'Bar', not the archetype's name 'Foo'"},
      {"Nameless", R"({"GameObject":{"Archetype":"Nameless"}})", "\"Name\" is 'Jon Doe'"},
      {"Scalar", R"({"GameObject":3})", "\"GameObject\" is not an object"},
  };
  for (const Case& c : cases) {
    if (c.file) dir.WriteFile(std::string("Data/Archetypes/") + c.name + ".json", c.file);
    const std::string entity =
        std::string(R"({"Archetype":")") + c.name + R"(","Transform":{"Translation":[5,6]}})";
    testing::internal::CaptureStderr();
    GameObject* first = Build(entity);
    // The second build shows that the failure is remembered: it must give the same object without
    // another report.
    GameObject* second = Build(entity);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(c.error), std::string::npos) << c.name << "\n" << errors;
    // Searching from the front and from the back meets at the same place only if the text occurs
    // once. Both would also agree on npos, which the check above rules out.
    EXPECT_EQ(errors.find(c.error), errors.rfind(c.error)) << c.name << ": reported more than once\n"
                                                           << errors;
    // Cases share one factory, so a prototype left behind by one would fail this check in the
    // later ones too.
    EXPECT_TRUE(factory->Archetypes.empty()) << c.name;
    for (GameObject* object : {first, second}) {
      // The entity has no "Name" and there is no prototype to supply one, so it takes the
      // archetype's name, such as "Ghost", instead of "Jon Doe".
      EXPECT_EQ(object->Name, c.name);
      EXPECT_EQ(object->ArchetypeName, c.name);
      auto* transform = object->GetComponentAs<Transform>();
      ASSERT_NE(transform, nullptr) << c.name;
      EXPECT_EQ(transform->Translation, Vec2(5.0f, 6.0f));
    }
  }
  // The file Foo.json called its object "Bar"; the rejected prototype must not be reachable under
  // that name either.
  EXPECT_EQ(factory->LoadedArchetype("Bar"), nullptr);
}

// A wrong "Name" rejects the file, but a wrong "Archetype" only draws a warning: the prototype is
// kept and found under "Crate".
TEST_F(FactoryTest, AnArchetypeWhoseArchetypeKeyDiffersIsKeptWithAWarning) {
  WriteArchetype("Crate", R"({"Name":"Crate","Archetype":"Box"})");
  testing::internal::CaptureStderr();
  GameObject* object = Build(R"({"Archetype":"Crate"})");
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("\"Archetype\" is not 'Crate'"), std::string::npos) << errors;
  EXPECT_NE(factory->LoadedArchetype("Crate"), nullptr);
  EXPECT_EQ(object->ArchetypeName, "Box");  // what the file says, as the prototype carries it
}

TEST_F(FactoryTest, FindOrLoadArchetypeReadsAFileOnceAndNeverForVfxOrAFailedOne) {
  WritePlatform();
  GameObject* platform = factory->FindOrLoadArchetype("Platform");
  ASSERT_NE(platform, nullptr);
  // The same pointer comes back, so callers share one prototype and must not treat it as their
  // own.
  EXPECT_EQ(factory->FindOrLoadArchetype("Platform"), platform);
  EXPECT_EQ(factory->Archetypes.size(), 1u);
  testing::internal::CaptureStderr();
  EXPECT_EQ(factory->FindOrLoadArchetype("vfx"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Reading the captured text ends the capture, so a new one is started for the missing file.
  testing::internal::CaptureStderr();
  EXPECT_EQ(factory->FindOrLoadArchetype("Missing"), nullptr);
  EXPECT_EQ(factory->FindOrLoadArchetype("Missing"), nullptr);  // not read (nor reported) again
  const std::string errors = testing::internal::GetCapturedStderr();
  const std::string said = "Archetypes/Missing.json: cannot be opened";
  ASSERT_NE(errors.find(said), std::string::npos) << errors;
  // The second search starts one character past the first hit, so npos means the message came
  // once. The assertion above must be fatal, because npos + 1 would wrap to 0.
  EXPECT_EQ(errors.find(said, errors.find(said) + 1), std::string::npos) << errors;
  EXPECT_EQ(factory->Archetypes.size(), 1u);
}

TEST_F(FactoryTest, OverridesOfComponentsTheArchetypeLacksAreReported) {
  // A prototype made in memory with no components. Naming it is enough for Build to find it, so no
  // file is needed.
  GameObject* bare = factory->NewArchetype();
  bare->SetName("Bare");
  testing::internal::CaptureStderr();
  GameObject* object =
      Build(R"({"Archetype":"Bare","Name":"B","Transform":{"Translation":[1,1]},"Sprite":{}})");
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("\"Transform\": the archetype gives the object no such component to change"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("\"Sprite\": the archetype gives the object no such component"), std::string::npos);
  // Transform and Sprite overrides only change components that are already there. They are
  // reported and dropped, unlike "SoundEffect" and "Animation", which add a missing component.
  EXPECT_TRUE(object->Components.empty());
  EXPECT_EQ(object->Name, "B");
}

TEST(ComponentKeys, EveryKeyHasItsPlaceInBothReadingOrders) {
  // The key is a std::string so that std::find compares text; two const char* values would be
  // compared by address. The begin and end come from separate calls, so FullReadOrder has to
  // return the same list each time.
  const auto inFull = [](const std::string& key) {
    return std::find(std::begin(FullReadOrder()), std::end(FullReadOrder()), key) !=
           std::end(FullReadOrder());
  };
  // This loop shows that the override keys are a subset of the full ones, and the next loop shows
  // the reverse, so the two orders hold the same keys and may differ only in sequence.
  for (const char* key : OverrideReadOrder()) EXPECT_TRUE(inFull(key)) << key;
  // The override reader handles every key ("Health" too, so that saved levels keep their health).
  for (const char* key : FullReadOrder()) {
    const bool inOverride = std::find(std::begin(OverrideReadOrder()), std::end(OverrideReadOrder()),
                                      std::string(key)) != std::end(OverrideReadOrder());
    EXPECT_TRUE(inOverride) << key;
    if (const ComponentKey* entry = FindComponentKey(key)) {
      EXPECT_STREQ(entry->Key, key);
    }
  }
  for (const char* key : {"Transform", "Sprite"}) {
    const ComponentKey* entry = FindComponentKey(key);
    ASSERT_NE(entry, nullptr) << key;
    // These two entries are what gives a full entity its Transform and Sprite unasked, and what
    // stops an override from creating them on a bare archetype.
    EXPECT_EQ(entry->Full, FullRead::Always);
    EXPECT_EQ(entry->Override, OverrideRead::ExistingReads);
  }
  EXPECT_EQ(FindComponentKey("Transfrom"), nullptr);
}

TEST(ComponentKeys, EachEntryMakesAComponentThatItsOwnLookupFinds) {
  for (const char* key : FullReadOrder()) {
    const ComponentKey* entry = FindComponentKey(key);
    ASSERT_NE(entry, nullptr) << key << ": read, but no component is made for it";
    GameObject object;
    // A fresh object must yield nothing first, so that the match below can only be the component
    // just added.
    EXPECT_EQ(entry->Find(object), nullptr) << key;
    IComponent* component = entry->Create();
    ASSERT_NE(component, nullptr) << key << ": no creator registered under the entry's name";
    EXPECT_EQ(component->Owner, nullptr) << key;
    // Create hands over a component without an owner; AddComponent gives it to the object, which
    // destroys it at the end of the iteration.
    object.AddComponent(component);
    EXPECT_EQ(entry->Find(object), component) << key;
  }
}

// A misspelt component key is reported by the reader of full entities and by the reader of an
// archetype's overrides alike, and makes no component.
TEST_F(FactoryTest, AnUnknownKeyIsReportedAndSkippedByBothReaders) {
  WritePlatform();
  const std::string member = R"("Physcis":{"Velocity":[1,2]})";
  testing::internal::CaptureStderr();
  GameObject* full = Build("{\"Name\":\"Full\"," + member + "}");
  GameObject* over = Build("{\"Archetype\":\"Platform\",\"Name\":\"Over\"," + member + "}");
  const std::string errors = testing::internal::GetCapturedStderr();
  const std::string message = "unknown key \"Physcis\"; skipped";
  EXPECT_NE(errors.find(message), std::string::npos) << errors;
  // Different first and last positions mean that the message occurs at least twice.
  EXPECT_NE(errors.find(message), errors.rfind(message)) << "both readers report it\n" << errors;
  // Still only Transform and Sprite: the skipped key adds nothing to either object.
  EXPECT_EQ(full->Components.size(), 2u);
  EXPECT_EQ(over->Components.size(), 2u);
  EXPECT_EQ(full->GetComponent(PhysicsKind), nullptr);
}

}  // namespace
}  // namespace Nimb

#include "audio/SoundEffectRegistry.h"

namespace Nimb {
namespace {

// A sound key takes one string or a list of strings. Sound lists are added to, not replaced: the
// archetype's "event:/Boing" stays first and the entity's "event:/Hop" follows it.
TEST_F(FactoryTest, SoundListsComeFromTheEntityAndAddToTheArchetypes) {
  WriteArchetype("Player", R"({"Name":"Player","Archetype":"Player","SoundEffect":{"Jump":"event:/Boing"}})");
  GameObject* full = Build(R"({"Name":"Cat","SoundEffect":{"Land":["event:/Land","event:/Thud"]}})");
  auto* own = full->GetComponentAs<SoundEffectRegistry>();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->LandSounds, (std::vector<std::string>{"event:/Land", "event:/Thud"}));

  GameObject* player = Build(R"({"Archetype":"Player","SoundEffect":{"Jump":"event:/Hop"}})");
  auto* registry = player->GetComponentAs<SoundEffectRegistry>();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(registry->JumpSounds, (std::vector<std::string>{"event:/Boing", "event:/Hop"}));
  EXPECT_EQ(registry->Owner, player);

  // An archetype without a registry gets one from the entity.
  WritePlatform();
  GameObject* ledge = Build(R"({"Archetype":"Platform","SoundEffect":{"Idle":"event:/Hum"}})");
  ASSERT_NE(ledge->GetComponentAs<SoundEffectRegistry>(), nullptr);
  EXPECT_EQ(ledge->GetComponentAs<SoundEffectRegistry>()->IdleSounds,
            (std::vector<std::string>{"event:/Hum"}));
}

}  // namespace
}  // namespace Nimb

#include "rendering/Anim.h"

namespace Nimb {
namespace {

TEST_F(FactoryTest, AnimationsAreReadInFullAndOverriddenOrAddedOnArchetypes) {
  WritePlatform();
  GameObject* full =
      Build(R"({"Name":"Torch","Animation":{"FrameCount":4,"FrameDuration":0.2,"IsLooping":true}})");
  auto* anim = full->GetComponentAs<Anim>();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->FrameCount, 4);
  EXPECT_TRUE(anim->IsLooping);

  WriteArchetype("Flag",
                 R"({"Name":"Flag","Archetype":"Flag","Animation":{"FrameCount":3,"FrameDuration":0.5}})");
  GameObject* flag = Build(R"({"Archetype":"Flag","Animation":{"FrameCount":6}})");
  ASSERT_NE(flag->GetComponentAs<Anim>(), nullptr);
  // Only FrameCount is overridden, from 3 to 6. FrameDuration keeps the archetype's 0.5, and the
  // prototype itself still says 3, so later clones are not affected.
  EXPECT_EQ(flag->GetComponentAs<Anim>()->FrameCount, 6);
  EXPECT_FLOAT_EQ(flag->GetComponentAs<Anim>()->FrameDuration, 0.5f);
  EXPECT_EQ(factory->LoadedArchetype("Flag")->GetComponentAs<Anim>()->FrameCount, 3);

  // The Platform archetype has no animation, so here the key creates the component, and the new
  // one must be owned by the clone.
  GameObject* ledge = Build(R"({"Archetype":"Platform","Animation":{"FrameCount":2}})");
  ASSERT_NE(ledge->GetComponentAs<Anim>(), nullptr);
  EXPECT_EQ(ledge->GetComponentAs<Anim>()->FrameCount, 2);
  EXPECT_EQ(ledge->GetComponentAs<Anim>()->Owner, ledge);
}

}  // namespace
}  // namespace Nimb
