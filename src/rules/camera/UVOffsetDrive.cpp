#include "rules/camera/UVOffsetDrive.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/content/ComponentFields.h"
#include "engine/scene/SceneObject.h"
#include "rules/camera/UVOffset.h"

namespace {
// The part of v in [0, 1); a value that is not finite starts over at 0.
float Wrap(float v) {
  if (!std::isfinite(v)) return 0.0f;
  const float wrapped = v - std::floor(v);
  return wrapped < 1.0f ? wrapped : 0.0f;
}
}  // namespace

void UVOffsetDrive::Update() {
  UVOffset* target = Object().GetComponent<UVOffset>();
  if (target == nullptr) return;
  const float dt = engine::Time::Delta();
  target->Offset = {Wrap(target->Offset.x + speed.x * dt), Wrap(target->Offset.y + speed.y * dt)};
}

void UVOffsetDrive::DescribeFields(engine::ComponentFields<UVOffsetDrive>& fields) {
  fields.Field("speed", &UVOffsetDrive::speed);
}
