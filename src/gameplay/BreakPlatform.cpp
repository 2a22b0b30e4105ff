/*
 * Runs a platform through three states, intact, breaking and broken. OnInit does the entry work
 * for CurrState: it loads that state's countdown, sets whether the platform is solid and starts
 * its animation. OnUpdate counts down and, at zero, only asks for the following state through
 * NextState. The intact state has no countdown, so the landing that starts the break has to set
 * the state from outside.
 */
#include "gameplay/BreakPlatform.h"

#include "audio/SoundSystem.h"
#include "engine/Engine.h"
#include "objects/ComponentRegistry.h"
#include "objects/FieldTable.h"
#include "objects/GameNames.h"
#include "objects/GameObject.h"
#include "rendering/Anim.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(BreakPlatform, "BreakPlatform")

namespace {
constexpr float IntactFrameTime = 0.2f;
constexpr float BreakingFrameTime = 0.4f;
constexpr float TimeStep = 0.5f;  // editor step
}  // namespace

BreakPlatform::BreakPlatform() : Behavior("BreakPlatform"), Sound(Engine::Instance().Get<SoundSystem>()) {}

void BreakPlatform::OnInit() {
  switch (CurrState) {
    case Intact:
      PlatActive = true;
      // The frame ranges of the three states follow on from each other: 0 to 3 intact, 4 to 6
      // breaking, 7 alone for broken.
      if (Owner) StartAnimation(*Owner, 0, 4, true, IntactFrameTime);
      break;
    case Breaking:
      // Reloaded on each entry, so every break gets the full delay.
      BreakTimer = TimeBeforeBreak;
      if (Sound) Sound->PlayEvent(Names::BreakPlatformEvent);
      if (Owner) StartAnimation(*Owner, 4, 3, true, BreakingFrameTime);
      break;
    case Broken:
      // Cleared only here, so the platform still carries the cat during the whole breaking
      // countdown.
      PlatActive = false;
      RespawnTimer = TimeBeforeRespawn;
      if (Owner) StartAnimation(*Owner, 7, 1, true, BreakingFrameTime);
      break;
    default:
      break;
  }
}

void BreakPlatform::OnUpdate(float dt) {
  if (CurrState == Breaking) {
    BreakTimer -= dt;
    // With the default 5 seconds and a dt of 0.5, the tenth update brings the timer to 0 and asks
    // for the change.
    if (BreakTimer <= 0.0f) NextState = Broken;
  } else if (CurrState == Broken) {
    RespawnTimer -= dt;
    if (RespawnTimer <= 0.0f) NextState = Intact;
  }
}

const FieldTable* BreakPlatform::Fields() {
  static const FieldTable table =
      FieldsOf<BreakPlatform>("BreakPlatform")
          .Add("TimeBeforeBreak", &BreakPlatform::TimeBeforeBreak)
          .Panel("TimeBeforeBreak")
          .Steps(TimeStep, "+TimeBeforeBreak", "-TimeBeforeBreak")
          .Add("TimeBeforeRespawn", &BreakPlatform::TimeBeforeRespawn)
          .Panel("TimeBeforeRespawn")
          .Steps(TimeStep, "+TimeBeforeRespawn", "-TimeBeforeRespawn")
          .Add("BreakTimer", &BreakPlatform::BreakTimer)
          .NotInFiles()
          .NotCloned()
          .Text("Time till platform breaks: %f")
          .Add("RespawnTimer", &BreakPlatform::RespawnTimer)
          .NotInFiles()
          .NotCloned()
          .Text("Time till platform respawns: %f")
          .Add("PlatActive", &BreakPlatform::PlatActive)
          .NotInFiles()
          .Panel("PlatActive")
          .PanelOrder({"TimeBeforeBreak", "BreakTimer", "TimeBeforeRespawn", "RespawnTimer", "PlatActive"});
  return &table;
}

IComponent* BreakPlatform::Clone() {
  auto* copy = new BreakPlatform();
  // The two countdowns are marked NotCloned and start at 0 in the copy; OnInit loads them when
  // their state is entered. Sound comes from the constructor.
  Fields()->Copy(*this, *copy);
  return copy;
}

}  // namespace Nimb
