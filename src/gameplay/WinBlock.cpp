/*
 * Watches the owner's Timer and asks for the next scene once it has finished. OnUpdate only
 * requests the Leaving state; Behavior::Update makes the switch at the start of the following
 * step, and the scene change is requested in that step.
 */
#include "gameplay/WinBlock.h"

#include "engine/DataReport.h"
#include "engine/Engine.h"
#include "objects/GameNames.h"
#include "objects/Timer.h"
#include "objects/ComponentRegistry.h"
#include "objects/FieldTable.h"
#include "objects/GameObject.h"
#include "scenes/SceneRequests.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(WinBlock, "WinBlock")

WinBlock::WinBlock() : Behavior("Win Block"), Scenes(Engine::Instance().Get<SceneRequests>()) {}

void WinBlock::OnUpdate(float) {
  if (CurrState == Leaving && Scenes) {
    if (!NextScene.empty()) {
      Scenes->ChangeScene(NextScene);
    } else {
      // This branch runs at every update spent in Leaving, so the flag keeps the report to one per
      // block.
      if (!reportedEmpty)
        DataError("object '" + (Owner ? Owner->Name : std::string()) +
                  "': the win block's \"NextScene\" is empty; going to \"MainMenu\"");
      reportedEmpty = true;
      Scenes->ChangeScene(Names::MainMenu);
    }
  }
  const auto* timer = Owner ? Owner->GetComponentAs<Timer>() : nullptr;
  if (timer && timer->IsFinished) NextState = Leaving;
}

const FieldTable* WinBlock::Fields() {
  // Both states are saved but not cloned: a clone of a block that is already leaving starts again
  // from CurrState -1 and NextState 0.
  static const FieldTable table = FieldsOf<WinBlock>("WinBlock")
                                      .Add("CurrState", &WinBlock::CurrState)
                                      .NotCloned()
                                      .Add("NextState", &WinBlock::NextState)
                                      .NotCloned()
                                      .Add("NextScene", &WinBlock::NextScene)
                                      .Panel("NextScene");
  return &table;
}

IComponent* WinBlock::Clone() {
  auto* copy = new WinBlock();
  Fields()->Copy(*this, *copy);
  return copy;
}

}  // namespace Nimb
