#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// A mesh that deforms: blend shapes move its vertices (weights 0 to 100), then bones
// carry them (each vertex follows up to four bones). Positions are in the space of the
// renderer's object at bind time; bindPoses[i] takes that space into bone i's own.
struct SkinnedMesh {
  struct BlendShape {
    std::string name;
    std::vector<Vec3> positionDeltas;  // at weight 100
    std::vector<Vec3> normalDeltas;
  };
  struct Influence {
    std::array<std::uint16_t, 4> bones{};
    std::array<float, 4> weights{};  // sum to 1
  };

  Mesh base;
  std::vector<BlendShape> blendShapes;
  std::vector<Influence> influences;  // one per vertex
  std::vector<std::string> boneNames;
  std::vector<Mat4> bindPoses;
};

}  // namespace engine
