/*
 * Runs one sign from Awake to its own destruction. Awake keeps the authored scale and shrinks the
 * object; each Update moves _t on by its share of _seconds, then derives height, scale and text
 * alpha from it.
 */
#include "rules/camera/PopUp.h"

#include <algorithm>
#include <vector>

#include "engine/Time.h"
#include "engine/content/ComponentFields.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

void PopUp::Awake() {
  _t = 0.0f;
  // Kept before shrinking, because Update multiplies this scale afresh each frame.
  _scale = GetTransform().LocalScale();
  GetTransform().SetLocalScale(_scale * 0.2f);
}

void PopUp::Update() {
  const float dt = engine::Time::Delta();
  // A lifetime of zero or less ends at the first Update instead of dividing by it.
  _t += _seconds > 0.0f ? dt / _seconds : 1.0f;
  if (_t >= 1.0f) {
    Object().GetScene().Destroy(Object());
    return;
  }
  GetTransform().SetPosition(GetTransform().Position() + engine::Vec3(0, _rise * dt, 0));
  // In a fifth of its life it swells a little past its size and settles; it fades
  // over the last half.
  const float in = std::min(_t / 0.2f, 1.0f);
  const float settle = std::clamp((_t - 0.2f) / 0.2f, 0.0f, 1.0f);
  // At _t 0.1 this gives 0.95, at 0.2 the peak of 1.2, and from 0.4 on 1.
  const float swell = 0.2f + in * (2.0f - in) - 0.2f * settle;
  GetTransform().SetLocalScale(_scale * swell);
  const float alpha = std::clamp(2.0f * (1.0f - _t), 0.0f, 1.0f);
  std::vector<engine::TextMesh*> texts;
  Object().GetComponentsInChildren(texts);
  for (engine::TextMesh* text : texts) {
    engine::Color c = text->GetColor();
    c.a = alpha;
    text->SetColor(c);
  }
}

void PopUp::DescribeFields(engine::ComponentFields<PopUp>& fields) {
  fields.Field("_seconds", &PopUp::_seconds);
  fields.Field("_rise", &PopUp::_rise);
}
