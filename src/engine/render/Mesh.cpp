/*
 * Holds a mesh's vertex data and keeps its box in step: the constructor, Translate and
 * SwapVertexData each end in RecalculateBounds, as any new code that moves vertices must.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

Mesh::Mesh(std::vector<Vec3> vertices, std::vector<Vec3> normals, std::vector<std::uint32_t> indices)
    : vertices_(std::move(vertices)), normals_(std::move(normals)), indices_(std::move(indices)) {
  RecalculateBounds();
}

bool Mesh::SetColors(std::vector<Vec4> colors) {
  if (colors.size() != vertices_.size()) return false;
  colors_ = std::move(colors);
  return true;
}

void Mesh::Translate(Vec3 offset) {
  for (Vec3& v : vertices_) v += offset;
  RecalculateBounds();
}

bool Mesh::SwapVertexData(std::vector<Vec3>& vertices, std::vector<Vec3>& normals) {
  // Both sizes are checked before either swap, so a refusal leaves the mesh and the caller's
  // vectors as they were.
  if (vertices.size() != vertices_.size() || normals.size() != normals_.size()) return false;
  vertices_.swap(vertices);
  normals_.swap(normals);
  RecalculateBounds();
  return true;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a real vertex, not zero, keeps the origin out of the box of a mesh that lies
  // away from it.
  Vec3 min = vertices_.front();
  Vec3 max = vertices_.front();
  for (const Vec3& v : vertices_) {
    min = glm::min(min, v);
    max = glm::max(max, v);
  }
  bounds_ = Aabb::FromMinMax(min, max);
}

Aabb TransformBounds(const Aabb& local, const Mat4& transform) {
  // Centre moves with the transform; the extents become the sum of the absolute
  // rotated-and-scaled axes (exact for a box).
  const Vec3 center = Vec3(transform * Vec4(local.center, 1.0f));
  Vec3 extents(0.0f);
  // A quarter turn about z takes extents (1, 2, 3) to (2, 1, 3).
  for (int axis = 0; axis < 3; ++axis) extents += glm::abs(Vec3(transform[axis])) * local.extents[axis];
  return {center, extents};
}

}  // namespace engine
