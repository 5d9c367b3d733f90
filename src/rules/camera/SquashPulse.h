#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class SceneObject;
}  // namespace engine

// A short springy change of an object's scale around its own: a squash (flatter and
// wider, then a little taller, settling) for a landing piece, or a pop (bigger, then
// back) for a number that changes. The object's scale is exactly its own again when
// the pulse ends; nothing else of it moves. Added to the object on its first pulse.
class SquashPulse final : public engine::Behaviour {
 public:
  enum class Kind { squash, pop };

  // Starts a pulse of `amount` (0.2: a fifth flatter at the deepest) lasting `seconds`
  // on object; a pulse already running starts over from the object's own scale.
  static void Play(engine::SceneObject& object, Kind kind, float amount, float seconds);

  bool Running() const { return _t < 1.0f; }
  void Update() override;
  void OnDestroy() override { Restore(); }

 private:
  void Restore();

  Kind _kind = Kind::squash;
  float _amount = 0.0f;
  float _rate = 1.0f;
  float _t = 2.0f;  // animation timer; at 1 or above no pulse runs
  engine::Vec3 _baseScale{1.0f};
};
