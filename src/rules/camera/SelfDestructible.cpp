/*
 * Awake starts a routine that waits, then destroys the object; Seconds is read as the wait begins,
 * so later changes have no effect.
 */
#include "rules/camera/SelfDestructible.h"

#include "engine/content/ComponentFields.h"
#include "engine/scene/Scene.h"

void SelfDestructible::Awake() { StartRoutine(DestroyLater()); }

engine::FrameRoutine SelfDestructible::DestroyLater() {
  co_await engine::WaitSeconds{Seconds};
  Object().GetScene().Destroy(Object());
}

void SelfDestructible::DescribeFields(engine::ComponentFields<SelfDestructible>& fields) {
  fields.Field("Seconds", &SelfDestructible::Seconds);
}
