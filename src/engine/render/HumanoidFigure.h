#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ContentValue.h"
#include "engine/core/Ref.h"
#include "engine/render/SkinnedMesh.h"

namespace engine {

class Transform;

// The body of a cartoon figure, made in code around a humanoid rig as it stands: a
// rounded torso from the hips to the neck and tubes for the arms and legs, skinned to
// the bones they wrap (head, hands and feet are the rig's own meshes). Two blend
// shapes: "Fat" (0) gives him a round belly, broad hips and thick limbs at 100 and
// the slim figure at 0; "Chunky" (1) gives the limbs and shoulders cartoon heft.
class HumanoidFigure {
 public:
  static constexpr int kFatShape = 0;
  static constexpr int kChunkyShape = 1;

  // Sizes in world units (half-widths of the slim figure, what each shape adds).
  struct Proportions {
    float torso = 0.36f;  // half-width at the hips and chest
    float belly = 0.42f;  // what "Fat" adds to the belly's half-width
    float arm = 0.12f;
    float leg = 0.16f;
    float chunky = 0.045f;  // what "Chunky" adds to a limb's radius
    int segments = 18;      // around each tube
  };

  struct Built {
    std::shared_ptr<const SkinnedMesh> mesh;
    std::vector<Ref<Transform>> bones;  // in the mesh's bone order
  };

  // Builds the body around the bones below root, in the space of `space` (the
  // renderer's object). Fails, naming the bone, when the rig lacks one.
  static std::optional<Built> Build(const Transform& space, const Transform& root, const Proportions& proportions,
                                    std::string& error);
};

template <>
struct ContentValue<HumanoidFigure::Proportions> {
  static bool Read(const Json& json, HumanoidFigure::Proportions& out, std::string& error);
};

}  // namespace engine
