#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Triangle mesh in the object's local space: one normal per vertex, three indices per
// triangle (counter-clockwise seen from outside). Bounds are kept with the data so
// render bounds are known without a GPU.
class Mesh {
 public:
  Mesh() = default;
  Mesh(std::vector<Vec3> vertices, std::vector<Vec3> normals, std::vector<std::uint32_t> indices);

  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<Vec3>& Normals() const { return normals_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  // A colour per vertex (sRGB, alpha last), times the renderer's; empty: white. Parts
  // merged into one mesh (MergeRigidLooks) keep their own colours this way.
  const std::vector<Vec4>& Colors() const { return colors_; }
  // Refused (false) unless there is one colour per vertex.
  bool SetColors(std::vector<Vec4> colors);
  std::size_t TriangleCount() const { return indices_.size() / 3; }
  // Local bounds; a mesh without vertices has zero extents at the origin.
  const Aabb& Bounds() const { return bounds_; }

  // The same mesh moved by offset (primitives are built about the origin).
  void Translate(Vec3 offset);
  // New vertex data for the same triangles (a deformed mesh, made every frame): swaps
  // with the given vectors, so the caller keeps the old ones to fill next time.
  // Vectors of another size than the vertex count are refused.
  bool SwapVertexData(std::vector<Vec3>& vertices, std::vector<Vec3>& normals);

 private:
  void RecalculateBounds();

  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<std::uint32_t> indices_;
  std::vector<Vec4> colors_;
  Aabb bounds_;
};

// The axis-aligned box that holds `local` after transform.
Aabb TransformBounds(const Aabb& local, const Mat4& transform);

}  // namespace engine
