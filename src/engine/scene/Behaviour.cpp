/*
 * Connects a behaviour to its scene, passing sleep, wake and routine requests on to the scene that
 * holds its object.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

bool Behaviour::IsActiveAndEnabled() const {
  const SceneObject& o = Object();
  return enabled_ && o.ActiveInHierarchy() && !o.IsBeingDestroyed();
}

// Only a listed slot can fall asleep, so calling this again while asleep changes nothing.
void Behaviour::SleepUntilWoken() {
  if (updateSlot_.state == SleepSlot::State::listed) Object().GetScene().updaters_.Sleep(*this, updateSlot_);
}

void Behaviour::WakeUp() {
  if (updateSlot_.state == SleepSlot::State::sleeping) Object().GetScene().updaters_.Wake(*this, updateSlot_);
}

void Behaviour::StartRoutine(FrameRoutine routine) { Object().GetScene().StartRoutine(*this, std::move(routine)); }

}  // namespace engine
