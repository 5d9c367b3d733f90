#include "engine/render/SceneDrawList.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RendererGrid.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
// A batch that drew nothing for this many frames in a row is dropped (its mesh may be
// gone, or its looks out of the level); one whose mesh only the batch still holds goes
// at once.
constexpr int kIdleFramesKept = 120;

bool Drawable(const Component& renderer, const Scene& scene) {
  const SceneObject& object = renderer.Object();
  return &object.GetScene() == &scene && object.ActiveInHierarchy() && !object.IsBeingDestroyed();
}
}  // namespace

std::uint32_t SceneDrawList::BatchFor(const std::shared_ptr<const Mesh>& mesh,
                                      const std::shared_ptr<const Material>& material, bool castsShadows) {
  const Key key{mesh.get(), material.get(), castsShadows};
  if (auto found = index_.find(key); found != index_.end()) return found->second;
  const auto at = static_cast<std::uint32_t>(batches_.size());
  DrawBatch& batch = batches_.emplace_back();
  batch.mesh = mesh;
  batch.material = material;
  batch.castsShadows = castsShadows;
  index_.emplace(key, at);
  return at;
}

void SceneDrawList::Build(const Scene& scene, const Frustum& view, const Frustum* shadowView) {
  for (DrawBatch& batch : batches_) {
    batch.instances.clear();
    batch.shadowInstances.clear();
  }
  RendererGrid& grid = RendererGrid::Instance();
  grid.Settle();
  Aabb area = view.Bounds();
  if (shadowView != nullptr) {
    const Aabb& shadow = shadowView->Bounds();
    area = Aabb::FromMinMax(glm::min(area.Min(), shadow.Min()), glm::max(area.Max(), shadow.Max()));
  }
  Vec3 low(1e30f), high(-1e30f);
  grid.ForEachNear(area, [&](RendererGrid::Entry& entry) {
    const MeshRenderer& renderer = *entry.renderer;
    if (!renderer.Enabled() || !Drawable(renderer, scene)) return;
    const std::shared_ptr<const Mesh>& mesh = renderer.GetMesh();
    if (!mesh || mesh->Indices().empty()) return;
    const std::shared_ptr<const Material>& material = renderer.SharedMaterial();
    const bool seen = view.Intersects(entry.bounds);
    const bool shades = shadowView != nullptr && renderer.CastsShadows() && !material->unlit && !material->onTop &&
                        shadowView->Intersects(entry.bounds);
    if (!seen && !shades) return;
    // The renderer's batch from last time, unless its looks changed or batches moved.
    std::uint32_t at = entry.batch;
    if (at >= batches_.size() || batches_[at].mesh.get() != mesh.get() ||
        batches_[at].material.get() != material.get() || batches_[at].castsShadows != renderer.CastsShadows() ||
        batches_[at].deforming) {
      at = BatchFor(mesh, material, renderer.CastsShadows());
      entry.batch = at;
    }
    DrawBatch& batch = batches_[at];
    const Color c = renderer.GetColor();
    const MeshInstance instance{renderer.GetTransform().LocalToWorld(), Vec4(c.r, c.g, c.b, c.a),
                                renderer.TextureTransform()};
    if (seen) {
      batch.instances.push_back(instance);
      low = glm::min(low, entry.bounds.Min());
      high = glm::max(high, entry.bounds.Max());
    }
    if (shades) batch.shadowInstances.push_back(instance);
  });
  AddSkinned(scene, view, shadowView, low, high);
  DropIdleBatches();
  drawnBounds_ = low.x <= high.x ? Aabb::FromMinMax(low, high) : Aabb{};
}

// Each visible skinned renderer has a batch of its own; the kth one seen this frame
// takes the kth deforming batch, so nothing is made again from frame to frame.
void SceneDrawList::AddSkinned(const Scene& scene, const Frustum& view, const Frustum* shadowView, Vec3& low,
                               Vec3& high) {
  static const std::shared_ptr<const Material> plain = std::make_shared<Material>();
  std::size_t next = 0;
  auto nextDeforming = [&]() -> DrawBatch& {
    for (; next < batches_.size(); ++next)
      if (batches_[next].deforming) return batches_[next++];
    DrawBatch& batch = batches_.emplace_back();
    batch.deforming = true;
    batch.material = plain;
    next = batches_.size();
    return batch;
  };
  for (const SkinnedMeshRenderer* renderer : SkinnedMeshRenderer::All()) {
    if (!renderer->Enabled() || !Drawable(*renderer, scene)) continue;
    const Mesh* mesh = renderer->CurrentMesh();
    if (mesh == nullptr || mesh->Indices().empty()) continue;
    const Mat4& model = renderer->GetTransform().LocalToWorld();
    const Aabb bounds = TransformBounds(mesh->Bounds(), model);
    const bool seen = view.Intersects(bounds);
    const bool shades = shadowView != nullptr && shadowView->Intersects(bounds);
    if (!seen && !shades) continue;
    DrawBatch& batch = nextDeforming();
    // The renderer owns the mesh; the batch only points at it for this frame.
    if (batch.mesh.get() != mesh) batch.mesh = std::shared_ptr<const Mesh>(mesh, [](const Mesh*) {});
    const Color c = renderer->GetColor();
    const MeshInstance instance{model, Vec4(c.r, c.g, c.b, c.a), Vec4(1, 1, 0, 0)};
    if (seen) {
      batch.instances.push_back(instance);
      low = glm::min(low, bounds.Min());
      high = glm::max(high, bounds.Max());
    }
    if (shades) batch.shadowInstances.push_back(instance);
  }
}

void SceneDrawList::DropIdleBatches() {
  bool dropped = false;
  for (DrawBatch& batch : batches_) {
    if (!batch.instances.empty() || !batch.shadowInstances.empty()) {
      batch.idleFrames = 0;
      continue;
    }
    ++batch.idleFrames;
    if (batch.idleFrames > kIdleFramesKept || (!batch.deforming && batch.mesh.use_count() == 1)) dropped = true;
  }
  if (!dropped) return;
  std::erase_if(batches_, [](const DrawBatch& batch) {
    return batch.idleFrames > kIdleFramesKept ||
           (batch.idleFrames > 0 && !batch.deforming && batch.mesh.use_count() == 1);
  });
  // The renderers' remembered batches are checked on use and found again through here.
  index_.clear();
  for (std::uint32_t i = 0; i < batches_.size(); ++i) {
    const DrawBatch& batch = batches_[i];
    if (!batch.deforming) index_.emplace(Key{batch.mesh.get(), batch.material.get(), batch.castsShadows}, i);
  }
}

std::size_t SceneDrawList::InstanceCount() const {
  std::size_t count = 0;
  for (const DrawBatch& batch : batches_) count += batch.instances.size();
  return count;
}

std::size_t SceneDrawList::ShadowInstanceCount() const {
  std::size_t count = 0;
  for (const DrawBatch& batch : batches_) count += batch.shadowInstances.size();
  return count;
}

}  // namespace engine
