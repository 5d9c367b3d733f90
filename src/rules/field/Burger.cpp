/*
 * Flies and spins one piece of food and passes its collisions to the worksite. The spawner calls
 * SetWorksite and Init; until Init the burger neither moves nor turns. Awake and OnDestroy keep it
 * listed for All() exactly as long as it lives.
 */
#include "rules/field/Burger.h"

#include "engine/Time.h"
#include "engine/content/ComponentFields.h"
#include "engine/physics/Collision.h"
#include "engine/scene/LiveSet.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/FrameClock.h"
#include "rules/field/Worksite.h"

const std::vector<Burger*>& Burger::All() { return engine::LiveSet<Burger>::All(); }

void Burger::Awake() { engine::LiveSet<Burger>::Join(this); }

// Pairs with Join in Awake, so that All() keeps no pointer to a destroyed burger.
void Burger::OnDestroy() { engine::LiveSet<Burger>::Leave(this); }

void Burger::SetWorksite(Worksite& worksite) { _worksite = &worksite; }

void Burger::Init(engine::Vec3 position) {
  GetTransform().SetPosition(position);
  _active = true;
}

void Burger::Update() {
  if (!_active) return;
  GetTransform().SetPosition(GetTransform().Position() + engine::Vec3(0, 0, -1) * engine::Time::Delta() * _speed);
  // From the clock, not summed: every burger spins in phase.
  const auto angle = static_cast<float>(engine::Time::Now() * _rspeed);
  GetTransform().SetLocalRotation(engine::AngleAxis(angle, {0, 1, 0}));
}

void Burger::OnCollisionEnter(const engine::Collision&) {
  // Without a worksite the touch is ignored.
  if (Worksite* field = _worksite.Get()) field->FoodCollision(Object());
}

void Burger::DescribeFields(engine::ComponentFields<Burger>& fields) {
  fields.Field("_speed", &Burger::_speed);
  fields.Field("_rspeed", &Burger::_rspeed);
}
