#pragma once

#include <string>

#include "engine/ISystem.h"

namespace Nimb {

// What a button can run: an action of the menu action table, by name. The table acts on the game
// flow, which stands above this layer (flow/MenuActions.h implements it); a button reaches it as
// Engine::Get<ButtonActions>().
class ButtonActions : public ISystem {
 public:
  static constexpr SystemType Type = MenuActionsType;

  // Runs the action named exactly `name`; false (doing nothing) for a name the table lacks.
  virtual bool CallAction(const std::string& name) = 0;
};

}  // namespace Nimb
