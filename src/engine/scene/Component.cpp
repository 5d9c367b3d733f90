/*
 * Answers for a component by asking the object it is attached to.
 */
#include "engine/scene/Component.h"

#include "engine/scene/SceneObject.h"

namespace engine {

Transform& Component::GetTransform() const { return object_->GetTransform(); }

// A component without an object counts as dying.
bool Component::IsDying() const { return object_ == nullptr || object_->IsBeingDestroyed(); }

}  // namespace engine
