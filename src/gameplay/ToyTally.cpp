/*
 * Turns the HUD state's toy counts into a line of text and writes it into the owner's sprite. Each
 * update runs Show, which takes the text and its completeness from Compose, chooses the sprite
 * source and, for a Centred line, lets Centre move the object. Nothing is kept from one line to
 * the next except the sprite's plain source, which comes back whenever the count is not complete.
 */
#include "gameplay/ToyTally.h"

#include "engine/Engine.h"
#include "objects/ComponentRegistry.h"
#include "objects/FieldTable.h"
#include "objects/GameNames.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Sprite.h"
#include "scenes/HudState.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(ToyTally, "ToyTally")

ToyTally::ToyTally() : Behavior("Toy Tally"), Hud(Engine::Instance().Get<HudState>()) { CurrState = 0; }

IComponent* ToyTally::Clone() {
  auto* copy = new ToyTally();
  Fields()->Copy(*this, *copy);
  // Hud has no entry in the field table, so Copy leaves it out and it is handed over here.
  copy->Hud = Hud;
  return copy;
}

const FieldTable* ToyTally::Fields() {
  static const FieldTable table = FieldsOf<ToyTally>("ToyTally")
                                      .Add("Shows", &ToyTally::Shows)
                                      .Panel("Shows (Basket, Level, Total)")
                                      .Add("Entry", &ToyTally::Entry)
                                      .Panel("Entry")
                                      .Add("CompleteSprite", &ToyTally::CompleteSprite)
                                      .Panel("Complete Sprite")
                                      .Add("Centred", &ToyTally::Centred)
                                      .Panel("Centred")
                                      .Add("Middle", &ToyTally::Middle)
                                      .Panel("Middle");
  return &table;
}

ToyTally::Line ToyTally::Compose() const {
  if (!Hud) return {};
  const ToyRecord& toys = Hud->Toys;
  // toys.Total() covers the levels already left, so the current level's MaxCollectibles is added:
  // with 16 left behind and 8 here, the run is measured against 24.
  if (Shows == Names::ToyTallyBasket)
    return {std::to_string(Hud->RunFound()),
            ToyRecord::Complete(Hud->RunFound(), toys.Total() + Hud->MaxCollectibles)};
  if (Shows == Names::ToyTallyLevel) {
    // With two levels left, Entry 0 and 1 give a line; -1 and 2 give an empty one that counts as
    // not complete.
    if (Entry < 0 || static_cast<std::size_t>(Entry) >= toys.Levels().size()) return {};
    const ToyRecord::Level& level = toys.Levels()[static_cast<std::size_t>(Entry)];
    return {ToyRecord::LevelLine(level), ToyRecord::Complete(level.Found, level.Total)};
  }
  if (Shows == Names::ToyTallyTotal && !toys.Levels().empty())
    return {toys.TotalLine(), ToyRecord::Complete(toys.Found(), toys.Total())};
  return {};
}

void ToyTally::OnUpdate(float) { Show(); }

void ToyTally::Show() {
  auto* sprite = Owner ? Owner->GetComponentAs<Sprite>() : nullptr;
  if (!sprite) return;
  // Has to come before the first SetSpriteSource below: after that the sprite may hold
  // CompleteSprite, and its own source could no longer be read from it.
  if (!plainTaken) {
    plainSprite = sprite->SpriteSource;
    plainTaken = true;
  }
  const Line line = Compose();
  sprite->SetText(line.Text);
  sprite->SetSpriteSource(line.Complete && !CompleteSprite.empty() ? CompleteSprite : plainSprite);
  if (Centred) Centre(line.Text);
}

void ToyTally::Centre(const std::string& text) {
  auto* transform = Owner->GetComponentAs<Transform>();
  if (!transform) return;
  const float advance = transform->Scale.x / 2.0f;
  // n characters have n - 1 advances between the first and the last. At x scale 40 an advance is
  // 20, so five characters about Middle 100 start at 100 - 4 * 20 / 2 = 60. Empty text is handled
  // apart because size() - 1 would wrap around.
  const float first = Middle - static_cast<float>(text.empty() ? 0 : text.size() - 1) * advance / 2.0f;
  // The same text, scale and Middle give the same float again, so an unchanged line stops here and
  // does not mark the transform dirty at every update.
  if (first == transform->UI_Offsets.x) return;
  // The object hangs on the camera by its UI offset; its translation moves along with it.
  transform->Translation.x += first - transform->UI_Offsets.x;
  transform->UI_Offsets.x = first;
  transform->IsDirty = true;
}

}  // namespace Nimb
