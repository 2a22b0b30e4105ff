#pragma once
// Stand-in until the game flow's scene change lands: the same name and steps.

#include <string>

namespace Nimb {

// Requests a faded change to the scene `name`.
void ChangeScene(const std::string& name);

}  // namespace Nimb
