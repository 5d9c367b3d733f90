#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// One live particle of a ParticleSystem, in world space: what the renderer draws as a
// camera-facing sprite of `size` world units across, tinted `color`.
struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};  // world units per second
  Color color;          // start colour times the colour over life, now
  float size = 1.0f;    // world units across, now
  float life = 0.0f;    // share of its lifetime gone: 0 at birth, towards 1 at death
  float age = 0.0f;     // seconds since birth
  float lifetime = 1.0f;
  Color startColor;
  float startSize = 1.0f;
};

}  // namespace engine
