#include "objects/IComponent.h"

#include "objects/GameObject.h"

namespace Nimb {

bool IComponent::CanAttach(GameObject& archetype) { return archetype.GetComponent(GetType()) == this; }

}  // namespace Nimb
