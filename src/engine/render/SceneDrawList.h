#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/CellDraws.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshInstance.h"

namespace engine {

// What a batch is told apart by: its mesh, its material and whether it casts shadows.
struct LookKey {
  const Mesh* mesh;
  const Material* material;
  bool castsShadows;
  bool operator==(const LookKey&) const = default;
};
struct LookKeyHash {
  std::size_t operator()(const LookKey& key) const {
    return std::hash<const void*>()(key.mesh) * 31 + std::hash<const void*>()(key.material) * 7 + key.castsShadows;
  }
};

class Scene;

// Every visible copy of one mesh drawn with one material: one instanced draw call in
// the colour pass (`instances`) and one in the shadow pass (`shadowInstances`).
struct DrawBatch {
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<const Material> material;
  bool castsShadows = true;
  // A skinned renderer's mesh (its vertices change every frame): the mesh belongs to
  // the renderer, and the GPU copy is streamed into buffers kept for it.
  bool deforming = false;
  std::vector<MeshInstance> instances;
  std::vector<MeshInstance> shadowInstances;
  // Where this frame's `instances` were taken from (the cells' generations and which of
  // their instances): an equal list next frame means equal instances, which the
  // renderer then leaves on the GPU. Empty for a deforming batch.
  std::vector<std::uint64_t> sources;
  int idleFrames = 0;  // frames in a row with nothing to draw
};

// What the scene's mesh renderers put in view this frame, grouped by mesh and material
// so the number of batches depends on how many looks there are, not on how many
// objects: a longer road adds instances, never draw calls. One walk serves the camera
// and the shadow map: it visits only the renderers filed near either view
// (RendererGrid), so its cost follows what is near the camera, not the road's length,
// and takes each cell's instances as the cell keeps them built (CellDraws): a renderer
// is read again only when it moved or changed. Batches live on between frames (each
// look of a cell remembers its own) and need no GPU.
class SceneDrawList {
 public:
  // shadowView: the shadow map's volume, or nullptr when no shadows are drawn.
  void Build(const Scene& scene, const Frustum& view, const Frustum* shadowView = nullptr);
  // Includes batches with nothing to draw this frame: skip those.
  const std::vector<DrawBatch>& Batches() const { return batches_; }
  std::size_t InstanceCount() const;
  std::size_t ShadowInstanceCount() const;

 private:
  using Key = LookKey;
  using KeyHash = LookKeyHash;
  std::uint32_t BatchFor(const std::shared_ptr<const Mesh>& mesh, const std::shared_ptr<const Material>& material,
                         bool castsShadows);
  std::uint32_t BatchOf(CellDraws::Run& run);
  void AddSkinned(const Scene& scene, const Frustum& view, const Frustum* shadowView);
  void DropIdleBatches();

  std::vector<DrawBatch> batches_;
  std::unordered_map<Key, std::uint32_t, KeyHash> index_;
};

}  // namespace engine
