#include "engine/render/TextureScroll.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/content/ComponentFields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/FrameClock.h"

namespace engine {

namespace {
// The part of v in [0, 1); a value that is not finite starts over at 0.
float Wrap(float v) {
  if (!std::isfinite(v)) return 0.0f;
  const float wrapped = v - std::floor(v);
  return wrapped < 1.0f ? wrapped : 0.0f;
}
}  // namespace

void TextureScroll::Update() {
  const float dt = Time::Delta();
  offset_ = {Wrap(offset_.x + speed.x * dt), Wrap(offset_.y + speed.y * dt)};
  if (!block_) block_.emplace();
  block_->SetVector("UVOffset", {offset_.x, offset_.y, 0.0f, 0.0f});
  if (MeshRenderer* renderer = _renderer.Get()) renderer->SetPropertyBlock(*block_);
}

void TextureScroll::DescribeFields(ComponentFields<TextureScroll>& fields) {
  fields.Field("_renderer", &TextureScroll::_renderer).Required();
  fields.Field("speed", &TextureScroll::speed);
}

}  // namespace engine
