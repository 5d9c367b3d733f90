#include "engine/render/SceneDrawList.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/LiveSet.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// The few looks of a scene make a linear search the quickest lookup; batches persist
// between frames so their instance arrays keep their capacity.
DrawBatch& SceneDrawList::BatchFor(const std::shared_ptr<const Mesh>& mesh,
                                   const std::shared_ptr<const Material>& material, bool castsShadows) {
  for (DrawBatch& batch : batches_)
    if (batch.mesh == mesh && batch.material == material && batch.castsShadows == castsShadows) return batch;
  DrawBatch& batch = batches_.emplace_back();
  batch.mesh = mesh;
  batch.material = material;
  batch.castsShadows = castsShadows;
  return batch;
}

void SceneDrawList::Build(const Scene& scene, const Frustum& view) {
  for (DrawBatch& batch : batches_) batch.instances.clear();
  Vec3 low(1e30f), high(-1e30f);
  DrawBatch* current = nullptr;
  for (const MeshRenderer* renderer : LiveSet<MeshRenderer>::All()) {
    const SceneObject& object = renderer->Object();
    if (&object.GetScene() != &scene || !renderer->Enabled() || !object.ActiveInHierarchy() ||
        object.IsBeingDestroyed())
      continue;
    const std::shared_ptr<const Mesh>& mesh = renderer->GetMesh();
    if (!mesh || mesh->Indices().empty()) continue;
    const Mat4& model = renderer->GetTransform().LocalToWorld();
    const Aabb bounds = TransformBounds(mesh->Bounds(), model);
    if (!view.Intersects(bounds)) continue;
    const std::shared_ptr<const Material>& material = renderer->SharedMaterial();
    // Neighbours in the list are usually copies of one template: try the last batch first.
    if (current == nullptr || current->mesh != mesh || current->material != material ||
        current->castsShadows != renderer->CastsShadows()) {
      current = &BatchFor(mesh, material, renderer->CastsShadows());
    }
    const Color c = renderer->GetColor();
    current->instances.push_back({model, Vec4(c.r, c.g, c.b, c.a), renderer->TextureTransform()});
    low = glm::min(low, bounds.Min());
    high = glm::max(high, bounds.Max());
  }
  AddSkinned(scene, view, low, high);
  std::erase_if(batches_, [](const DrawBatch& batch) { return batch.instances.empty(); });
  drawnBounds_ = low.x <= high.x ? Aabb::FromMinMax(low, high) : Aabb{};
}

// A skinned renderer's deformed mesh changes from frame to frame: each frame it is a
// batch of its own whose mesh handle is new (it does not own the mesh, which the
// renderer keeps), so the GPU copy is made again from this frame's vertices.
void SceneDrawList::AddSkinned(const Scene& scene, const Frustum& view, Vec3& low, Vec3& high) {
  static const std::shared_ptr<const Material> plain = std::make_shared<Material>();
  std::erase_if(batches_, [](const DrawBatch& batch) { return batch.deforming; });
  for (const SkinnedMeshRenderer* renderer : SkinnedMeshRenderer::All()) {
    const SceneObject& object = renderer->Object();
    if (&object.GetScene() != &scene || !renderer->Enabled() || !object.ActiveInHierarchy() ||
        object.IsBeingDestroyed())
      continue;
    const Mesh* mesh = renderer->CurrentMesh();
    if (mesh == nullptr || mesh->Indices().empty()) continue;
    const Mat4& model = renderer->GetTransform().LocalToWorld();
    const Aabb bounds = TransformBounds(mesh->Bounds(), model);
    if (!view.Intersects(bounds)) continue;
    DrawBatch& batch = batches_.emplace_back();
    batch.mesh = std::shared_ptr<const Mesh>(mesh, [](const Mesh*) {});
    batch.material = plain;
    batch.deforming = true;
    const Color c = renderer->GetColor();
    batch.instances.push_back({model, Vec4(c.r, c.g, c.b, c.a), Vec4(1, 1, 0, 0)});
    low = glm::min(low, bounds.Min());
    high = glm::max(high, bounds.Max());
  }
}

std::size_t SceneDrawList::InstanceCount() const {
  std::size_t count = 0;
  for (const DrawBatch& batch : batches_) count += batch.instances.size();
  return count;
}

}  // namespace engine
