#pragma once

#include "engine/content/TemplateRef.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class ComponentFields;
class ParticleSystem;
}  // namespace engine

// A puff of dust: at creation it scatters copies of a particle effect around itself,
// keeps them as its children and shrinks every child a little each frame, so the
// cloud thins out and vanishes.
class DustCloud final : public engine::Behaviour {
 public:
  static constexpr int kCopies = 20;
  // Up to this far left, right, up and down of the cloud (world units).
  static constexpr float kScatter = 2.0f;
  // Every child's scale is multiplied by this each frame (a per-frame factor, not per second).
  static constexpr float kShrinkPerFrame = 0.98f;

  // Scene data: the particle effect that is copied.
  engine::TemplateRef<engine::ParticleSystem> _chunk;

  // Scatters kCopies copies of _chunk around the cloud and plays them; may be called again.
  void Fire();

  void Awake() override;
  void Update() override;

  static void DescribeFields(engine::ComponentFields<DustCloud>& fields);
};
