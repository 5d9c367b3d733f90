#pragma once

#include "engine/core/Math.h"

namespace engine {

// One copy of a mesh as the GPU reads it from the instance buffer.
struct MeshInstance {
  Mat4 model;
  Vec4 color;      // as authored (sRGB), alpha last
  Vec4 textureST;  // x, y tiling; z, w offset
};

}  // namespace engine
