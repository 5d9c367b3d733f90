#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Builder {
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<std::uint32_t> indices;

  std::uint32_t Add(Vec3 position, Vec3 normal) {
    vertices.push_back(position);
    normals.push_back(normal);
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  // A grid of (columns + 1) x (rows + 1) vertices starting at `first`, row by row;
  // flip reverses the winding.
  void Grid(std::uint32_t first, int columns, int rows, bool flip) {
    const auto stride = static_cast<std::uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        const std::uint32_t a = first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
        const std::uint32_t b = a + 1, d = a + stride, e = d + 1;
        if (flip)
          indices.insert(indices.end(), {a, e, b, a, d, e});
        else
          indices.insert(indices.end(), {a, b, e, a, e, d});
      }
  }
  Mesh Finish() { return Mesh(std::move(vertices), std::move(normals), std::move(indices)); }
};

// The six faces of a box as (normal, u, v) with u x v = normal.
struct Face {
  Vec3 n, u, v;
};
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

// Positions along one side of a rounded box, from -half to +half: a quarter arc, the
// flat middle, and the mirrored arc.
std::vector<float> RoundedSamples(float half, float radius, int segments) {
  const float inner = half - radius;
  std::vector<float> samples;
  for (int k = 0; k <= segments; ++k)
    samples.push_back(-inner - radius * std::cos(0.5f * kPi * static_cast<float>(k) / static_cast<float>(segments)));
  for (int k = segments; k >= 0; --k)
    samples.push_back(inner + radius * std::cos(0.5f * kPi * static_cast<float>(k) / static_cast<float>(segments)));
  return samples;
}

// A ring-by-ring surface of revolution about +y: each ring has a height, a radius and
// the y and radial parts of its normal.
struct Ring {
  float y, radius, ny, nr;
};
void Revolve(Builder& b, const std::vector<Ring>& rings, int segments) {
  const std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
  for (const Ring& ring : rings)
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float x = std::sin(a), z = std::cos(a);
      b.Add({ring.radius * x, ring.y, ring.radius * z}, glm::normalize(Vec3(ring.nr * x, ring.ny, ring.nr * z)));
    }
  b.Grid(first, segments, static_cast<int>(rings.size()) - 1, true);
}

void Cap(Builder& b, float y, float radius, int segments, bool up) {
  const Vec3 normal(0, up ? 1.0f : -1.0f, 0);
  const std::uint32_t center = b.Add({0, y, 0}, normal);
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    b.Add({radius * std::sin(a), y, radius * std::cos(a)}, normal);
  }
  for (int s = 0; s < segments; ++s) {
    const std::uint32_t p = center + 1 + static_cast<std::uint32_t>(s);
    if (up)
      b.indices.insert(b.indices.end(), {center, p, p + 1});
    else
      b.indices.insert(b.indices.end(), {center, p + 1, p});
  }
}

}  // namespace

Mesh MeshPrimitives::Box(Vec3 size) {
  const Vec3 half = glm::abs(size) * 0.5f;
  Builder b;
  for (const Face& f : kFaces) {
    const std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
    for (float y : {-1.0f, 1.0f})
      for (float x : {-1.0f, 1.0f}) b.Add((f.n + f.u * x + f.v * y) * half, f.n);
    b.Grid(first, 1, 1, false);
  }
  return b.Finish();
}

Mesh MeshPrimitives::RoundedBox(Vec3 size, float radius, int segments) {
  const Vec3 half = glm::abs(size) * 0.5f;
  radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
  segments = std::max(segments, 1);
  if (radius <= 0.0f) return Box(size);
  const Vec3 inner = half - Vec3(radius);
  Builder b;
  for (const Face& f : kFaces) {
    // Samples along the face's u and v axes, in that axis's half size.
    const float hu = glm::dot(glm::abs(f.u), half), hv = glm::dot(glm::abs(f.v), half);
    const std::vector<float> us = RoundedSamples(hu, radius, segments);
    const std::vector<float> vs = RoundedSamples(hv, radius, segments);
    const std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
    for (float v : vs)
      for (float u : us) {
        const Vec3 onBox = f.n * glm::dot(glm::abs(f.n), half) + f.u * u + f.v * v;
        const Vec3 core = glm::clamp(onBox, -inner, inner);
        const Vec3 out = onBox - core;
        const Vec3 normal = glm::length(out) > 1e-6f ? glm::normalize(out) : f.n;
        b.Add(core + normal * radius, normal);
      }
    b.Grid(first, static_cast<int>(us.size()) - 1, static_cast<int>(vs.size()) - 1, false);
  }
  return b.Finish();
}

Mesh MeshPrimitives::Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const float h = std::fabs(height) * 0.5f;
  radius = std::fabs(radius);
  Builder b;
  Revolve(b, {{h, radius, 0, 1}, {-h, radius, 0, 1}}, segments);
  Cap(b, h, radius, segments, true);
  Cap(b, -h, radius, segments, false);
  return b.Finish();
}

Mesh MeshPrimitives::Sphere(float radius, int segments, int rings) {
  return Capsule(radius, 2.0f * std::fabs(radius), segments, rings);
}

Mesh MeshPrimitives::Capsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings + rings % 2, 2);  // an even count puts a ring on the equator
  radius = std::fabs(radius);
  const float straight = std::max(std::fabs(height) * 0.5f - radius, 0.0f);
  std::vector<Ring> profile;
  for (int k = 0; k <= rings; ++k) {
    const float phi = kPi * static_cast<float>(k) / static_cast<float>(rings);
    const float ny = std::cos(phi), nr = std::sin(phi);
    // The upper half is lifted by the straight part and the lower half lowered; with a
    // straight part the equator ring is laid twice, once for each half.
    const float offset = 2 * k < rings ? straight : -straight;
    if (2 * k == rings && straight > 0.0f) profile.push_back({straight, radius, 0, 1});
    profile.push_back({radius * ny + offset, radius * nr, ny, nr});
  }
  Builder b;
  Revolve(b, profile, segments);
  return b.Finish();
}

Mesh MeshPrimitives::Cone(float radius, float topRadius, float height, int segments) {
  segments = std::max(segments, 3);
  const float h = std::fabs(height) * 0.5f;
  radius = std::fabs(radius);
  topRadius = std::fabs(topRadius);
  // The side's normal leans up by as much as the radius shrinks over the height.
  const Vec3 slope = glm::normalize(Vec3(2.0f * h, radius - topRadius, 0.0f));
  Builder b;
  Revolve(b, {{h, topRadius, slope.y, slope.x}, {-h, radius, slope.y, slope.x}}, segments);
  if (topRadius > 0.0f) Cap(b, h, topRadius, segments, true);
  if (radius > 0.0f) Cap(b, -h, radius, segments, false);
  return b.Finish();
}

Mesh MeshPrimitives::Torus(float radius, float tube, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 3);
  radius = std::fabs(radius);
  tube = std::min(std::fabs(tube), radius);
  // Round the tube from its top, outside first, as the other round shapes go top down.
  std::vector<Ring> profile;
  for (int k = 0; k <= rings; ++k) {
    const float v = 0.5f * kPi - 2.0f * kPi * static_cast<float>(k) / static_cast<float>(rings);
    profile.push_back({tube * std::sin(v), radius + tube * std::cos(v), std::sin(v), std::cos(v)});
  }
  Builder b;
  Revolve(b, profile, segments);
  return b.Finish();
}

Mesh MeshPrimitives::Dome(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings / 2, 1);  // the upper half of a sphere of `rings` rings
  radius = std::fabs(radius);
  const float base = -0.5f * radius;
  std::vector<Ring> profile;
  for (int k = 0; k <= rings; ++k) {
    const float phi = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(rings);
    profile.push_back({base + radius * std::cos(phi), radius * std::sin(phi), std::cos(phi), std::sin(phi)});
  }
  Builder b;
  Revolve(b, profile, segments);
  Cap(b, base, radius, segments, false);
  return b.Finish();
}

Mesh MeshPrimitives::Disc(float radius, int segments) {
  segments = std::max(segments, 3);
  radius = std::fabs(radius);
  const Vec3 normal(0, 0, -1);
  Builder b;
  const std::uint32_t center = b.Add({0, 0, 0}, normal);
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    b.Add({radius * std::cos(a), radius * std::sin(a), 0}, normal);
  }
  for (int s = 0; s < segments; ++s) {
    const std::uint32_t p = center + 1 + static_cast<std::uint32_t>(s);
    b.indices.insert(b.indices.end(), {center, p + 1, p});
  }
  return b.Finish();
}

}  // namespace engine
