#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class ComponentFields;
class Template;

// Draws a mesh in one colour with a material (shared by every copy of its template; a
// plain one when content gives none). Its world bounds follow from the mesh and the
// object's transform, so they are known headless; drawing is the renderer's (a frame
// system), which finds the awake renderers near its view in the RendererGrid; every
// setter that changes what is drawn tells the grid (RendererGrid::Refile).
class MeshRenderer final : public Component {
 public:
  static constexpr std::uint32_t kNotFiled = 0xffffffffu;

  const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  Color GetColor() const { return _color; }
  void SetColor(Color color);
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // The material shared with the other renderers of the same look; never null.
  const std::shared_ptr<const Material>& SharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<const Material> material);
  bool CastsShadows() const { return _castShadows; }
  void SetCastsShadows(bool casts);

  // Per-renderer overrides of the shared material's properties; the block is copied, so
  // its owner may fill it again and apply it each frame. An empty block removes them.
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = _properties; }
  bool HasPropertyBlock() const { return !_properties.IsEmpty(); }
  // The texture's scale-and-translate this renderer draws with: the block's
  // "_BaseMap_ST" if it has one, else the material's moved by the block's "UVOffset".
  Vec4 TextureTransform() const { return _textureST; }

  // World-space bounds of the mesh; without a mesh, a point at the object's position.
  Aabb WorldBounds() const;

  void Awake() override;
  void OnDestroy() override;
  // It leaves the renderer grid in OnDestroy; the rest is its own memory.
  bool DeletesQuietly() const override { return true; }

  static void DescribeFields(ComponentFields<MeshRenderer>& fields);

 private:
  std::shared_ptr<const Mesh> _mesh;
  Color _color;
  bool _enabled = true;
  bool _castShadows = true;
  std::shared_ptr<const Material> _material;
  MaterialPropertyBlock _properties;
  Vec4 _textureST{1.0f, 1.0f, 0.0f, 0.0f};
  // The renderer's entry in the grid while it is awake.
  friend class RendererGrid;
  void Changed();
  std::uint32_t gridId_ = kNotFiled;
};

// World-space render bounds of a template's first renderer with a mesh (root first,
// then its children in order), as the template stands at its own placement; read from
// the template's data, nothing is instantiated. nullopt when it has none. The meshes as
// the content wrote them: the load's merging of looks does not change the answer.
std::optional<Aabb> TemplateRenderBounds(const Template& source);

}  // namespace engine
