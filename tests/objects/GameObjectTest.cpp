#include "objects/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "objects/Behavior.h"

namespace Nimb {
namespace {

// A component of a chosen type that counts its updates, deletions and clones.
struct Counters {
  int deleted = 0;
  std::vector<std::string> updates;
};

class Probe : public IComponent {
 public:
  Probe(std::int32_t type, std::string tag, Counters* counters, bool clonable = true)
      : type(type), tag(std::move(tag)), counters(counters), clonable(clonable) {}
  ~Probe() override { ++counters->deleted; }
  std::int32_t GetType() override { return type; }
  void Update(float) override { counters->updates.push_back(tag); }
  void Read(const rapidjson::Value&) override {}
  IComponent* Clone() override { return clonable ? new Probe(type, tag + "'", counters) : nullptr; }
  void Write(JsonWriter&) override {}

  std::int32_t type;
  std::string tag;
  Counters* counters;
  bool clonable;
};

class ProbeBehavior : public Behavior {
 public:
  explicit ProbeBehavior(std::int32_t kind) : kind(kind) {}
  IComponent* Clone() override { return new ProbeBehavior(kind); }
  void Write(JsonWriter&) override {}
  bool CanAttach(GameObject&) override { return false; }
  std::int32_t GetBehaviorType() override { return kind; }
  std::int32_t kind;
};

std::vector<std::string> Tags(const GameObject& object) {
  std::vector<std::string> tags;
  for (IComponent* c : object.Components) tags.push_back(static_cast<Probe*>(c)->tag);
  return tags;
}

TEST(GameObject, KeepsComponentsSortedByTypeAndEqualTypesInInsertionOrder) {
  Counters counters;
  GameObject object;
  object.AddComponent(new Probe(TransformKind, "transform", &counters));
  object.AddComponent(new Probe(AnimKind, "anim", &counters));
  object.AddComponent(new Probe(BehaviorKind, "platform", &counters));
  object.AddComponent(new Probe(SpriteKind, "sprite1", &counters));
  object.AddComponent(new Probe(SpriteKind, "sprite2", &counters));
  object.AddComponent(nullptr);
  EXPECT_EQ(Tags(object), (std::vector<std::string>{"anim", "platform", "transform", "sprite1", "sprite2"}));
  EXPECT_EQ(static_cast<Probe*>(object.GetComponent(TransformKind))->tag, "transform");
  EXPECT_EQ(static_cast<Probe*>(object.GetComponent(SpriteKind))->tag, "sprite1");
  EXPECT_EQ(object.GetComponent(PhysicsKind), nullptr);
  for (IComponent* c : object.Components) EXPECT_EQ(c->Owner, &object);
}

TEST(GameObject, FindsBehavioursByBehaviourType) {
  Counters counters;  // first: the object's probes count their deletion into it
  GameObject object;
  object.AddComponent(new ProbeBehavior(ButtonBehavior));
  object.AddComponent(new Probe(AnimKind, "anim", &counters));
  EXPECT_TRUE(object.HasBehavior(ButtonBehavior));
  EXPECT_FALSE(object.HasBehavior(PlatformBehavior));
  EXPECT_EQ(GetBehavior(object)->GetType(), 1);
  EXPECT_EQ(object.GetComponent(AnimKind)->GetType(), AnimKind);
}

TEST(GameObject, UpdatesInTypeOrderAndDeletesEachComponentOnce) {
  Counters counters;
  {
    GameObject object;
    object.AddComponent(new Probe(SpriteKind, "sprite", &counters));
    object.AddComponent(new Probe(AnimKind, "anim", &counters));
    object.AddComponent(new Probe(PhysicsKind, "physics", &counters));
    object.Update(1.0f / 60.0f);
    EXPECT_EQ(counters.updates, (std::vector<std::string>{"anim", "physics", "sprite"}));
  }
  EXPECT_EQ(counters.deleted, 3);
}

// A component whose step does nothing: objects leave it out of theirs.
class StepFree : public Probe {
 public:
  using Probe::Probe;
  bool HasStep() const override { return false; }
};

// Objects answer lookups and step from what they know of their components without asking them,
// up to a number of components; past it, and with kinds of any number, the answers stay the same.
TEST(GameObject, FindsEveryKindAndStepsWhatHasAStepHoweverManyComponentsItHolds) {
  const std::int32_t kinds[] = {TimerKind, AnimKind, 40, SpriteKind, TransformKind, 200, -3, AnimKind};
  for (int count : {1, 5, 15, 16, 17, 23}) {
    Counters counters;
    GameObject object;
    std::vector<std::pair<std::int32_t, std::string>> expected;  // (kind, tag) in stable kind order
    for (int i = 0; i < count; ++i) {
      const std::int32_t kind = kinds[i % 8];
      const std::string tag = std::to_string(i);
      if (i % 3 == 2)
        object.AddComponent(new StepFree(kind, tag, &counters));
      else
        object.AddComponent(new Probe(kind, tag, &counters));
      expected.emplace_back(kind, tag);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> order, stepped;
    for (const auto& [kind, tag] : expected) {
      order.push_back(tag);
      if (std::stoi(tag) % 3 != 2) stepped.push_back(tag);
    }
    EXPECT_EQ(Tags(object), order) << count << " components";
    for (std::int32_t kind : std::initializer_list<std::int32_t>{
             TimerKind, AnimKind, 40, SpriteKind, TransformKind, 200, -3, PhysicsKind, 31, 33}) {
      const auto first =
          std::find_if(expected.begin(), expected.end(), [&](const auto& e) { return e.first == kind; });
      IComponent* found = object.GetComponent(kind);
      if (first == expected.end())
        EXPECT_EQ(found, nullptr) << count << " components, kind " << kind;
      else
        EXPECT_EQ(found ? static_cast<Probe*>(found)->tag : "none", first->second)
            << count << " components, kind " << kind;
    }
    object.Update(1.0f / 60.0f);
    if (count <= 16)
      EXPECT_EQ(counters.updates, stepped) << count << " components";
    else  // past what the object keeps track of, every component is asked to step
      EXPECT_EQ(counters.updates, order) << count << " components";
  }
}

// An object none of whose components steps is passed over whole; what it gains later, by
// AddComponent or by its list changed behind its back, is stepped from the next step on, and its
// step time (what its sprite hands the shaders) follows every step.
TEST(GameObject, AnObjectWithNothingToStepStepsWhatItGains) {
  struct Case {
    const char* name;
    bool behindItsBack;  // the stepping component pushed into Components, not added
  };
  for (const Case& c : {Case{"added", false}, Case{"pushed", true}}) {
    Counters counters;
    GameObject object;
    EXPECT_EQ(object.StepTime(), 0.0f) << c.name;
    object.AddComponent(new StepFree(TransformKind, "transform", &counters));
    object.AddComponent(new StepFree(SpriteKind, "sprite", &counters));
    object.Update(0.5f);
    EXPECT_TRUE(counters.updates.empty()) << c.name;
    EXPECT_EQ(object.StepTime(), 0.5f) << c.name;
    auto* gained = new Probe(PhysicsKind, "physics", &counters);
    if (c.behindItsBack) {
      gained->Owner = &object;
      object.Components.push_back(gained);
    } else {
      object.AddComponent(gained);
    }
    object.Update(0.25f);
    EXPECT_EQ(object.StepTime(), 0.25f) << c.name;
    // Pushed behind its back, the object asks every component to step, the step-free ones too.
    const std::vector<std::string> expected = c.behindItsBack
                                                  ? std::vector<std::string>{"transform", "sprite", "physics"}
                                                  : std::vector<std::string>{"physics"};
    EXPECT_EQ(counters.updates, expected) << c.name;
  }
}

TEST(GameObject, CopySkipsComponentsWhoseCloneIsNull) {
  Counters counters;
  GameObject source;
  source.SetName("Platform");
  source.SetArchetype("Platform");
  source.LayerWeight = 3.0f;
  source.ParallaxStrength = 0.5f;
  source.AddComponent(new Probe(TransformKind, "transform", &counters));
  source.AddComponent(new Probe(PhysicsKind, "physics", &counters, /*clonable=*/false));
  GameObject copy;
  copy.CopyFrom(source);
  EXPECT_EQ(copy.Name, "Platform");
  EXPECT_EQ(copy.ArchetypeName, "Platform");
  EXPECT_TRUE(copy.HasArchetype);
  EXPECT_EQ(copy.LayerWeight, 3.0f);
  EXPECT_EQ(copy.ParallaxStrength, 0.5f);
  EXPECT_EQ(Tags(copy), (std::vector<std::string>{"transform'"}));
  EXPECT_EQ(copy.Components[0]->Owner, &copy);
}

TEST(GameObject, CommonCanAttachRuleIsTrueOnlyForThePrototypesOwnComponent) {
  Counters counters;
  GameObject prototype;
  auto* own = new Probe(TransformKind, "transform", &counters);
  prototype.AddComponent(own);
  GameObject object;
  object.CopyFrom(prototype);
  EXPECT_TRUE(own->CanAttach(prototype));
  EXPECT_FALSE(object.Components[0]->CanAttach(prototype));
}

}  // namespace
}  // namespace Nimb
