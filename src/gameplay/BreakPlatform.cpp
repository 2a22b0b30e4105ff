#include "gameplay/BreakPlatform.h"

#include <imgui.h>

#include "audio/SoundSystem.h"
#include "engine/Engine.h"
#include "engine/JsonRead.h"
#include "objects/ComponentRegistry.h"
#include "objects/GameObject.h"
#include "rendering/Anim.h"
#include "engine/JsonWriter.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(BreakPlatform, "BreakPlatform")

namespace {
constexpr float IntactFrameTime = 0.2f;
constexpr float BreakingFrameTime = 0.4f;
constexpr float TimeStep = 0.5f;
constexpr float InspectorItemWidth = 300.0f;
constexpr const char* BreakSound = "event:/LaserPlatform";
}  // namespace

BreakPlatform::BreakPlatform() : Behavior("BreakPlatform"), Sound(Engine::Instance().Get<SoundSystem>()) {}

void BreakPlatform::OnInit() {
  switch (CurrState) {
    case Intact:
      PlatActive = true;
      if (Owner) StartAnimation(*Owner, 0, 4, true, IntactFrameTime);
      break;
    case Breaking:
      BreakTimer = TimeBeforeBreak;
      if (Sound) Sound->PlayEvent(BreakSound);
      if (Owner) StartAnimation(*Owner, 4, 3, true, BreakingFrameTime);
      break;
    case Broken:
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
    if (BreakTimer <= 0.0f) NextState = Broken;
  } else if (CurrState == Broken) {
    RespawnTimer -= dt;
    if (RespawnTimer <= 0.0f) NextState = Intact;
  }
}

void BreakPlatform::Read(const rapidjson::Value& value) {
  ReadFloatMember(value, "TimeBeforeBreak", TimeBeforeBreak);
  ReadFloatMember(value, "TimeBeforeRespawn", TimeBeforeRespawn);
}

IComponent* BreakPlatform::Clone() {
  auto* copy = new BreakPlatform();
  copy->TimeBeforeBreak = TimeBeforeBreak;
  copy->TimeBeforeRespawn = TimeBeforeRespawn;
  copy->PlatActive = PlatActive;
  return copy;
}

void BreakPlatform::Write(JsonWriter& writer) {
  writer.WriteKey("BreakPlatform");
  writer.StartObject();
  writer.WriteFloat("TimeBeforeBreak", TimeBeforeBreak);
  writer.WriteFloat("TimeBeforeRespawn", TimeBeforeRespawn);
  writer.EndObject();
}

void BreakPlatform::Inspect() {
  ImGui::SetNextItemWidth(InspectorItemWidth);
  ImGui::InputFloat("TimeBeforeBreak", &TimeBeforeBreak, 0.0f, 0.0f, "%.3f");
  if (ImGui::Button("+TimeBeforeBreak")) TimeBeforeBreak += TimeStep;
  if (ImGui::Button("-TimeBeforeBreak")) TimeBeforeBreak -= TimeStep;
  ImGui::Text("Time till platform breaks: %f", BreakTimer);
  ImGui::SetNextItemWidth(InspectorItemWidth);
  ImGui::InputFloat("TimeBeforeRespawn", &TimeBeforeRespawn, 0.0f, 0.0f, "%.3f");
  if (ImGui::Button("+TimeBeforeRespawn")) TimeBeforeRespawn += TimeStep;
  if (ImGui::Button("-TimeBeforeRespawn")) TimeBeforeRespawn -= TimeStep;
  ImGui::Text("Time till platform respawns: %f", RespawnTimer);
  ImGui::Checkbox("PlatActive", &PlatActive);
}

}  // namespace Nimb
