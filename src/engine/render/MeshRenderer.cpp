#include "engine/render/MeshRenderer.h"

#include "engine/content/ComponentFields.h"
#include "engine/content/Template.h"
#include "engine/render/MeshDescription.h"
#include "engine/scene/Transform.h"

namespace engine {

Aabb MeshRenderer::WorldBounds() const {
  const Mat4& toWorld = GetTransform().LocalToWorld();
  if (!_mesh) return {Vec3(toWorld[3]), Vec3(0.0f)};
  return TransformBounds(_mesh->Bounds(), toWorld);
}

void MeshRenderer::DescribeFields(ComponentFields<MeshRenderer>& fields) {
  fields.Field("mesh", &MeshRenderer::_mesh);
  fields.Field("color", &MeshRenderer::_color);
  fields.Field("enabled", &MeshRenderer::_enabled);
}

std::optional<Aabb> TemplateRenderBounds(const Template& source) {
  const auto objects = source.Objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const PreparedComponent* renderer = source.FindComponent(static_cast<int>(i), typeid(MeshRenderer));
    if (renderer == nullptr) continue;
    const auto* mesh = renderer->Value<std::shared_ptr<const Mesh>>("mesh");
    if (mesh == nullptr || !*mesh) continue;
    return TransformBounds((*mesh)->Bounds(), source.ObjectToWorld(static_cast<int>(i)));
  }
  return std::nullopt;
}

}  // namespace engine
