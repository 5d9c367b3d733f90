/*
 * Builds a cloud from copies of one particle effect and shrinks it frame by frame. Awake fires the
 * first batch; each further Fire adds another under the same parent. Update scales every child
 * alike, so copies from an earlier batch stay ahead in shrinking.
 */
#include "rules/camera/DustCloud.h"

#include "engine/Engine.h"
#include "engine/content/ComponentFields.h"
#include "engine/content/Template.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"

void DustCloud::Awake() { Fire(); }

void DustCloud::Fire() {
  engine::Random& random = engine::EffectsRandom();
  for (int i = 0; i < kCopies; ++i) {
    engine::ParticleSystem* chunk = _chunk.Instantiate();
    if (chunk == nullptr) return;
    const engine::Vec3 p = GetTransform().Position();
    // Only x and y are scattered, and z stays the cloud's own: a cloud at (1, 3, 8) gets copies
    // with x from -1 to 3 and y from 1 to 5, all at z 8.
    const float rx = random.Range(-kScatter, kScatter);
    const float ry = random.Range(-kScatter, kScatter);
    // Placed while it has no parent, then adopted where it stands.
    chunk->GetTransform().SetLocalPosition({p.x + rx, p.y + ry, p.z});
    chunk->GetTransform().SetParent(&GetTransform(), true);
    chunk->Play();
  }
}

void DustCloud::Update() {
  // The factor compounds: after 60 frames a child is at about 0.30 of its first scale. A lower
  // frame rate therefore makes the cloud last longer.
  for (engine::Transform* child : GetTransform().Children())
    child->SetLocalScale(child->LocalScale() * kShrinkPerFrame);
}

void DustCloud::DescribeFields(engine::ComponentFields<DustCloud>& fields) {
  fields.Field("_chunk", &DustCloud::_chunk).Required();
  fields.Check([](const DustCloud& cloud, engine::ComponentCheck& out) {
    if (cloud._chunk.Get() == nullptr) return;
    // The limit is held against the whole cloud, not one copy: a template capped at 50 particles
    // counts as 1000.
    const std::int64_t particles = kCopies * engine::ParticleSystem::TemplateParticleCap(*cloud._chunk.Get());
    if (particles > engine::ParticleSystem::kWarnParticles)
      out.Warn("_chunk", "the cloud's " + std::to_string(kCopies) + " copies hold up to " + std::to_string(particles) +
                             " particles (more than " + std::to_string(engine::ParticleSystem::kWarnParticles) +
                             "), which a phone cannot keep at 60 frames a second");
  });
}
