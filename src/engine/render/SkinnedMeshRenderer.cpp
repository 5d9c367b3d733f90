/*
 * Deforms a mesh on the CPU and keeps the result until its inputs change. Awake joins the live set
 * and, if content gave a figure, builds its mesh and bones and hands them to SetSharedMesh, which
 * checks sizes and resets the cached state. CurrentMesh works out the bone matrices on each call,
 * but runs Deform only when they or the weights differ from the copies the last run saved. That
 * cache is mutable, so const calls, WorldBounds included, can rewrite it.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/content/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/scene/LiveSet.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

SkinnedMeshRenderer::SkinnedMeshRenderer() = default;

// OnDestroy clears joined_, so the set is left here only when the object goes without that call.
SkinnedMeshRenderer::~SkinnedMeshRenderer() {
  if (joined_) LiveSet<SkinnedMeshRenderer>::Leave(this);
}

const std::vector<SkinnedMeshRenderer*>& SkinnedMeshRenderer::All() { return LiveSet<SkinnedMeshRenderer>::All(); }

void SkinnedMeshRenderer::DescribeFields(ComponentFields<SkinnedMeshRenderer>& fields) {
  fields.Field("color", &SkinnedMeshRenderer::color_);
  fields.Field("enabled", &SkinnedMeshRenderer::enabled_);
  fields.Field("rootBone", &SkinnedMeshRenderer::rootBone_);
  // The setter only stores the proportions; building waits for Awake, which needs rootBone_ as
  // well.
  fields.Field("figure", &SkinnedMeshRenderer::SetFigure);
}

void SkinnedMeshRenderer::Awake() {
  LiveSet<SkinnedMeshRenderer>::Join(this);
  joined_ = true;
  if (!figure_) return;
  const Transform* root = rootBone_.Get();
  if (root == nullptr) {
    Log::Error("SkinnedMeshRenderer on '" + Object().Name() + "': a figure needs its rootBone");
    return;
  }
  std::string error;
  std::optional<HumanoidFigure::Built> built = HumanoidFigure::Build(GetTransform(), *root, *figure_, error);
  if (!built) {
    Log::Error("SkinnedMeshRenderer on '" + Object().Name() + "': " + error);
    return;
  }
  // The figure's shapes keep the weights set so far (a behaviour may have set them first).
  const std::vector<float> weights = weights_;
  // This zeroes the weights, so the copy has to be taken first. Copied weights beyond the new
  // shape count are dropped.
  SetSharedMesh(std::move(built->mesh), std::move(built->bones));
  for (std::size_t i = 0; i < weights.size() && i < weights_.size(); ++i) weights_[i] = weights[i];
}

void SkinnedMeshRenderer::OnDestroy() {
  if (joined_) LiveSet<SkinnedMeshRenderer>::Leave(this);
  joined_ = false;
}

namespace {
// Deform indexes influences and deltas by vertex, and WorkOutBones indexes bindPoses by bone,
// without range checks, so these sizes must agree before a mesh is accepted.
bool Consistent(const SkinnedMesh& mesh, std::size_t boneCount) {
  const std::size_t count = mesh.base.Vertices().size();
  if (mesh.influences.size() != count || mesh.bindPoses.size() != boneCount) return false;
  for (const SkinnedMesh::BlendShape& shape : mesh.blendShapes)
    if (shape.positionDeltas.size() != count || shape.normalDeltas.size() != count) return false;
  return true;
}
}  // namespace

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<const SkinnedMesh> mesh, std::vector<Ref<Transform>> bones) {
  if (mesh && !Consistent(*mesh, bones.size())) {
    Log::Error("SkinnedMeshRenderer on '" + Object().Name() + "': a mesh whose parts disagree in size is refused");
    mesh = nullptr;
  }
  mesh_ = std::move(mesh);
  bones_ = std::move(bones);
  SetBlendShapeCount(mesh_ ? static_cast<int>(mesh_->blendShapes.size()) : 0);
  made_ = false;
  // The whole base is copied because Deform later replaces only positions and normals.
  if (mesh_) current_ = mesh_->base;
}

// The skinning matrix of every bone: bind space to this object's space now.
void SkinnedMeshRenderer::WorkOutBones() const {
  scratch_.resize(bones_.size());
  const Mat4 toLocal = glm::inverse(GetTransform().LocalToWorld());
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    const Transform* bone = bones_[i].Get();
    // Read right to left: bind space to the bone's own, to the world, to this object's. A bone
    // that is gone gets the identity, which leaves its vertices at their bind-time place.
    scratch_[i] = bone != nullptr ? toLocal * bone->LocalToWorld() * mesh_->bindPoses[i] : Mat4(1.0f);
  }
}

const Mesh* SkinnedMeshRenderer::CurrentMesh() const {
  if (!mesh_) return nullptr;
  WorkOutBones();
  if (!made_ || madeWeights_ != weights_ || madeBones_ != scratch_) Deform();
  return &current_;
}

void SkinnedMeshRenderer::Deform() const {
  const SkinnedMesh& mesh = *mesh_;
  const std::vector<Vec3>& basePositions = mesh.base.Vertices();
  const std::vector<Vec3>& baseNormals = mesh.base.Normals();
  const std::size_t count = basePositions.size();
  std::vector<Vec3>& positions = positions_;
  std::vector<Vec3>& normals = normals_;
  positions.assign(basePositions.begin(), basePositions.end());
  normals.assign(baseNormals.begin(), baseNormals.end());
  for (std::size_t s = 0; s < mesh.blendShapes.size() && s < weights_.size(); ++s) {
    // Weight 50 adds half of each delta, 150 one and a half times it.
    const float w = weights_[s] / 100.0f;
    if (w == 0.0f) continue;
    const SkinnedMesh::BlendShape& shape = mesh.blendShapes[s];
    for (std::size_t i = 0; i < count; ++i) {
      positions[i] += shape.positionDeltas[i] * w;
      normals[i] += shape.normalDeltas[i] * w;
    }
  }
  const std::size_t boneCount = scratch_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const SkinnedMesh::Influence& in = mesh.influences[i];
    Vec3 p(0.0f), n(0.0f);
    // Each influence adds its share: weights 0.25 and 0.75 on bones that take the vertex to x = 0
    // and x = 4 give x = 3. The share of a skipped bone is not spread over the others.
    for (int j = 0; j < 4; ++j) {
      const float w = in.weights[j];
      if (w == 0.0f || in.bones[j] >= boneCount) continue;
      const Mat4& m = scratch_[in.bones[j]];
      p += Vec3(m * Vec4(positions[i], 1.0f)) * w;
      // The fourth component 0 keeps the bone's translation out of the normal.
      n += Vec3(m * Vec4(normals[i], 0.0f)) * w;
    }
    positions[i] = p;
    const float length = glm::length(n);
    // Opposed bones can cancel a normal out; up stands in for it, which avoids dividing by zero.
    normals[i] = length > 1e-12f ? n / length : Vec3(0, 1, 0);
  }
  current_.SwapVertexData(positions, normals);
  madeWeights_ = weights_;
  madeBones_ = scratch_;
  made_ = true;
  ++deformCount_;
}

Aabb SkinnedMeshRenderer::WorldBounds() const {
  const Mat4& toWorld = GetTransform().LocalToWorld();
  const Mesh* mesh = CurrentMesh();
  if (mesh == nullptr) return {Vec3(toWorld[3]), Vec3(0.0f)};
  return TransformBounds(mesh->Bounds(), toWorld);
}

}  // namespace engine
