/*
 * Registers a behaviour without any logic and lists its two state fields, so that they can be read
 * and written with the object.
 */
#include "gameplay/Platform.h"

#include "objects/ComponentRegistry.h"
#include "objects/FieldTable.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(Platform, "Platform")

const FieldTable* Platform::Fields() {
  static const FieldTable table = FieldsOf<Platform>("Platform")
                                      .Add("CurrState", &Platform::CurrState)
                                      .Add("NextState", &Platform::NextState);
  return &table;
}

}  // namespace Nimb
