/*
 * Binds each spawn template to its content name and supplies one shared empty set for fields that
 * were given none.
 */
#include "rules/field/SpawnTemplates.h"

#include "engine/content/ComponentFields.h"
#include "rules/field/Burger.h"
#include "rules/field/Car.h"

void SpawnTemplates::DescribeFields(engine::ComponentFields<SpawnTemplates>& fields) {
  fields.Field("shortDustFx", &SpawnTemplates::shortDustFx);
  fields.Field("dropEffect", &SpawnTemplates::dropEffect);
  fields.Field("saluteLow", &SpawnTemplates::saluteLow);
  fields.Field("cars", &SpawnTemplates::cars);
  fields.Field("Burger", &SpawnTemplates::Burger);
  fields.Field("eatenEffect", &SpawnTemplates::eatenEffect);
}

// Built on first call and kept until the program ends, so returned references stay valid.
const SpawnTemplates& SpawnTemplates::None() {
  static const SpawnTemplates none;
  return none;
}
