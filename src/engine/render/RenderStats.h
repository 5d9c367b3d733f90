#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

// What one frame asked of the GPU: draw calls, the instances they drew and their triangles.
struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  std::int64_t triangles = 0;

  void KeepMaximum(const RenderStats& frame) {
    drawCalls = std::max(drawCalls, frame.drawCalls);
    instances = std::max(instances, frame.instances);
    triangles = std::max(triangles, frame.triangles);
  }
};

}  // namespace engine
