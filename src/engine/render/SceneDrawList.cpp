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

bool Drawable(const SkinnedMeshRenderer& renderer, const Scene& scene) {
  const SceneObject& object = renderer.Object();
  return renderer.Enabled() && &object.GetScene() == &scene && object.ActiveInHierarchy() && !object.IsBeingDestroyed();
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

// The renderer's batch from last time, unless its looks changed or batches moved.
std::uint32_t SceneDrawList::BatchOf(CellDraws::Run& run) {
  const std::uint32_t at = run.batch;
  if (at < batches_.size() && batches_[at].mesh.get() == run.mesh && batches_[at].material.get() == run.material &&
      batches_[at].castsShadows == run.castsShadows && !batches_[at].deforming)
    return at;
  run.batch = BatchFor(run.sample->GetMesh(), run.sample->SharedMaterial(), run.castsShadows);
  return run.batch;
}

namespace {
// Appends a run's instances seen by a view to the colour or the shadow list of the
// batch `into` gives (made on need): all of them when its cell is wholly inside, else
// those whose own bounds reach it; `across` has the planes of the view the cell lies
// across (it is inside all the others). The colour list's sources are told what was
// taken: the run's generation, then the whole run (its first slot and count) or each
// stretch of it taken (the same, top bit set).
template <class Into>
void TakeRun(const CellDraws& cell, const CellDraws::Run& run, const Frustum& view, Frustum::Overlap overlap,
             unsigned across, bool shadows, Into&& into) {
  const MeshInstance* instances = cell.instances.data() + run.first;
  if (overlap == Frustum::Overlap::inside) {
    DrawBatch& batch = into();
    std::vector<MeshInstance>& list = shadows ? batch.shadowInstances : batch.instances;
    list.insert(list.end(), instances, instances + run.count);
    if (!shadows)
      batch.sources.insert(batch.sources.end(), {run.generation, (std::uint64_t{run.first} << 32) | run.count});
    return;
  }
  // Neighbours on the ground are filed one after the other, so what a view takes of a
  // cell across its edge comes in stretches: each copied whole.
  constexpr std::uint64_t kStretch = std::uint64_t{1} << 63;
  const Aabb* bounds = cell.bounds.data() + run.first;
  bool any = false;
  for (std::uint32_t k = 0; k < run.count;) {
    while (k < run.count && !view.IntersectsPlanes(bounds[k], across)) ++k;
    const std::uint32_t from = k;
    while (k < run.count && view.IntersectsPlanes(bounds[k], across)) ++k;
    if (k == from) break;
    DrawBatch& batch = into();
    std::vector<MeshInstance>& list = shadows ? batch.shadowInstances : batch.instances;
    list.insert(list.end(), instances + from, instances + k);
    if (shadows) continue;
    if (!any) batch.sources.push_back(run.generation);
    any = true;
    batch.sources.push_back(kStretch | (std::uint64_t{run.first + from} << 32) | (k - from));
  }
}
}  // namespace

void SceneDrawList::Build(const Scene& scene, const Frustum& view, const Frustum* shadowView) {
  for (DrawBatch& batch : batches_) {
    batch.instances.clear();
    batch.shadowInstances.clear();
    batch.sources.clear();
  }
  RendererGrid& grid = RendererGrid::Instance();
  grid.Settle();
  Aabb area = view.Bounds();
  if (shadowView != nullptr) {
    const Aabb& shadow = shadowView->Bounds();
    area = Aabb::FromMinMax(glm::min(area.Min(), shadow.Min()), glm::max(area.Max(), shadow.Max()));
  }
  // A cell wholly in a view (most of them) is taken run by run; only the cells across
  // a view's edge test their renderers' bounds one by one.
  using Overlap = Frustum::Overlap;
  grid.ForEachCellNear(area, scene, [&](CellDraws& cell) {
    if (cell.instances.empty()) return;
    const Aabb box = cell.Bounds();
    unsigned seenAcross = 0, shadeAcross = 0;
    const Overlap seen = view.Classify(box, seenAcross);
    const Overlap shade = shadowView != nullptr ? shadowView->Classify(box, shadeAcross) : Overlap::outside;
    if (seen == Overlap::outside && shade == Overlap::outside) return;
    for (CellDraws::Run& run : cell.runs) {
      DrawBatch* batch = nullptr;
      auto into = [&]() -> DrawBatch& {
        if (batch == nullptr) batch = &batches_[BatchOf(run)];
        return *batch;
      };
      if (seen != Overlap::outside) TakeRun(cell, run, view, seen, seenAcross, false, into);
      if (shade != Overlap::outside && run.shades) TakeRun(cell, run, *shadowView, shade, shadeAcross, true, into);
    }
  });
  AddSkinned(scene, view, shadowView);
  DropIdleBatches();
}

// Each visible skinned renderer has a batch of its own; the kth one seen this frame
// takes the kth deforming batch, so nothing is made again from frame to frame.
void SceneDrawList::AddSkinned(const Scene& scene, const Frustum& view, const Frustum* shadowView) {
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
    if (!Drawable(*renderer, scene)) continue;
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
    if (seen) batch.instances.push_back(instance);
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
