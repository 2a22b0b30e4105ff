#pragma once

namespace Nimb {

class IComponent;

// The editor panel of a SoundEffectRegistry: a combo " " over the eight list names; for a
// non-empty working copy, under the ID scope "Effect", a combo " " over its paths, the button
// "Delete Selected Sound", the text input "Sound" and the button "Add Sound". It changes only
// the working copy.
class SoundEffectRegistryPanel {
 public:
  static void Draw(IComponent& component);
};

}  // namespace Nimb
