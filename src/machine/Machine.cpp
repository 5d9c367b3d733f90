/*
 * Puts the machine back at distance zero, shifted by its offset.
 */
#include "machine/Machine.h"

#include "engine/scene/Transform.h"

void Machine::Init() {
  _distance = engine::Vec3(0.0f);
  GetTransform().SetPosition(_distance + _machineDelta);
}
