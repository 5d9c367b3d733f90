#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/QuadInstance.h"

namespace engine {

class Scene;

// The world's camera-facing quads for one frame: particles as soft round dots and the
// glyphs of 3D texts (TextMesh, walked through LiveSet<TextMesh>). Needs no GPU.
class BillboardList {
 public:
  // Starts a frame seen with the camera's right and up directions (world space).
  void Begin(Vec3 cameraRight, Vec3 cameraUp);
  // Particles in world space: anything with position, color and size (a particle
  // system's Particles()); a particle of no size or no alpha is skipped.
  template <class Particles>
  void AddParticles(const Particles& particles) {
    for (const auto& particle : particles) AddDot(particle.position, particle.color, particle.size);
  }
  void AddDot(Vec3 position, Color color, float size);
  // Every shown TextMesh of the scene.
  void AddTextMeshes(const Scene& scene);

  const std::vector<QuadInstance>& Quads() const { return quads_; }

 private:
  Vec3 right_{1, 0, 0};
  Vec3 up_{0, 1, 0};
  std::vector<QuadInstance> quads_;
};

}  // namespace engine
