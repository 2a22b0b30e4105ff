#pragma once
// Where the editor's windows put their widgets when they first open, for the test that works the
// built game with xdotool (and cannot ask ImGui): checked against ImGui by the window tests.

#include "engine/Math.h"

namespace Nimb::Testing {

// The "Save" button of the "GameObject List" while its scene lists three objects, marked as
// changed or not (the mark does not move the controls), under the filter box, in picture pixels.
inline constexpr Vec2 SaveButtonAt{36.0f, 266.5f};

}  // namespace Nimb::Testing
