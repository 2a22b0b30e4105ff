#pragma once

#include <string>

#include "objects/Behavior.h"

namespace Nimb {

class HudState;

// A line of text about the toys the player has found in this run of levels, written as its
// object's sprite text at every update. Shows says which:
//   "Basket": the toys of the whole run so far, the current level's included ("12");
//   "Level":  the Entry-th level left in this run, counted from 0 ("Level 1: 6 of 8"), or
//             nothing when fewer levels were left;
//   "Total":  the levels left together ("Total: 14 of 16"), or nothing before any was left.
// While every toy it counts has been found, the sprite shows CompleteSprite (when set) instead of
// the source it was read with. A Centred line of any length keeps its middle at the UI offset x
// Middle: the object is moved along x (its UI offset and translation together), so that a scene
// saved with a line of another length reads back the same.
class ToyTally : public Behavior {
 public:
  static constexpr BehaviorType BehaviorId = ToyTallyBehavior;

  ToyTally();

  std::int32_t GetBehaviorType() override { return BehaviorId; }
  IComponent* Clone() override;
  // "Shows", "Entry", "CompleteSprite", "Centred", "Middle".
  const FieldTable* Fields() override;
  bool CanAttach(GameObject&) override { return false; }

  void OnUpdate(float dt) override;
  // Writes the line into the sprite now (what every update does).
  void Show();

  // The text and whether what it counts is complete, for the HUD state as it is now.
  struct Line {
    std::string Text;
    bool Complete = false;
  };
  Line Compose() const;

  std::string Shows = "Basket";
  std::int32_t Entry = 0;      // the level's place in the run, for "Level"
  std::string CompleteSprite;  // sprite source while complete; empty: the sprite keeps its own
  bool Centred = false;        // the line is laid out about Middle, not from its UI offset
  float Middle = 0.0f;         // UI offset x of a Centred line's middle, world units
  HudState* Hud = nullptr;     // non-owning; resolved at construction

 private:
  // Moves the object so that `text` is centred on Middle: a text line advances half the x scale
  // per character.
  void Centre(const std::string& text);

  std::string plainSprite;  // the sprite's own source, taken at the first update
  bool plainTaken = false;
};

}  // namespace Nimb
