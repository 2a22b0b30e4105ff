/*
 * Checks how the one shared EventManager routes events to handlers by their type number. Subscribe
 * stores one handler per type, Dispatch calls it at once with the event, and Post does so for
 * collisions alone. createEventCallback wraps a receiver and its method, casting the general event
 * to the class the method takes.
 */
#include "objects/EventManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nimb {
namespace {

class TestEvent : public IEvent {
 public:
  explicit TestEvent(EventType type) : type(type) {}
  EventType GetType() const override { return type; }
  void SetLabel(const std::string& text) override { label = text; }
  std::string GetLabel() const override { return label; }
  EventType type;
  std::string label;
};

// A system-like receiver whose handler changes the event it is given.
struct Receiver {
  std::vector<std::string> seen;
  // Takes the event by value, so the label change below lands on a copy;
  // TheHandlerWorksOnItsOwnCopy relies on this.
  void OnEvent(TestEvent event) {
    seen.push_back(event.label);
    event.label = "changed by the receiver";
  }
};

class EventManagerTest : public testing::Test {
 protected:
  // The manager outlives each test while the receivers are locals of the test bodies, subscribed
  // by address. Clearing before and after keeps a handler from being called on a receiver that is
  // gone.
  void SetUp() override { EventManager::Instance().Clear(); }
  void TearDown() override { EventManager::Instance().Clear(); }
  EventManager& events = EventManager::Instance();
};

TEST_F(EventManagerTest, DispatchReachesOnlyTheLatestHandlerOfTheType) {
  Receiver first, second;
  events.Subscribe(VfxEventType, EventManager::createEventCallback(&first, &Receiver::OnEvent));
  // Replaces the handler of the line above instead of joining it, so the first receiver sees
  // nothing.
  events.Subscribe(VfxEventType, EventManager::createEventCallback(&second, &Receiver::OnEvent));
  TestEvent event(VfxEventType);
  event.label = "sparkle";
  events.Dispatch(event);
  EXPECT_TRUE(first.seen.empty());
  EXPECT_EQ(second.seen, (std::vector<std::string>{"sparkle"}));
}

TEST_F(EventManagerTest, PostDeliversCollisionsOnly) {
  Receiver collisions, sounds;
  events.Subscribe(CollisionEventType, EventManager::createEventCallback(&collisions, &Receiver::OnEvent));
  events.Subscribe(SoundEventType, EventManager::createEventCallback(&sounds, &Receiver::OnEvent));
  TestEvent collision(CollisionEventType);
  events.Post(collision);
  // No Dispatch was made: Post itself delivered the collision before returning.
  EXPECT_EQ(collisions.seen.size(), 1u);

  TestEvent sound(SoundEventType);
  events.Post(sound);
  EXPECT_TRUE(sounds.seen.empty());
  // A second Post that must go unheard. If Post delivered or queued sounds, the final count would
  // be 3 rather than 1.
  events.Post(sound);
  events.Dispatch(sound);  // Post then Dispatch plays it exactly once
  EXPECT_EQ(sounds.seen.size(), 1u);
}

TEST_F(EventManagerTest, TheHandlerWorksOnItsOwnCopy) {
  Receiver receiver;
  events.Subscribe(SoundEventType, EventManager::createEventCallback(&receiver, &Receiver::OnEvent));
  TestEvent event(SoundEventType);
  event.label = "Cat_jump";
  events.Dispatch(event);
  EXPECT_EQ(event.label, "Cat_jump");
}

TEST_F(EventManagerTest, ATypeWithoutHandlerIsDroppedQuietly) {
  Receiver collisions;
  events.Subscribe(CollisionEventType, EventManager::createEventCallback(&collisions, &Receiver::OnEvent));
  TestEvent unhandled(42);
  TestEvent unsubscribed(VfxEventType);
  // Both streams are captured, since a dropped event must not print even a warning.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  for (TestEvent* event : {&unhandled, &unsubscribed}) {
    events.Dispatch(*event);
    events.Post(*event);
  }
  const std::string printed = testing::internal::GetCapturedStdout();
  const std::string reported = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(collisions.seen.empty());  // no fallback to another type's handler
  EXPECT_EQ(printed, "");
  EXPECT_EQ(reported, "");
}

class OtherEvent : public TestEvent {
 public:
  // Carries the same type number as a plain TestEvent sound, so only the C++ class tells the two
  // apart.
  OtherEvent() : TestEvent(SoundEventType) {}
};
struct OtherReceiver {
  void OnEvent(OtherEvent) {}
};

TEST_F(EventManagerTest, AMismatchedDownCastFailsLoudly) {
  OtherReceiver receiver;
  events.Subscribe(SoundEventType, EventManager::createEventCallback(&receiver, &OtherReceiver::OnEvent));
  TestEvent plain(SoundEventType);
  // The type number matches and the handler is found, but the event is no OtherEvent, so the cast
  // in the callback ends the process. EXPECT_DEATH runs the statement in a child process and looks
  // for the text in its error output.
  EXPECT_DEATH(events.Dispatch(plain), "is not a");
}

}  // namespace
}  // namespace Nimb
