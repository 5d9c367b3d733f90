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
  // Where a box lies: wholly outside one plane (as Intersects, false), wholly inside
  // all six, or across one or more of them, whose bits `across` gets (plane i: 1 << i).
  enum class Overlap { outside, across, inside };
  Overlap Classify(const Aabb& box, unsigned& across) const;
  // Intersects, testing only the planes in the mask: for boxes inside a box that
  // Classify found inside all the others.
  bool IntersectsPlanes(const Aabb& box, unsigned planes) const;
  // World bounds of the volume's eight corners (where to look for what it may see);
  // unbounded for a matrix that cannot be inverted or reaches infinity.
  const Aabb& Bounds() const { return bounds_; }

 private:
  std::array<Vec4, 6> planes_;  // xyz inward normal, w distance
  Aabb bounds_;
};

}  // namespace engine
