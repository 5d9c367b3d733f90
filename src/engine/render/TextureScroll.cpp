/*
 * Advances a wrapped texture offset each frame and passes it to the renderer through a property
 * block.
 */
#include "engine/render/TextureScroll.h"

#include "engine/Time.h"
#include "engine/content/ComponentFields.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/FrameClock.h"

namespace engine {

void TextureScroll::Update() {
  const float dt = Time::Delta();
  offset_ = {WrapUnit(offset_.x + speed.x * dt), WrapUnit(offset_.y + speed.y * dt)};
  if (!block_) block_.emplace();
  block_->SetVector("UVOffset", {offset_.x, offset_.y, 0.0f, 0.0f});
  // The offset has already moved on by here, so it keeps advancing even while the reference yields
  // no renderer.
  if (MeshRenderer* renderer = _renderer.Get()) renderer->SetPropertyBlock(*block_);
}

void TextureScroll::DescribeFields(ComponentFields<TextureScroll>& fields) {
  fields.Field("_renderer", &TextureScroll::_renderer).Required();
  fields.Field("speed", &TextureScroll::speed);
}

}  // namespace engine
