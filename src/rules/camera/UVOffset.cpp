/*
 * Copies Offset into two shader vectors and hands the block to the renderer at each Update, so a
 * change made to Offset elsewhere, as by UVOffsetDrive, shows from the next Update on.
 */
#include "rules/camera/UVOffset.h"

#include "engine/content/ComponentFields.h"
#include "engine/render/MeshRenderer.h"

void UVOffset::Update() {
  if (!_propertyBlock2) _propertyBlock2.emplace();
  _propertyBlock2->SetVector("_BaseMap_ST", {0.0f, 0.0f, Offset.x, Offset.y});
  _propertyBlock2->SetVector("UVOffset", {Offset.x, Offset.y, 0.0f, 0.0f});
  // A renderer gone from the scene has nothing left to override.
  if (engine::MeshRenderer* renderer = _renderer.Get()) renderer->SetPropertyBlock(*_propertyBlock2);
}

void UVOffset::DescribeFields(engine::ComponentFields<UVOffset>& fields) {
  fields.Field("_renderer", &UVOffset::_renderer).Required();
  fields.Field("Offset", &UVOffset::Offset);
}
