#include "gameplay/WinBlock.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/DataReport.h"
#include "engine/JsonRead.h"
#include "objects/Timer.h"
#include "objects/ComponentRegistry.h"
#include "objects/GameObject.h"
#include "engine/JsonWriter.h"
#include "scenes/ChangeScene.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(WinBlock, "WinBlock")

namespace {
constexpr const char* FallbackScene = "MainMenu";
}  // namespace

void WinBlock::OnUpdate(float) {
  if (CurrState == Leaving) {
    if (!NextScene.empty()) {
      ChangeScene(NextScene);
    } else {
      if (!reportedEmpty)
        DataError("object '" + (Owner ? Owner->Name : std::string()) +
                  "': the win block's \"NextScene\" is empty; going to \"MainMenu\"");
      reportedEmpty = true;
      ChangeScene(FallbackScene);
    }
  }
  const auto* timer = Owner ? Owner->GetComponentAs<Timer>() : nullptr;
  if (timer && timer->IsFinished) NextState = Leaving;
}

void WinBlock::Read(const rapidjson::Value& value) {
  ReadIntMember(value, "CurrState", CurrState);
  ReadIntMember(value, "NextState", NextState);
  ReadStringMember(value, "NextScene", NextScene);
}

IComponent* WinBlock::Clone() {
  auto* copy = new WinBlock();
  copy->NextScene = NextScene;
  return copy;
}

void WinBlock::Write(JsonWriter& writer) {
  writer.WriteKey("WinBlock");
  writer.StartObject();
  writer.WriteInt("CurrState", CurrState);
  writer.WriteInt("NextState", NextState);
  writer.WriteString("NextScene", NextScene);
  writer.EndObject();
}

void WinBlock::Inspect() { ImGui::InputText("NextScene", &NextScene); }

}  // namespace Nimb
