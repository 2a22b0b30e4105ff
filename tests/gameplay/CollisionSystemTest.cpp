/*
 * Checks how contacts between the cat and other objects are detected and answered, from the bare
 * box test up to the pass over a whole scene. Most tests build a small world, put the cat at a
 * chosen depth into one block and send a single contact through Touch(), which posts a collision
 * event; the response then shows in the cat's position, velocity and controller, and in the
 * block's own components. Touch() skips the search for pairs, so the overlap test and the scene
 * pass have tests of their own. Most positions rely on the same two boxes, with which a cat
 * resting on a platform at the origin stands at y 50.
 */
#include "gameplay/CollisionSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "flow/GameFlow.h"
#include "gameplay/BreakPlatform.h"
#include "gameplay/Collectible.h"
#include "gameplay/LoseBlock.h"
#include "gameplay/MovingPlatform.h"
#include "gameplay/Platform.h"
#include "gameplay/WinBlock.h"
#include "gameplay/GameplayWorld.h"
#include "objects/Timer.h"

namespace Nimb {
namespace {

using Testing::GameplayWorld;

// Half-sizes, like every box here: the platform spans x -100 to 100 and y -20 to 20.
constexpr Vec2 PlatformHalf{100.0f, 20.0f};  // a platform at the origin: top at y 20
// Standing on that platform puts the cat's centre at 20 + 30 = 50, and touching its side puts it
// at x 100 + 20 = 120 or -120.
constexpr Vec2 CatHalf{20.0f, 30.0f};

// Touching counts as overlap, because a cat resting exactly on a platform must still have contact
// with it. Two half-sizes of 10 meet at a distance of 20 and part at 20.01. Comparisons with a NaN
// come out false, so the check has to be phrased in a way that makes this mean "no overlap".
TEST(CollisionSystem, BoxesOverlapWhenTheyTouchOrCrossButNeverWithANaN) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    Vec2 player, playerHalf, playerOffset, other, otherHalf;
    bool overlap;
  };
  const Case cases[] = {
      {"right edges touch", {0, 0}, {10, 10}, {0, 0}, {20, 0}, {10, 10}, true},
      {"a hair apart", {0, 0}, {10, 10}, {0, 0}, {20.01f, 0}, {10, 10}, false},
      {"bottom touches top", {0, 0}, {10, 10}, {0, 0}, {0, -20}, {10, 10}, true},
      {"above, apart", {0, 0}, {10, 10}, {0, 0}, {0, -20.01f}, {10, 10}, false},
      {"corners touch", {0, 0}, {10, 10}, {0, 0}, {-20, 20}, {10, 10}, true},
      {"inside", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {50, 50}, true},
      {"the offset moves the box onto it", {0, 0}, {10, 10}, {0, -25}, {0, -40}, {10, 10}, true},
      {"the offset moves the box away", {0, 0}, {10, 10}, {0, 25}, {0, -20}, {10, 10}, false},
      {"NaN position", {nan, 0}, {10, 10}, {0, 0}, {0, 0}, {10, 10}, false},
  };
  for (const Case& c : cases) {
    GameplayWorld world;
    GameObject& player = world.AddObject("Player", "Player", c.player, c.playerHalf);
    // The offset shifts the box and not the object. With -25 the box spans y -35 to -15 and
    // reaches the other one's -50 to -30; with +25 it leaves a block that it would touch without
    // the offset.
    player.GetComponentAs<RectCollider>()->TranslationOffset = c.playerOffset;
    GameObject& other = world.AddObject("Block", "Platform", c.other, c.otherHalf);
    BoxPair boxes;
    EXPECT_EQ(CollisionSystem::TestOverlap(*player.GetComponentAs<RectCollider>(), player, other, boxes),
              c.overlap)
        << c.what;
  }
}

// Each behaviour is tried under its own archetype and again under "Background", where the same
// contact must do nothing. The response is therefore chosen by the archetype string, and a
// behaviour alone is not enough.
TEST(CollisionSystem, TheOtherObjectsArchetypeChoosesTheResponse) {
  struct Case {
    const char* archetype;
    std::function<Behavior*()> make;
    std::function<bool(GameplayWorld&, GameObject& player, GameObject& other)> responded;
  };
  // The cat starts at y 45, so its bottom is at 15, 5 below the platform's top; the push brings it
  // to 50 and marks it as standing.
  const auto pushedUp = [](GameplayWorld&, GameObject& player, GameObject&) {
    return GameplayWorld::At(player).y == 50.0f && GameplayWorld::Controller(player).OnPlatform;
  };
  const Case cases[] = {
      {"Platform", [] { return new Platform(); }, pushedUp},
      {"MovingPlatform", [] { return new MovingPlatform(); }, pushedUp},
      {"BreakPlatform", [] { return new BreakPlatform(); }, pushedUp},
      {"WinBlock", [] { return new WinBlock(); },
       [](GameplayWorld&, GameObject&, GameObject& other) {
         return other.GetComponentAs<Timer>() != nullptr;
       }},
      {"LoseBlock", [] { return new LoseBlock(); },
       [](GameplayWorld&, GameObject& player, GameObject&) {
         return player.GetComponentAs<HealthComponent>()->CurrentHealth == 2;
       }},
      {"Collectible", [] { return new Collectible(); },
       [](GameplayWorld& world, GameObject&, GameObject&) { return world.hud->CollectedCount == 1; }},
  };
  for (const Case& c : cases) {
    for (const bool otherArchetype : {false, true}) {
      GameplayWorld world;
      GameObject& player = world.AddPlayer({0.0f, 45.0f}, CatHalf);
      GameObject& other =
          world.AddBlock(otherArchetype ? "Background" : c.archetype, c.make(), {0.0f, 0.0f}, PlatformHalf);
      world.Touch(player, other);
      EXPECT_EQ(c.responded(world, player, other), !otherArchetype)
          << c.archetype << (otherArchetype ? " behaviour on a \"Background\"" : "");
    }
  }
  // Only a "Player" archetype is answered.
  GameplayWorld world;
  GameObject& cat = world.AddPlayer({0.0f, 45.0f}, CatHalf);
  // The object is still named "Player" and has all the cat's components; only the archetype
  // differs.
  cat.SetArchetype("Cat");
  GameObject& platform = world.AddBlock("Platform", new Platform(), {0.0f, 0.0f}, PlatformHalf);
  world.Touch(cat, platform);
  EXPECT_EQ(GameplayWorld::At(cat).y, 45.0f);
}

// The push goes along the axis with the smaller depth. The depths are 120 minus the distance in x
// and 50 minus the distance in y: at (117, 42) that is 3 against 8, so the cat moves to x 120, and
// at (115, 45) it is 5 against 5, where up wins.
TEST(CollisionSystem, PlatformsPushTheCatOutTheShorterWay) {
  struct Case {
    const char* what;
    Vec2 at;
    Vec2 expected;
    // Separate from the direction of the push: the corner case is moved sideways and still counts
    // as landed.
    bool landed;
  };
  const Case cases[] = {
      {"sinking in from above lands on the top", {0, 45}, {0, 50}, true},
      {"rising in from below stops under it", {0, -45}, {0, -50}, false},
      {"walking in from the left", {-115, 0}, {-120, 0}, false},
      {"walking in from the right", {115, 0}, {120, 0}, false},
      {"a corner, 3 across and 8 deep, goes sideways", {117, 42}, {120, 42}, true},
      {"equal pushes go up", {115, 45}, {115, 50}, true},
  };
  for (const Case& c : cases) {
    GameplayWorld world;
    GameObject& player = world.AddPlayer(c.at, CatHalf);
    auto* physics = player.GetComponentAs<Physics>();
    physics->Velocity = {5.0f, -30.0f};
    physics->Acceleration = {0.0f, -180.0f};
    GameObject& platform = world.AddBlock("Platform", new Platform(), {0.0f, 0.0f}, PlatformHalf);
    world.Touch(player, platform);
    EXPECT_EQ(GameplayWorld::At(player), c.expected) << c.what;
    EXPECT_EQ(GameplayWorld::Controller(player).OnPlatform, c.landed) << c.what;
    // Landing clears the vertical speed and the acceleration but keeps the horizontal speed, or
    // the cat would stop dead at the end of each jump.
    if (c.landed) {
      EXPECT_EQ(physics->Acceleration, Vec2(0.0f, 0.0f)) << c.what;
      EXPECT_EQ(physics->Velocity, Vec2(5.0f, 0.0f)) << c.what;
    }
  }
}

// Guards the seam between two platforms of equal height. The cat spans x 75 to 115, so it is 15
// into the second platform sideways but 0 deep from above, and an exact touch must not move it. At
// y 48.9 it is 1.1 deep against 15 across, so the shorter way is up; a push to the side would
// block the walk at each seam.
TEST(CollisionSystem, ACatRestingOnOnePlatformWalksOntoTheNextAtTheSameHeight) {
  GameplayWorld world;
  // Resting exactly on the first platform's top, already over the second one's edge.
  GameObject& player = world.AddPlayer({95.0f, 50.0f}, CatHalf);
  GameObject& first = world.AddBlock("Platform", new Platform(), {0.0f, 0.0f}, PlatformHalf);
  GameObject& second = world.AddBlock("Platform", new Platform(), {200.0f, 0.0f}, PlatformHalf);
  world.Touch(player, first);
  world.Touch(player, second);  // only touches it: nothing to push out of
  EXPECT_EQ(GameplayWorld::At(player), Vec2(95.0f, 50.0f));
  EXPECT_TRUE(GameplayWorld::Controller(player).OnPlatform);
  // Sunk in by a step of gravity, it is pushed up, not back.
  GameplayWorld::At(player).y = 48.9f;
  world.Touch(player, second);
  EXPECT_EQ(GameplayWorld::At(player), Vec2(95.0f, 50.0f));
}

// With the offset of -10 the box centre is at 45 and its bottom at 15, so the cat goes up by 5 to
// y 60. Placing it as if the box sat on its centre would give 50 and leave the box 10 inside the
// platform.
TEST(CollisionSystem, TheCatsBoxOffsetIsKeptWhenItIsPlaced) {
  GameplayWorld world;
  GameObject& player = world.AddPlayer({0.0f, 55.0f}, CatHalf);
  player.GetComponentAs<RectCollider>()->TranslationOffset = {0.0f, -10.0f};
  GameObject& platform = world.AddBlock("Platform", new Platform(), {0.0f, 0.0f}, PlatformHalf);
  world.Touch(player, platform);
  EXPECT_EQ(GameplayWorld::At(player), Vec2(0.0f, 60.0f));  // box bottom exactly on the top
}

// A sideways platform speed replaces the cat's own and is not added to it: 5 becomes 4 or -3. With
// no sideways speed the cat keeps its 5, so a platform that only goes up and down does not stop it
// from walking.
TEST(CollisionSystem, AMovingPlatformCarriesTheCatWhenItMovesSideways) {
  struct Case {
    Vec2 platformVelocity;
    float expectedVx;
    float expectedY;
  };
  const Case cases[] = {
      {{4.0f, -2.0f}, 4.0f, 50.0f},  // sinking: on the contact line all the same
      {{0.0f, 3.0f}, 5.0f, 50.0f},   // rising straight up: the cat keeps its own velocity
      {{-3.0f, 0.0f}, -3.0f, 50.0f},
  };
  for (const Case& c : cases) {
    GameplayWorld world;
    GameObject& player = world.AddPlayer({0.0f, 45.0f}, CatHalf);
    player.GetComponentAs<Physics>()->Velocity = {5.0f, -30.0f};
    GameObject& platform = world.AddBlock("MovingPlatform", new MovingPlatform(), {0.0f, 0.0f}, PlatformHalf);
    // The speed that carries the cat is read from the platform's own Physics, which AddBlock does
    // not supply.
    auto* ride = new Physics();
    ride->Velocity = c.platformVelocity;
    platform.AddComponent(ride);
    world.Touch(player, platform);
    // Landing stops the fall, so the carried vertical velocity is cleared.
    EXPECT_EQ(player.GetComponentAs<Physics>()->Velocity, Vec2(c.expectedVx, 0.0f));
    EXPECT_EQ(GameplayWorld::At(player).y, c.expectedY);
  }
}

// A sinking platform moves away from under its rider faster than the rider's gravity starts to
// pull: a standing cat a little above it is still riding and is put back on its top.
TEST(CollisionSystem, ACatStandingOnASinkingPlatformIsHeldOnItsTop) {
  struct Case {
    const char* what;
    float gap;  // the cat's box bottom above the platform's top
    bool standing;
    Vec2 platformVelocity;
    bool held;
  };
  const Case cases[] = {
      {"just above a sinking platform", 4.0f, true, {0.0f, -3.0f}, true},
      {"at the margin", 10.0f, true, {2.0f, -3.0f}, true},
      {"beyond the margin", 10.5f, true, {0.0f, -3.0f}, false},
      {"falling onto it, not yet standing", 4.0f, false, {0.0f, -3.0f}, false},
      {"above a rising platform", 4.0f, true, {0.0f, 3.0f}, false},
      {"above a platform moving sideways", 4.0f, true, {3.0f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    GameplayWorld world;
    // 20 + 30 + gap: a gap of 4 starts the cat at y 54, and being held brings it back to 50.
    const float startY = PlatformHalf.y + CatHalf.y + c.gap;
    GameObject& player = world.AddPlayer({30.0f, startY}, CatHalf);
    player.GetComponentAs<Physics>()->Velocity = {1.0f, -0.6f};
    GameplayWorld::Controller(player).OnPlatform = c.standing;
    GameObject& platform = world.AddBlock("MovingPlatform", new MovingPlatform(), {0.0f, 0.0f}, PlatformHalf);
    auto* ride = new Physics();
    ride->Velocity = c.platformVelocity;
    platform.AddComponent(ride);
    world.Touch(player, platform);
    EXPECT_EQ(GameplayWorld::At(player).y, c.held ? PlatformHalf.y + CatHalf.y : startY) << c.what;
    EXPECT_EQ(GameplayWorld::At(player).x, 30.0f) << c.what;
    // Being held leaves the standing flag as it was, unlike a landing, which sets it.
    EXPECT_EQ(GameplayWorld::Controller(player).OnPlatform, c.standing) << c.what;
    // A held cat takes on the platform's sideways speed when there is one, 2 in the margin case,
    // and otherwise keeps its own 1; its fall of -0.6 is cleared either way. A cat that is not
    // held keeps both numbers.
    const Vec2 carried = c.platformVelocity.x != 0.0f ? Vec2(c.platformVelocity.x, 0.0f) : Vec2(1.0f, 0.0f);
    EXPECT_EQ(player.GetComponentAs<Physics>()->Velocity, c.held ? carried : Vec2(1.0f, -0.6f)) << c.what;
  }
}

// PlatActive decides whether the platform is solid. When it is off, the contact neither moves the
// cat from y 45 nor starts the break, although the state is still Intact.
TEST(CollisionSystem, ABrokenPlatformIsPassedThroughAndAnIntactOneStartsToBreak) {
  for (const bool active : {true, false}) {
    GameplayWorld world;
    GameObject& player = world.AddPlayer({0.0f, 45.0f}, CatHalf);
    auto* breaking = new BreakPlatform();
    breaking->CurrState = breaking->NextState = BreakPlatform::Intact;
    breaking->PlatActive = active;
    GameObject& platform = world.AddBlock("BreakPlatform", breaking, {0.0f, 0.0f}, PlatformHalf);
    world.Touch(player, platform);
    EXPECT_EQ(GameplayWorld::At(player).y, active ? 50.0f : 45.0f);
    // The contact only asks for the change through NextState; CurrState is set by hand below
    // because no update runs here.
    EXPECT_EQ(breaking->NextState, active ? BreakPlatform::Breaking : BreakPlatform::Intact);
    // Landing again while it breaks does not start the countdown over.
    breaking->CurrState = BreakPlatform::Breaking;
    breaking->NextState = BreakPlatform::Breaking;
    breaking->BreakTimer = 2.0f;
    // Put back into the platform, since the first contact lifted the cat out of it and the second
    // has to be a real landing.
    GameplayWorld::At(player).y = 45.0f;
    world.Touch(player, platform);
    EXPECT_EQ(breaking->NextState, BreakPlatform::Breaking);
    EXPECT_EQ(breaking->BreakTimer, 2.0f);
  }
}

// The goal is touched on every step while the cat overlaps it, so a second contact must not add
// another timer or start the seven units over. The fireworks are an object already in the scene
// that is moved to 150 above the cat, 45 + 150 = 195. The cat is not removed: it turns transparent
// and loses its speed and jump force.
TEST(CollisionSystem, TheWinSequenceRunsOnceAndShowsFireworksAboveTheCat) {
  GameplayWorld world;
  GameObject& player = world.AddPlayer({0.0f, 45.0f}, CatHalf);
  // Parked far from the cat, so that its position at the end shows it was moved.
  GameObject& fireworks = world.AddObject("WinEffect", "WinEffect", {-5000.0f, 0.0f}, {0.0f, 0.0f});
  fireworks.AddComponent(new Anim());
  GameObject& goal = world.AddBlock("WinBlock", new WinBlock(), {0.0f, 0.0f}, PlatformHalf);
  world.Touch(player, goal);
  world.Touch(player, goal);
  int timers = 0;
  // Counted over all components, because a lookup by type hands back one timer and would not
  // reveal a second.
  for (IComponent* component : goal.Components) timers += component->GetType() == TimerKind;
  EXPECT_EQ(timers, 1);
  EXPECT_EQ(goal.GetComponentAs<Timer>()->Duration, 7.0f);
  EXPECT_EQ(GameplayWorld::At(fireworks), Vec2(0.0f, 195.0f));
  EXPECT_EQ(fireworks.GetComponentAs<Sprite>()->SpriteSource, "WinEffect");
  EXPECT_TRUE(fireworks.GetComponentAs<Anim>()->IsLooping);
  EXPECT_EQ(fireworks.GetComponentAs<Anim>()->FrameCount, 25);
  EXPECT_EQ(player.GetComponentAs<Sprite>()->Alpha, 0.0f);
  EXPECT_EQ(GameplayWorld::Controller(player).MoveSpeed, 0.0f);
  EXPECT_EQ(GameplayWorld::Controller(player).JumpForce, 0.0f);
}

// Two separate goals are touched, as a second contact with the first one would start nothing and
// so could not show whether the message repeats.
TEST(CollisionSystem, WithoutFireworksTheWinSequenceStillStartsAndSaysSoOnce) {
  GameplayWorld world;
  GameObject& player = world.AddPlayer({0.0f, 45.0f}, CatHalf);
  GameObject& goal = world.AddBlock("WinBlock", new WinBlock(), {0.0f, 0.0f}, PlatformHalf);
  GameObject& second = world.AddBlock("WinBlock", new WinBlock(), {0.0f, 0.0f}, PlatformHalf);
  testing::internal::CaptureStderr();
  world.Touch(player, goal);
  world.Touch(player, second);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(goal.GetComponentAs<Timer>(), nullptr);
  EXPECT_EQ(player.GetComponentAs<Sprite>()->Alpha, 0.0f);
  // Equal first and last positions mean at most one mention, but that also holds for none at all,
  // so the next check is needed as well.
  EXPECT_EQ(errors.find("WinEffect"), errors.rfind("WinEffect")) << errors;
  EXPECT_NE(errors.find("WinEffect"), std::string::npos) << errors;
}

// Both contacts of the corner overlap run in one Touch(). A hurt cat ignores the second one, which
// is why 3 health points end at 2, while a dying cat takes both and goes from 1 to -1.
// Invulnerability stops the loss and the sound, but the cat still enters Hurt and the splash still
// appears.
TEST(CollisionSystem, HazardsHurtOnceWhileHurtAndKillAtTheLastPoint) {
  struct Case {
    int health;
    bool invulnerable;
    int expectedHealth;
    std::int32_t expectedState;
    std::size_t effects;
  };
  const Case cases[] = {
      {3, false, 2, PlayerController::Hurt, 1},
      {3, true, 3, PlayerController::Hurt, 1},
      // The death branch does not mark the cat hurt, so a side-and-top contact hits twice.
      {1, false, -1, PlayerController::Dying, 0},
  };
  for (const Case& c : cases) {
    GameplayWorld world;
    world.RecordSounds();
    world.RecordEffects();
    // Overlapping the hazard's corner: a side contact and a top contact at once.
    GameObject& player = world.AddPlayer({115.0f, 45.0f}, CatHalf);
    auto* health = player.GetComponentAs<HealthComponent>();
    health->CurrentHealth = c.health;
    health->Invulnerable = c.invulnerable;
    auto* hazard = new LoseBlock();
    GameObject& block = world.AddBlock("LoseBlock", hazard, {0.0f, 0.0f}, PlatformHalf);
    // OnInit() acts on the current state, so the state has to be set before the call.
    hazard->CurrState = 0;
    hazard->OnInit();  // aims its splash
    world.Touch(player, block);
    if (c.expectedState == PlayerController::Hurt) world.Touch(player, block);  // still hurt: nothing more
    EXPECT_EQ(health->CurrentHealth, c.expectedHealth) << c.health;
    EXPECT_EQ(GameplayWorld::Controller(player).NextState, c.expectedState) << c.health;
    // Stops the test on a wrong count, as effects[0] is read next.
    ASSERT_EQ(world.effects.size(), c.effects) << c.health;
    if (c.effects) {
      EXPECT_EQ(world.effects[0].Archetype, "Poison_Splash");
      EXPECT_EQ(world.effects[0].Position, Vec2(0.0f, -150.0f));
    }
    // One sound for each point lost: 3 - 2 = 1 for the hurt cat, 1 - (-1) = 2 for the dying one,
    // none for the invulnerable one.
    const std::size_t hits = c.invulnerable ? 0 : static_cast<std::size_t>(c.health - c.expectedHealth);
    EXPECT_EQ(world.sounds.size(), hits) << c.health;
    if (c.expectedState == PlayerController::Dying) {
      // The HUD shows 0 although the health itself has gone down to -1.
      EXPECT_EQ(world.hud->ShownHealth, 0);
    }
  }
}

// The item stays in the scene after it is collected and its state returns to Waiting, the same
// state in which it could be collected before. The state alone therefore does not tell a fresh
// item from a used one, and the second contact guards against counting it twice.
TEST(CollisionSystem, ACollectibleIsCollectedOnceWithASparkleWhereItStood) {
  GameplayWorld world;
  world.RecordEffects();
  GameObject& player = world.AddPlayer({0.0f, 45.0f}, CatHalf);
  auto* item = new Collectible();
  GameObject& toy = world.AddBlock("Collectible", item, {30.0f, 0.0f}, PlatformHalf);
  item->CurrState = Collectible::Waiting;
  item->OnInit();
  world.Touch(player, toy);
  EXPECT_EQ(world.hud->CollectedCount, 1);
  EXPECT_EQ(toy.GetComponentAs<Sprite>()->Alpha, 0.0f);
  // The contact switches CurrState at once and does not wait for an update, unlike the breaking
  // platform.
  EXPECT_EQ(item->CurrState, Collectible::Collected);
  ASSERT_EQ(world.effects.size(), 1u);
  EXPECT_EQ(world.effects[0].Position, Vec2(30.0f, 0.0f));
  EXPECT_EQ(world.effects[0].Archetype, "Collectible_Sparkle");
  // Back in state 0 it stays hidden and cannot be collected again.
  item->Update(StepDt);
  EXPECT_EQ(item->CurrState, Collectible::Waiting);
  world.Touch(player, toy);
  EXPECT_EQ(world.hud->CollectedCount, 1);
  EXPECT_EQ(world.effects.size(), 1u);
}

// Uses the real search for pairs in place of Touch(). The first pass finds a platform that
// overlaps the cat but has no behaviour, and a second player in the same spot, and must leave the
// cat at y 45.
TEST(CollisionSystem, ThePassPairsThePlayerWithBehavioursThatHaveABoxOnly) {
  GameplayWorld world;
  GameObject& player = world.AddPlayer({0.0f, 45.0f}, CatHalf);
  world.AddPlayer({0.0f, 45.0f}, CatHalf);  // a second "Player" is never its partner
  GameObject& noBehaviour = world.AddObject("Scenery", "Platform", {0.0f, 0.0f}, PlatformHalf);
  const auto pass = [&] {
    world.collision->CheckPlayerCollisions(world.manager->Scenes[GameplayWorld::Scene]);
  };
  pass();
  EXPECT_EQ(GameplayWorld::At(player).y, 45.0f);
  // Added before the paused update, because from here on a pass would push the cat to 50; without
  // it the unchanged height would prove nothing about the pause.
  noBehaviour.AddComponent(new Platform());
  // While paused the flow runs no pass.
  world.flow->Paused = true;
  world.flow->UpdateObjects(StepDt);
  EXPECT_EQ(GameplayWorld::At(player).y, 45.0f);
  world.flow->Paused = false;
  pass();
  EXPECT_EQ(GameplayWorld::At(player).y, 50.0f);
}

}  // namespace
}  // namespace Nimb
