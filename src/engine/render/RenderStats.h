#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

// What one frame asked of the GPU: draw calls, the instances they drew and their
// triangles, and the vertices the draws had shaded (an indexed draw shades each corner
// its triangles share once; a size-class draw every corner of its slots).
struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  std::int64_t triangles = 0;
  std::int64_t vertices = 0;

  void KeepMaximum(const RenderStats& frame) {
    drawCalls = std::max(drawCalls, frame.drawCalls);
    instances = std::max(instances, frame.instances);
    triangles = std::max(triangles, frame.triangles);
    vertices = std::max(vertices, frame.vertices);
  }
  // What the shells print for --stats: {"drawCalls":N,"instances":N,"triangles":N}, and
  // with a frame number {"frame":F,"drawCalls":N,...}.
  std::string ToJson() const { return Printed(nullptr); }
  std::string ToJson(std::uint64_t frame) const { return Printed(&frame); }

 private:
  std::string Printed(const std::uint64_t* frame) const {
    char prefix[32] = "";
    if (frame != nullptr)
      std::snprintf(prefix, sizeof prefix, "\"frame\":%llu,", static_cast<unsigned long long>(*frame));
    char line[160];
    std::snprintf(line, sizeof line, "{%s\"drawCalls\":%d,\"instances\":%d,\"triangles\":%lld}", prefix, drawCalls,
                  instances, static_cast<long long>(triangles));
    return line;
  }
};

}  // namespace engine
