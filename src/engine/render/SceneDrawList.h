#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Scene;

// One copy of a mesh as the GPU reads it from the instance buffer.
struct MeshInstance {
  Mat4 model;
  Vec4 color;      // as authored (sRGB), alpha last
  Vec4 textureST;  // x, y tiling; z, w offset
};

// Every visible copy of one mesh drawn with one material: one instanced draw call.
struct DrawBatch {
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<const Material> material;
  bool castsShadows = true;
  // A skinned renderer's mesh of this frame only (its vertices change every frame).
  bool deforming = false;
  std::vector<MeshInstance> instances;
};

// What the scene's mesh renderers put in view this frame, grouped by mesh and material
// so the number of batches depends on how many looks there are, not on how many
// objects: a longer road adds instances, never draw calls. It walks the awake
// renderers (LiveSet<MeshRenderer>, and LiveSet<SkinnedMeshRenderer> for the deformed
// meshes) of one scene and needs no GPU.
class SceneDrawList {
 public:
  void Build(const Scene& scene, const Frustum& view);
  const std::vector<DrawBatch>& Batches() const { return batches_; }
  std::size_t InstanceCount() const;
  // World bounds of everything drawn (for fitting the shadow map), empty when nothing is.
  const Aabb& DrawnBounds() const { return drawnBounds_; }

 private:
  DrawBatch& BatchFor(const std::shared_ptr<const Mesh>& mesh, const std::shared_ptr<const Material>& material,
                      bool castsShadows);
  void AddSkinned(const Scene& scene, const Frustum& view, Vec3& low, Vec3& high);

  std::vector<DrawBatch> batches_;
  Aabb drawnBounds_;
};

}  // namespace engine
