/*
 * Holds what one object draws and tells the RendererGrid when that changes. The setters store
 * their value and go through Changed, which reaches the grid only between Awake and OnDestroy; the
 * grid reads the renderer again later, when it settles. The texture transform depends on material
 * and property block together, so Awake and SetSharedMaterial both run SetPropertyBlock again.
 * TemplateRenderBounds works from a template's data, without a live renderer.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/content/ComponentFields.h"
#include "engine/content/Template.h"
#include "engine/render/MeshDescription.h"
#include "engine/render/RendererGrid.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
const std::shared_ptr<const Material>& PlainMaterial() {
  static const std::shared_ptr<const Material> plain = std::make_shared<Material>();
  return plain;
}
}  // namespace

void MeshRenderer::Awake() {
  if (!_material) _material = PlainMaterial();
  // Content writes the material field directly, so the texture transform is worked out here,
  // before Join files the renderer.
  SetPropertyBlock(_properties);
  RendererGrid::Instance().Join(*this);
}

void MeshRenderer::OnDestroy() { RendererGrid::Instance().Leave(*this); }

void MeshRenderer::Changed() {
  // Before Awake there is no entry to refresh; Join will read the values as they then stand.
  if (gridId_ != kNotFiled) RendererGrid::Instance().Refile(*this);
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
  _mesh = std::move(mesh);
  Changed();
}

void MeshRenderer::SetColor(Color color) {
  if (color == _color) return;
  _color = color;
  Changed();
}

void MeshRenderer::SetEnabled(bool enabled) {
  if (enabled == _enabled) return;
  _enabled = enabled;
  Changed();
}

void MeshRenderer::SetCastsShadows(bool casts) {
  if (casts == _castShadows) return;
  _castShadows = casts;
  Changed();
}

const std::shared_ptr<const Material>& MeshRenderer::SharedMaterial() const {
  return _material ? _material : PlainMaterial();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<const Material> material) {
  _material = std::move(material);
  SetPropertyBlock(_properties);
  Changed();
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
  _properties = block;
  Vec4 st = SharedMaterial()->baseMapST;
  Vec4 offset;
  if (!_properties.GetVector("_BaseMap_ST", st) && _properties.GetVector("UVOffset", offset)) {
    // A material at (2, 2, 0, 0) with a UVOffset of (0.25, 0.5) draws with (2, 2, 0.25, 0.5); the
    // scale stays.
    st.z += offset.x;
    st.w += offset.y;
  }
  // Applying an equal block each frame costs the grid nothing, as only a new texture transform is
  // reported.
  if (st == _textureST) return;
  _textureST = st;
  Changed();
}

Aabb MeshRenderer::WorldBounds() const {
  const Mat4& toWorld = GetTransform().LocalToWorld();
  if (!_mesh) return {Vec3(toWorld[3]), Vec3(0.0f)};
  return TransformBounds(_mesh->Bounds(), toWorld);
}

void MeshRenderer::DescribeFields(ComponentFields<MeshRenderer>& fields) {
  fields.Field("mesh", &MeshRenderer::_mesh);
  fields.Field("color", &MeshRenderer::_color);
  fields.Field("enabled", &MeshRenderer::_enabled);
  fields.Field("material", &MeshRenderer::_material);
  fields.Field("castShadows", &MeshRenderer::_castShadows);
}

std::optional<Aabb> TemplateRenderBounds(const Template& source) {
  if (source.RenderBoundsKept()) return source.WrittenRenderBounds();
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
