#pragma once

#include <array>

#include "engine/core/Math.h"

namespace engine {

// The six planes of a view volume, taken from a clip-from-world matrix (OpenGL's -1..1
// depth). A box is culled only when it lies wholly outside one plane, so the test may
// keep a few boxes that are just off screen but never drops a visible one.
class Frustum {
 public:
  explicit Frustum(const Mat4& clipFromWorld);
  bool Intersects(const Aabb& box) const;
  // World bounds of the volume's eight corners (where to look for what it may see);
  // unbounded for a matrix that cannot be inverted or reaches infinity.
  const Aabb& Bounds() const { return bounds_; }

 private:
  std::array<Vec4, 6> planes_;  // xyz inward normal, w distance
  Aabb bounds_;
};

}  // namespace engine
