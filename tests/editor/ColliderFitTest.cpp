// The selected object's collider box follows its Scale as the designer changes it, and can be
// fitted to its picture.
#include "editor/ColliderFit.h"

#include <gtest/gtest.h>

#include "gameplay/RectCollider.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Sprite.h"

namespace Nimb {
namespace {

class ColliderFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    transform = new Transform();
    transform->Scale = {400.0f, 200.0f};
    collider = new RectCollider();
    collider->Dimensions = {180.0f, 90.0f};
    collider->TranslationOffset = {10.0f, -20.0f};
    object.AddComponent(transform);
    object.AddComponent(collider);
    object.AddComponent(new Sprite());
  }
  // One editor frame in which the designer sets the Scale.
  void EditScale(Vec2 scale) {
    fit.Before(&object);
    transform->Scale = scale;
    fit.After(&object);
  }

  GameObject object;
  Transform* transform = nullptr;
  RectCollider* collider = nullptr;
  ColliderFit fit;
};

TEST_F(ColliderFitTest, TheBoxScalesWithEachEditOfTheScaleEvenThroughZero) {
  EditScale({800.0f, 200.0f});
  EXPECT_EQ(collider->Dimensions, Vec2(360.0f, 90.0f));
  EXPECT_EQ(collider->TranslationOffset, Vec2(20.0f, -20.0f));
  // Typing "0.5" into x goes through 0 and back: the box comes back from where it started.
  for (const Vec2 scale : {Vec2(0.0f, 200.0f), Vec2(0.0f, 200.0f), Vec2(200.0f, 100.0f)}) EditScale(scale);
  EXPECT_EQ(collider->Dimensions, Vec2(90.0f, 45.0f));
  EXPECT_EQ(collider->TranslationOffset, Vec2(5.0f, -10.0f));
  // A mirrored picture keeps a positive box and mirrors its offset.
  EditScale({-200.0f, 100.0f});
  EXPECT_EQ(collider->Dimensions, Vec2(90.0f, 45.0f));
  EXPECT_EQ(collider->TranslationOffset, Vec2(-5.0f, -10.0f));
}

TEST_F(ColliderFitTest, WhatPlayOrTheDesignerDoesToTheBoxItselfIsNotUndone) {
  // Between frames play mirrors the cat: not followed, and the new Scale is where following
  // starts from.
  fit.Before(&object);
  fit.After(&object);
  transform->Scale = {-400.0f, 200.0f};
  EditScale({-800.0f, 200.0f});
  EXPECT_EQ(collider->Dimensions, Vec2(360.0f, 90.0f));
  EXPECT_EQ(collider->TranslationOffset, Vec2(20.0f, -20.0f));
  // The box typed in: the designer's, and the base from then on.
  fit.Before(&object);
  collider->Dimensions = {100.0f, 50.0f};
  fit.After(&object);
  EXPECT_EQ(collider->Dimensions, Vec2(100.0f, 50.0f));
  EditScale({-400.0f, 400.0f});
  EXPECT_EQ(collider->Dimensions, Vec2(50.0f, 100.0f));
  // Another object selected (an undo rebuilds the selection as another object): a new base.
  GameObject other;
  fit.Before(&other);
  fit.After(&other);
  EditScale({-800.0f, 400.0f});
  EXPECT_EQ(collider->Dimensions, Vec2(100.0f, 100.0f));
}

TEST_F(ColliderFitTest, FittingMakesTheBoxTheDrawnQuad) {
  transform->Scale = {-300.0f, 120.0f};
  ASSERT_TRUE(ColliderFit::FitToSprite(object));
  EXPECT_EQ(collider->Dimensions, Vec2(150.0f, 60.0f));
  EXPECT_EQ(collider->TranslationOffset, Vec2(0.0f, 0.0f));
  GameObject bare;
  bare.AddComponent(new Transform());
  bare.AddComponent(new Sprite());
  EXPECT_FALSE(ColliderFit::CanFit(bare));
  EXPECT_FALSE(ColliderFit::FitToSprite(bare));
}

}  // namespace
}  // namespace Nimb
