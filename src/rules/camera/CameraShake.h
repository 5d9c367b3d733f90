#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Camera;
template <class T>
class ComponentFields;
}  // namespace engine

// A brief shake of the picture (a completed hole, a fall-off). It moves only what the
// player sees, through the main camera's render offset: the camera's transform, what
// the camera director writes and the rays the touch input casts stay where they are.
// Kicks add up to a cap and fade out; the wobble is a fixed blend of sines, so it
// never draws on the game's random numbers.
class CameraShake final : public engine::Behaviour {
 public:
  // How far the picture moves at most, in world units, for a kick of strength 1.
  float maxOffset = 0.3f;
  // Seconds a full kick takes to fade out.
  float fadeSeconds = 0.45f;

  // Shakes every camera shake in the scene by strength (0..1).
  static void Kick(float strength);
  float Trauma() const { return _trauma; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  static void DescribeFields(engine::ComponentFields<CameraShake>& fields);

 private:
  void Apply(engine::Vec3 offset);

  float _trauma = 0.0f;
  float _clock = 0.0f;
  engine::Ref<engine::Camera> _shaken;  // the camera whose picture is moved now
};
