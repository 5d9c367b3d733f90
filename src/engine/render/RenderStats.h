#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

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
  // {"drawCalls":N,"instances":N,"triangles":N}: what the shells print for --stats.
  std::string ToJson() const {
    char line[96];
    std::snprintf(line, sizeof line, "{\"drawCalls\":%d,\"instances\":%d,\"triangles\":%lld}", drawCalls, instances,
                  static_cast<long long>(triangles));
    return line;
  }
};

}  // namespace engine
