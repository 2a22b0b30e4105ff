/*
 * Runs the effect spawner in a headless engine and checks what it leaves in the object list of the
 * scene Level_T. Effects are requested by dispatching a VfxEvent in the first test and by direct
 * Spawn calls in the others. Each test gets its own fixture, but within a test effects pile up, so
 * later checks depend on the spawns before them. The last test leaves the spawner alone and looks
 * at the particle system of a freshly started engine.
 */
#include "rendering/VFX.h"

#include <gtest/gtest.h>

#include "flow/GameFlow.h"
#include "objects/EventManager.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Anim.h"
#include "rendering/ParticleSystem.h"
#include "rendering/Sprite.h"
#include "scenes/GameObjectManager.h"
#include "support/EngineHarness.h"

namespace Nimb {
namespace {

// A headless engine in a private folder whose archetypes are two effects of our own.
class VFXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The animation here has a FrameCount of 1, so the 20 frames the first test finds must have
    // been set by the spawn and not by the archetype.
    dir.WriteFile("Data/Archetypes/Splash.json", R"({"GameObject": {"Archetype": "Splash", "Name": "Splash",
        "Transform": {"Translation": [0, 0], "Scale": [200, 200]}, "Sprite": {"SpriteSource": "Poison"},
        "Animation": {"FrameCount": 1}}})");
    dir.WriteFile("Data/Archetypes/Bare.json", R"({"GameObject": {"Archetype": "Bare", "Name": "Bare"}})");
    harness.Init();
    manager = harness.Get<GameObjectManager>();
    flow = harness.Get<GameFlow>();
    vfx = harness.Get<VFX>();
    manager->CurrentScene = "Level_T";
  }
  // Returns a copy of the list, so a caller can keep it while the scene changes; the pointers in
  // it still refer to the scene's own objects. A scene that has no list yet counts as empty.
  std::vector<GameObject*> Scene() {
    const ObjectList* list = manager->FindList("Level_T");
    return list ? *list : std::vector<GameObject*>{};
  }

  // Declared before the harness and therefore destroyed after it: the folder outlives the engine
  // that runs in it.
  Testing::ScopedWorkDir dir;
  Testing::EngineHarness harness;
  GameObjectManager* manager = nullptr;
  GameFlow* flow = nullptr;
  VFX* vfx = nullptr;
};

TEST_F(VFXTest, EachKindSpawnsItsObjectsAtThePositionAndPlaysTwentyFrames) {
  struct Case {
    std::int32_t kind;
    std::vector<float> weights;
  };
  // The weights are listed in the order the objects are created: a splash makes two, at 8.4 and
  // then 1.0, while the kinds 1 and 7 make none.
  const Case cases[] = {
      {SparkleEffect, {1.0f}}, {VineEffect, {1.0f}}, {SplashEffect, {8.4f, 1.0f}}, {1, {}}, {7, {}}};
  // Index of the first object the current case added. Nothing is removed between cases, so it goes
  // 0, 1, 2, 4, 4 over the five cases.
  std::size_t before = 0;
  for (const Case& c : cases) {
    VfxEvent event;
    event.Kind = c.kind;
    event.Archetype = "Splash";
    event.Position = {120.0f, -30.0f};
    EventManager::Instance().Dispatch(event);
    const std::vector<GameObject*> scene = Scene();
    // Has to be an ASSERT: the loop below indexes the scene by the expected count and would run
    // past its end if too few objects were there.
    ASSERT_EQ(scene.size() - before, c.weights.size()) << "kind " << c.kind;
    for (std::size_t i = 0; i < c.weights.size(); ++i) {
      GameObject& effect = *scene[before + i];
      EXPECT_EQ(effect.Name, "Splash");
      EXPECT_FLOAT_EQ(effect.LayerWeight, c.weights[i]) << "kind " << c.kind;
      EXPECT_EQ(effect.GetComponentAs<Transform>()->Translation, Vec2(120.0f, -30.0f));
      auto* anim = effect.GetComponentAs<Anim>();
      EXPECT_EQ(anim->FrameCount, 20);
      EXPECT_FLOAT_EQ(anim->FrameDuration, 0.03f);
      EXPECT_TRUE(anim->IsRunning);
      EXPECT_FALSE(anim->IsLooping);
    }
    before = scene.size();
  }
}

// A sparkle takes one slot, so a thousand calls fill the pool exactly and the next is dropped.
TEST_F(VFXTest, APoolOfAThousandSlotsFillsAndASceneChangeEmptiesIt) {
  for (int i = 0; i < 1000; ++i) vfx->Spawn({0.0f, 0.0f}, "Bare", SparkleEffect);
  EXPECT_EQ(Scene().size(), 1000u);
  vfx->Spawn({0.0f, 0.0f}, "Bare", SparkleEffect);
  EXPECT_EQ(Scene().size(), 1000u) << "a full pool drops further effects";
  // Effects the scene has removed are still counted until the scene changes.
  for (GameObject* effect : Scene()) effect->MarkedForDeletion = true;
  harness.Step();
  EXPECT_TRUE(Scene().empty());
  vfx->Spawn({0.0f, 0.0f}, "Bare", SparkleEffect);
  EXPECT_TRUE(Scene().empty());
  // The change frees the slots at once, with no step in between. The new effect still lands in
  // Level_T, where Scene() looks, and takes slot 0.
  flow->ChangeScene("MainMenu");
  vfx->Spawn({0.0f, 0.0f}, "Bare", SparkleEffect);
  EXPECT_EQ(Scene().size(), 1u);
  EXPECT_EQ(vfx->Pool()[0], Scene()[0]);
  EXPECT_EQ(vfx->Pool()[1], nullptr);
}

TEST_F(VFXTest, AnEffectWithoutAnArchetypeIsPlacedAsItIs) {
  // Keeps whatever the spawn prints about the unknown archetype out of the test's output. The text
  // is fetched only to end the capture, not checked.
  testing::internal::CaptureStderr();
  vfx->Spawn({5.0f, 5.0f}, "Nowhere", VineEffect);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(Scene().size(), 1u);
  EXPECT_EQ(Scene()[0]->GetComponentAs<Transform>(), nullptr);
}

TEST_F(VFXTest, TheParticlePoolIsEmptyAndDrawsNothing) {
  auto* particles = harness.Get<ParticleSystem>();
  EXPECT_EQ(particles->ParticleCount, 0u);
  EXPECT_TRUE(particles->Particles.empty());
  EXPECT_FALSE(particles->HasVertexBuffer());
  // Passes by returning: with no particles and no vertex buffer, the call must cope with having
  // nothing to draw.
  particles->Draw();
}

}  // namespace
}  // namespace Nimb
