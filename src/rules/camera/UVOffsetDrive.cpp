/*
 * Advances the offset of a UVOffset on the same object by speed and frame time, and does nothing
 * while there is none.
 */
#include "rules/camera/UVOffsetDrive.h"

#include "engine/Time.h"
#include "engine/content/ComponentFields.h"
#include "engine/core/Math.h"
#include "engine/scene/SceneObject.h"
#include "rules/camera/UVOffset.h"

void UVOffsetDrive::Update() {
  UVOffset* target = Object().GetComponent<UVOffset>();
  if (target == nullptr) return;
  const float dt = engine::Time::Delta();
  // At offset 0.9, speed 0.5 and a 0.4 second frame, 1.1 wraps to 0.1.
  target->Offset = {engine::WrapUnit(target->Offset.x + speed.x * dt),
                    engine::WrapUnit(target->Offset.y + speed.y * dt)};
}

void UVOffsetDrive::DescribeFields(engine::ComponentFields<UVOffsetDrive>& fields) {
  fields.Field("speed", &UVOffsetDrive::speed);
}
