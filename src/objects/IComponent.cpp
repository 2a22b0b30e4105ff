/*
 * Supplies the default behaviour of components: reading and writing go through the table that
 * Fields returns, and a component without one reads and writes nothing.
 */
#include "objects/IComponent.h"

#include "objects/ComponentPanels.h"
#include "objects/FieldTable.h"
#include "objects/GameObject.h"

namespace Nimb {

void IComponent::Read(const rapidjson::Value& value) {
  if (const FieldTable* table = Fields()) table->Read(*this, value);
}

void IComponent::Write(JsonWriter& writer) {
  if (const FieldTable* table = Fields()) table->Write(*this, writer);
}

void IComponent::Inspect() { ComponentPanels::Draw(*this); }

bool IComponent::CanAttach(GameObject& archetype) { return archetype.GetComponent(GetType()) == this; }

// Write is virtual, so a class that overrides only Write gets its own form here too.
void IComponent::WriteOverArchetype(JsonWriter& writer, GameObject&) { Write(writer); }

}  // namespace Nimb
