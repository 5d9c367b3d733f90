#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/HumanoidFigure.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class ComponentFields;
class Transform;

// A deformable mesh's renderer: its blend-shape weights on the 0-to-100 scale, the
// bones that carry it and its colour. Values outside that scale are kept as given (a
// figure may be pushed past a shape).
//
// The deformed mesh (blend shapes, then bones, on the CPU) is CurrentMesh(), in this
// object's space; it is made again only when a weight or a bone has moved since the
// last call. A renderer given a figure in content builds its mesh around the humanoid
// rig below rootBone when it wakes (see HumanoidFigure).
class SkinnedMeshRenderer final : public Component {
 public:
  SkinnedMeshRenderer();
  ~SkinnedMeshRenderer() override;

  void SetBlendShapeCount(int count) { weights_.assign(count > 0 ? count : 0, 0.0f); }
  int BlendShapeCount() const { return static_cast<int>(weights_.size()); }
  // An index the mesh does not have reads 0 and ignores writes.
  float GetBlendShapeWeight(int index) const {
    return index >= 0 && index < BlendShapeCount() ? weights_[index] : 0.0f;
  }
  void SetBlendShapeWeight(int index, float weight) {
    if (index >= 0 && index < BlendShapeCount()) weights_[index] = weight;
  }

  // The mesh and the bones it binds to (bones[i] for the mesh's bone i); the blend
  // shape count follows the mesh's, weights start at 0.
  void SetSharedMesh(std::shared_ptr<const SkinnedMesh> mesh, std::vector<Ref<Transform>> bones);
  const std::shared_ptr<const SkinnedMesh>& SharedMesh() const { return mesh_; }
  const std::vector<Ref<Transform>>& Bones() const { return bones_; }

  // The deformed mesh in this object's space, or nullptr without a mesh.
  const Mesh* CurrentMesh() const;
  // How many times the deformed mesh has been made (for tests and benchmarks).
  int DeformCount() const { return deformCount_; }

  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // World-space bounds of the current mesh; without a mesh, a point at the object.
  Aabb WorldBounds() const;

  void Awake() override;
  void OnDestroy() override;

  // Every awake skinned renderer, for the renderer to walk.
  static const std::vector<SkinnedMeshRenderer*>& All();

  // Content: "color", "rootBone" (the rig's top bone) and "figure" (HumanoidFigure's
  // proportions) build a figure at wake-up.
  static void DescribeFields(ComponentFields<SkinnedMeshRenderer>& fields);

 private:
  void SetFigure(HumanoidFigure::Proportions figure) { figure_ = figure; }
  void WorkOutBones() const;
  void Deform() const;

  std::vector<float> weights_ = std::vector<float>(2, 0.0f);
  std::shared_ptr<const SkinnedMesh> mesh_;
  std::vector<Ref<Transform>> bones_;
  Color color_;
  bool enabled_ = true;
  Ref<Transform> rootBone_;
  std::optional<HumanoidFigure::Proportions> figure_;
  bool joined_ = false;

  // The last deformation and what it was made from.
  mutable Mesh current_;
  mutable bool made_ = false;
  mutable std::vector<float> madeWeights_;
  mutable std::vector<Mat4> madeBones_;
  mutable std::vector<Mat4> scratch_;
  mutable std::vector<Vec3> positions_;
  mutable std::vector<Vec3> normals_;
  mutable int deformCount_ = 0;
};

}  // namespace engine
