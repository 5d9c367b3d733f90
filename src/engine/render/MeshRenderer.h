#pragma once

#include <memory>
#include <optional>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class ComponentFields;
class Template;

// Draws a mesh in one colour. Its world bounds follow from the mesh and the object's
// transform, so they are known headless; drawing is the renderer's (a frame system).
class MeshRenderer final : public Component {
 public:
  const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }
  void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled) { _enabled = enabled; }

  // Per-renderer overrides of the shared material's properties; the block is copied, so
  // its owner may fill it again and apply it each frame. An empty block removes them.
  void SetPropertyBlock(const MaterialPropertyBlock& block) { _properties = block; }
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = _properties; }
  bool HasPropertyBlock() const { return !_properties.IsEmpty(); }

  // World-space bounds of the mesh; without a mesh, a point at the object's position.
  Aabb WorldBounds() const;

  static void DescribeFields(ComponentFields<MeshRenderer>& fields);

 private:
  std::shared_ptr<const Mesh> _mesh;
  Color _color;
  bool _enabled = true;
  MaterialPropertyBlock _properties;
};

// World-space render bounds of a template's first renderer with a mesh (root first,
// then its children in order), as the template stands at its own placement; read from
// the template's data, nothing is instantiated. nullopt when it has none.
std::optional<Aabb> TemplateRenderBounds(const Template& source);

}  // namespace engine
