#pragma once

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// Meshes generated in code, each centred on the origin. Sizes are full sizes; the
// round shapes stand along +y. Segment counts below the minimum are raised to it.
class MeshPrimitives {
 public:
  static Mesh Box(Vec3 size);
  // A box whose edges and corners are rounded with radius (at most half the smallest side).
  static Mesh RoundedBox(Vec3 size, float radius, int segments = 4);
  static Mesh Cylinder(float radius, float height, int segments = 24);
  static Mesh Sphere(float radius, int segments = 24, int rings = 12);
  // A cylinder with half-sphere ends; height is the whole length (at least 2 * radius).
  static Mesh Capsule(float radius, float height, int segments = 24, int rings = 12);
  // A cone from radius at the bottom to topRadius at the top (0: a point; more: a
  // truncated cone, a funnel when wider at the top).
  static Mesh Cone(float radius, float topRadius, float height, int segments = 24);
  // A ring lying flat: radius to the middle of the tube, tube its thickness's half.
  static Mesh Torus(float radius, float tube, int segments = 24, int rings = 12);
  // The upper half of a sphere with its flat base closed, centred as a whole (its base
  // at y = -radius / 2).
  static Mesh Dome(float radius, int segments = 24, int rings = 12);
  // A flat round face in the x/y plane, facing -z: what a billboard turned like the
  // camera shows it.
  static Mesh Disc(float radius, int segments = 24);
};

}  // namespace engine
