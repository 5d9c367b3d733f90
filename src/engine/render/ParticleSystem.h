#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Particle.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class ComponentFields;
class ComponentCheck;
class Template;

// A CPU particle effect: bursts and a steady stream of sprites that fly from the
// object, fall, slow down, change colour and size over their life and die. Particles
// live in world space: moving the object afterwards leaves them where they are.
// Their size (and the speed and the emission sphere) follow the object's world scale
// at every step, so shrinking the object shrinks its live particles.
//
// Playback: playing from creation (playOnAwake) or from Play(); each cycle of
// `duration` seconds starts with `burstCount` particles and emits `rateOverTime` a
// second; a looping system starts a new cycle, another stops emitting and keeps its
// particles until they die. Particles are emitted at the system's step (the frame's
// Update), so a copy placed right after it is made emits at its place.
//
// Random draws come from the effects' stream (EffectsRandom), seeded with the game's
// seed: a seeded run replays exactly, and however many particles the looks ask for,
// the game's own draws (food, cars, road masks) stay the same.
class ParticleSystem final : public Behaviour {
 public:
  // Content (see DescribeFields for the names). Ranges are [min, max].
  bool playOnAwake = true;
  bool looping = false;
  float duration = 1.0f;
  std::int32_t burstCount = 10;
  float rateOverTime = 0.0f;
  std::int32_t maxParticles = 100;
  Vec2 startLifetime{1.0f, 1.0f};
  Vec2 startSpeed{5.0f, 5.0f};
  Vec2 startSize{0.5f, 0.5f};
  std::vector<Color> startColors;    // one picked per particle; none: white
  Vec3 direction{0.0f, 1.0f, 0.0f};  // object space
  float spreadAngle = 25.0f;         // degrees off `direction`, 180 for every way
  float shapeRadius = 0.0f;          // particles start inside this sphere
  float gravity = 0.0f;              // units per second squared, down (-y)
  float drag = 0.0f;                 // share of speed lost per second, exponentially
  std::vector<Color> colorOverLife;  // evenly spaced keys from birth to death; none: white
  std::vector<float> sizeOverLife;   // evenly spaced keys; none: 1

  // The most particles any system may hold, whatever the content asks.
  static constexpr std::int32_t kParticleLimit = 10000;
  // An effect (one template, with the copies it makes) that may hold more than this
  // loads with a warning: a phone draws and moves every particle each frame.
  static constexpr std::int64_t kWarnParticles = 2000;

  // The most particles a copy of the template holds at once: the caps of its systems.
  static std::int64_t TemplateParticleCap(const Template& effect);

  // Starts playback from the beginning of a cycle; does nothing while playing.
  void Play();
  // Stops emitting; live particles play out.
  void Stop();
  // Stops and removes every particle.
  void Clear();
  bool IsPlaying() const { return playing_; }
  // Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }

  // Adds count particles now (up to the limit), at the object's place.
  void Emit(int count);
  // Advances the effect by dt seconds. Zero, negative or not-a-number dt advances
  // nothing; an infinite one lets everything die.
  void Simulate(float dt);

  const std::vector<Particle>& Particles() const { return particles_; }
  std::size_t ParticleCount() const { return particles_.size(); }
  // The particle cap in force: maxParticles, kept within 0 and kParticleLimit.
  std::size_t Capacity() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Every live particle system, in creation order (the renderer walks it).
  static const std::vector<ParticleSystem*>& All();

  static void DescribeFields(ComponentFields<ParticleSystem>& fields);

 private:
  static void CheckContent(const ParticleSystem& system, ComponentCheck& check);
  void Age(float dt, float objectScale);
  void EmitAt(int count, const Mat4& toWorld, float objectScale);
  void Refresh(Particle& particle, float objectScale) const;
  float ObjectScale() const;

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool burstDue_ = false;
  float cycleTime_ = 0.0f;
  float emitDebt_ = 0.0f;  // particles of the stream owed, fractional
};

}  // namespace engine
