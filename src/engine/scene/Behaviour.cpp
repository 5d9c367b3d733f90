#include "engine/scene/Behaviour.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

bool Behaviour::IsActiveAndEnabled() const {
  const SceneObject& o = Object();
  return enabled_ && o.ActiveInHierarchy() && !o.IsBeingDestroyed();
}

void Behaviour::SleepUntilWoken() {
  if (updateState_ == UpdateState::listed) Object().GetScene().updaters_.Sleep(*this);
}

void Behaviour::WakeUp() {
  if (updateState_ == UpdateState::sleeping) Object().GetScene().updaters_.Wake(*this);
}

void Behaviour::StartRoutine(FrameRoutine routine) { Object().GetScene().StartRoutine(*this, std::move(routine)); }

}  // namespace engine
