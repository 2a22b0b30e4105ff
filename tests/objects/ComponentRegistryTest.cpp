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
  int created = 0;
};

TEST(ComponentRegistry, TheFirstRegistrationOfANameWins) {
  ComponentCreator* original = ComponentRegistry::Find("Transform");
  ASSERT_NE(original, nullptr);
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
  std::string previous;
  for (const auto& [name, creator] : ComponentRegistry::Entries()) {
    EXPECT_LT(previous, name);
    EXPECT_NE(creator, nullptr);
    previous = name;
  }
}

}  // namespace
}  // namespace Nimb
