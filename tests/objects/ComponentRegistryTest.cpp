/*
 * Checks the registry that maps component names to creators, using the entries already in it when
 * the tests start. Find looks a creator up, Create runs it and hands the caller a new component,
 * and Entries lists the pairs in name order. The registry is shared by the whole process, so
 * whatever one test registers would be seen by the others.
 */
#include "objects/ComponentRegistry.h"

#include <gtest/gtest.h>

#include <memory>

#include "objects/Transform.h"

namespace Nimb {
namespace {

class CountingCreator : public ComponentCreator {
 public:
  IComponent* Create() override {
    ++created;
    return new Transform();
  }
  // Counts the calls that reach this creator. Create also returns a Transform, so the type of the
  // product can't tell which creator ran; only this count can.
  int created = 0;
};

TEST(ComponentRegistry, TheFirstRegistrationOfANameWins) {
  ComponentCreator* original = ComponentRegistry::Find("Transform");
  ASSERT_NE(original, nullptr);
  // Lives on the stack, so a registry that accepted it would hold a dangling pointer once this
  // test ends.
  CountingCreator impostor;
  ComponentRegistry::RegisterComponent("Transform", &impostor);
  EXPECT_EQ(ComponentRegistry::Find("Transform"), original);
  std::unique_ptr<IComponent> made(ComponentRegistry::Create("Transform"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetType(), TransformKind);
  EXPECT_EQ(made->Owner, nullptr);
  EXPECT_EQ(impostor.created, 0);
}

TEST(ComponentRegistry, AnUnregisteredNameCreatesNothing) {
  EXPECT_EQ(ComponentRegistry::Find("Timer"), nullptr);
  EXPECT_EQ(ComponentRegistry::Create("Timer"), nullptr);
  EXPECT_EQ(ComponentRegistry::Create("transform"), nullptr);  // names are case-sensitive
}

TEST(ComponentRegistry, ListsNamesInByteOrder) {
  // Starts empty, so the strict comparison also demands a non-empty first name, and a repeated
  // name would fail it.
  std::string previous;
  for (const auto& [name, creator] : ComponentRegistry::Entries()) {
    EXPECT_LT(previous, name);
    EXPECT_NE(creator, nullptr);
    previous = name;
  }
}

TEST(ComponentRegistry, HoldsTheEighteenComponentsWithTheirKindsAndDisplayNames) {
  struct Entry {
    const char* name;
    std::int32_t kind;
    const char* displayName;
  };
  const Entry expected[] = {
      {"Anim", 0, "Animation"},
      {"BreakPlatform", 1, "BreakPlatform"},
      {"Button", 1, "Comp"},
      {"Collectible", 1, "Collectible"},
      {"CollectibleIconOverlay", 1, "Comp"},
      {"CollectibleOverlay", 1, "Comp"},
      {"HealthComponent", 9, "Health"},
      {"LoseBlock", 1, "Lose Block"},
      {"MovingPlatform", 1, "MovingPlatform"},
      {"Physics", 2, "Physics"},
      {"Platform", 1, "Platform"},
      {"PlayerController", 1, "Player Controller"},
      {"RectCollider", 3, "RectCollider"},
      {"SoundEffectRegistry", 10, "SoundRandomizer"},
      {"Sprite", 5, "Sprite"},
      {"ToyTally", 1, "Toy Tally"},
      {"Transform", 4, "Transform"},
      {"WinBlock", 1, "Win Block"},
  };
  // Stops the test on a different count, because the loop below advances the registry's iterator
  // once per expected row and could otherwise run past its end.
  ASSERT_EQ(ComponentRegistry::Entries().size(), std::size(expected));
  auto it = ComponentRegistry::Entries().begin();
  for (const Entry& entry : expected) {
    EXPECT_EQ(it->first, entry.name);
    std::unique_ptr<IComponent> made(ComponentRegistry::Create(entry.name));
    ASSERT_NE(made, nullptr) << entry.name;
    EXPECT_EQ(made->GetType(), entry.kind) << entry.name;
    EXPECT_EQ(made->Name, entry.displayName) << entry.name;
    ++it;
  }
}

}  // namespace
}  // namespace Nimb
