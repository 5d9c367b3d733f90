/*
 * Runs particle effects on the CPU, stepped by Update through Simulate. A step first ages, moves
 * and removes the living particles, then emits the due burst and the stream's share, and last
 * advances the cycle, which either arranges the next burst or stops. All births go through EmitAt,
 * which keeps to the cap, and Refresh derives the drawn colour and size from the start values. An
 * idle system sleeps until Play or Emit wakes it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/content/ComponentFields.h"
#include "engine/scene/LiveSet.h"
#include "engine/scene/Transform.h"
#include "engine/time/FrameClock.h"

namespace engine {

namespace {

// Evenly spaced keys from t = 0 to t = 1, linearly between them.
template <class V, class Mix>
V SampleKeys(const std::vector<V>& keys, float t, V fallback, Mix mix) {
  if (keys.empty()) return fallback;
  if (keys.size() == 1) return keys.front();
  // With three keys, t = 0.75 gives at = 1.5: halfway between keys 1 and 2. At t = 1 the index is
  // held at 1 and the share is 1, so the last key comes out without reading past the end.
  const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
  const auto index = std::min(static_cast<std::size_t>(at), keys.size() - 2);
  return mix(keys[index], keys[index + 1], at - static_cast<float>(index));
}

Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A unit vector at most `degrees` off `axis` (a unit vector), every direction in that
// cone equally likely.
Vec3 RandomInCone(Random& random, Vec3 axis, float degrees) {
  const float cosMax = std::cos(glm::radians(std::clamp(degrees, 0.0f, 180.0f)));
  // Equal steps of the cosine cover equal areas of the sphere, so drawing the cosine, not the
  // angle, keeps directions from crowding around the axis.
  const float cosTheta = random.Range(cosMax, 1.0f);
  // Rounding could push the difference just below zero, and its root would be not-a-number.
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = random.Range(0.0f, glm::two_pi<float>());
  // Any two axes square to `axis` and to each other.
  const Vec3 helper = std::fabs(axis.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  // The helper switches to x when the axis is nearly vertical, because the cross product of
  // near-parallel vectors is too short to normalize.
  const Vec3 u = glm::normalize(glm::cross(helper, axis));
  const Vec3 v = glm::cross(axis, u);
  return axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;
}

// A point inside the sphere of `radius` about the origin, evenly spread.
Vec3 RandomInSphere(Random& random, float radius) {
  if (!(radius > 0.0f)) return Vec3(0.0f);
  const Vec3 way = RandomInCone(random, Vec3(0, 1, 0), 180.0f);
  // Volume grows with the cube of the distance, hence the cube root: a draw of 0.125 lands at half
  // the radius. Without it points would gather at the centre.
  return way * (radius * std::cbrt(random.Value()));
}

float RandomIn(Random& random, Vec2 range) { return random.Range(range.x, range.y); }

}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::All() { return LiveSet<ParticleSystem>::All(); }

void ParticleSystem::Awake() {
  LiveSet<ParticleSystem>::Join(this);
  particles_.reserve(Capacity());
  if (playOnAwake) Play();
}

void ParticleSystem::OnDestroy() { LiveSet<ParticleSystem>::Leave(this); }

void ParticleSystem::Update() {
  // Nothing playing and nothing alive: a step would change nothing until Play or Emit.
  if (!IsAlive()) {
    SleepUntilWoken();
    return;
  }
  Simulate(Time::Delta());
}

std::size_t ParticleSystem::Capacity() const {
  return static_cast<std::size_t>(std::clamp(maxParticles, std::int32_t{0}, kParticleLimit));
}

void ParticleSystem::Play() {
  // Calling Play each frame must not restart the cycle or repeat the burst.
  if (playing_) return;
  playing_ = true;
  WakeUp();
  // The burst is only marked here; the next Simulate emits it, at the place the object has by
  // then.
  burstDue_ = true;
  cycleTime_ = 0.0f;
  emitDebt_ = 0.0f;
}

void ParticleSystem::Stop() {
  playing_ = false;
  // A burst still waiting is dropped too, so Play followed at once by Stop emits nothing.
  burstDue_ = false;
}

void ParticleSystem::Clear() {
  Stop();
  particles_.clear();
}

float ParticleSystem::ObjectScale() const {
  const Vec3 scale = glm::abs(GetTransform().LossyScale());
  // An uneven scale counts by its largest side, signs ignored: (1, -3, 2) gives 3. A broken scale
  // gives 0, which keeps infinities out of speeds and sizes.
  const float largest = std::max({scale.x, scale.y, scale.z});
  return std::isfinite(largest) ? largest : 0.0f;
}

void ParticleSystem::Emit(int count) {
  EmitAt(count, GetTransform().LocalToWorld(), ObjectScale());
  // Without this a sleeping system would leave the new particles frozen; if none were added and
  // none live, it may sleep on.
  if (!particles_.empty()) WakeUp();
}

void ParticleSystem::Simulate(float dt) {
  if (std::isnan(dt) || dt <= 0.0f) return;
  // An endless step is as good as a very long one: everything alive dies.
  if (std::isinf(dt)) dt = std::numeric_limits<float>::max();

  const float objectScale = ObjectScale();
  // Ageing comes before emission, so particles born in this step are first seen at age 0, at their
  // starting place.
  Age(dt, objectScale);
  if (!playing_) return;

  const Mat4& toWorld = GetTransform().LocalToWorld();
  if (burstDue_) {
    burstDue_ = false;
    EmitAt(burstCount, toWorld, objectScale);
  }
  if (rateOverTime > 0.0f && std::isfinite(rateOverTime)) {
    // What the stream owes never exceeds what the cap could hold, so a long step
    // (or a huge rate) cannot overflow the count.
    const float cap = static_cast<float>(Capacity());
    emitDebt_ = std::min(emitDebt_ + rateOverTime * dt, cap);
    // Whole particles are emitted and the fraction is carried over: at 10 a second, a step of 0.25
    // owes 2.5, emits 2 and keeps 0.5. Slow streams thus keep their rate at any frame rate.
    const int owed = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(owed);
    EmitAt(owed, toWorld, objectScale);
  }

  cycleTime_ += dt;
  if (!(cycleTime_ >= duration)) return;
  if (looping && duration > 0.0f) {
    // However many cycles the step spans, the next one starts with one burst.
    cycleTime_ = std::fmod(cycleTime_, duration);
    burstDue_ = true;
  } else {
    Stop();
  }
}

void ParticleSystem::Age(float dt, float objectScale) {
  // The dead go first, so each particle left has an age below its lifetime after the step. The
  // negated test also removes one whose age or lifetime is not a number.
  std::erase_if(particles_, [dt](const Particle& p) { return !(p.age + dt < p.lifetime); });
  // The exponential makes drag independent of how time is cut up: two steps of 0.1 slow a particle
  // as much as one of 0.2.
  const float keep = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
  for (Particle& p : particles_) {
    p.age += dt;
    // Speed is updated before position, so the move below already includes this step's gravity and
    // drag.
    p.velocity.y -= gravity * dt;
    p.velocity *= keep;
    p.position += p.velocity * dt;
    Refresh(p, objectScale);
  }
}

void ParticleSystem::EmitAt(int count, const Mat4& toWorld, float objectScale) {
  // The inner minimum stops the unsigned difference from wrapping when maxParticles was lowered
  // below the live count: 100 alive with a cap of 60 leaves no room.
  const std::size_t room = Capacity() - std::min(Capacity(), particles_.size());
  const std::size_t n = count > 0 ? std::min(static_cast<std::size_t>(count), room) : 0;
  if (n == 0) return;
  Random& random = EffectsRandom();
  const Vec3 origin(toWorld[3]);
  // The matrix turns the direction into world space but also scales it, so it is normalized below;
  // a zero or endless result falls back to straight up.
  Vec3 axis = glm::mat3(toWorld) * direction;
  const float axisLength = glm::length(axis);
  axis = axisLength > 0.0f && std::isfinite(axisLength) ? axis / axisLength : Vec3(0, 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    Particle p;
    // The order of these draws is part of a seeded replay: reordering them, or adding one, changes
    // each later effect.
    p.lifetime = RandomIn(random, startLifetime);
    p.position = origin + RandomInSphere(random, shapeRadius * objectScale);
    p.velocity = RandomInCone(random, axis, spreadAngle) * (RandomIn(random, startSpeed) * objectScale);
    p.startSize = RandomIn(random, startSize);
    p.startColor = startColors.empty()
                       ? Color{}
                       : startColors[static_cast<std::size_t>(random.Range(0, static_cast<int>(startColors.size())))];
    // A particle that could not live a moment is never born.
    if (!(p.lifetime > 0.0f)) continue;
    // Sets colour and size at once, since the renderer may read the particle before its next step.
    Refresh(p, objectScale);
    particles_.push_back(p);
  }
}

void ParticleSystem::Refresh(Particle& p, float objectScale) const {
  // EmitAt lets in only lifetimes above zero, so this never divides by zero.
  p.life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  p.color = Multiply(p.startColor, SampleKeys(colorOverLife, p.life, Color{}, Mix));
  const float sizeFactor =
      SampleKeys(sizeOverLife, p.life, 1.0f, [](float a, float b, float t) { return a + (b - a) * t; });
  // The start size stays unscaled and the object's scale is applied afresh each time: 0.5 with a
  // factor of 2 at scale 3 gives 3. Negative keys end at 0.
  p.size = std::max(0.0f, p.startSize * sizeFactor * objectScale);
}

std::int64_t ParticleSystem::TemplateParticleCap(const Template& effect) {
  std::int64_t cap = 0;
  for (const PreparedObject& object : effect.Objects())
    for (const PreparedComponent& component : object.components) {
      if (component.type == nullptr || component.type->Type() != typeid(ParticleSystem)) continue;
      const std::int32_t* max = component.Value<std::int32_t>("maxParticles");
      // A template that does not set the field counts with the class's default, and each system is
      // clamped before adding, just as Capacity does when it runs.
      cap += std::clamp(max != nullptr ? *max : ParticleSystem().maxParticles, std::int32_t{0}, kParticleLimit);
    }
  return cap;
}

void ParticleSystem::CheckContent(const ParticleSystem& s, ComponentCheck& check) {
  auto range = [&](const char* field, Vec2 r, bool positive) {
    if (r.x > r.y) check.Fail(field, "expected [min, max] with min <= max");
    // Testing the minimum is enough, because the check above already demands that the maximum is
    // no smaller.
    if (positive ? !(r.x > 0.0f) : r.x < 0.0f)
      check.Fail(field, positive ? "expected positive values" : "expected values of 0 or more");
  };
  range("startLifetime", s.startLifetime, true);
  range("startSpeed", s.startSpeed, false);
  range("startSize", s.startSize, false);
  if (s.burstCount < 0) check.Fail("burstCount", "expected 0 or more");
  if (s.maxParticles < 0 || s.maxParticles > kParticleLimit)
    check.Fail("maxParticles", "expected 0 to " + std::to_string(kParticleLimit));
  if (s.maxParticles > kWarnParticles)
    check.Warn("maxParticles", "up to " + std::to_string(s.maxParticles) + " particles (more than " +
                                   std::to_string(kWarnParticles) +
                                   "), which a phone cannot keep at 60 frames a second");
  if (s.rateOverTime < 0.0f) check.Fail("rateOverTime", "expected 0 or more");
  if (!(s.duration > 0.0f)) check.Fail("duration", "expected a positive number");
  if (s.spreadAngle < 0.0f || s.spreadAngle > 180.0f) check.Fail("spreadAngle", "expected 0 to 180 degrees");
  if (s.shapeRadius < 0.0f) check.Fail("shapeRadius", "expected 0 or more");
  if (s.drag < 0.0f) check.Fail("drag", "expected 0 or more");
}

void ParticleSystem::DescribeFields(ComponentFields<ParticleSystem>& fields) {
  fields.Field("playOnAwake", &ParticleSystem::playOnAwake);
  fields.Field("looping", &ParticleSystem::looping);
  fields.Field("duration", &ParticleSystem::duration);
  fields.Field("burstCount", &ParticleSystem::burstCount);
  fields.Field("rateOverTime", &ParticleSystem::rateOverTime);
  fields.Field("maxParticles", &ParticleSystem::maxParticles);
  fields.Field("startLifetime", &ParticleSystem::startLifetime);
  fields.Field("startSpeed", &ParticleSystem::startSpeed);
  fields.Field("startSize", &ParticleSystem::startSize);
  fields.Field("startColors", &ParticleSystem::startColors);
  fields.Field("direction", &ParticleSystem::direction);
  fields.Field("spreadAngle", &ParticleSystem::spreadAngle);
  fields.Field("shapeRadius", &ParticleSystem::shapeRadius);
  fields.Field("gravity", &ParticleSystem::gravity);
  fields.Field("drag", &ParticleSystem::drag);
  fields.Field("colorOverLife", &ParticleSystem::colorOverLife);
  fields.Field("sizeOverLife", &ParticleSystem::sizeOverLife);
  fields.Check(&ParticleSystem::CheckContent);
}

}  // namespace engine
