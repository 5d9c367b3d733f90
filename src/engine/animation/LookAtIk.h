#pragma once

#include "engine/core/Math.h"

namespace engine {

class Transform;

// Turns the upper body and the head of a humanoid towards a point. The turn is
// measured from where the head faces in the animated pose (its +z) and clamped:
// clamp 0 lets the head turn all the way round, 0.5 at most 90 degrees either way,
// 1 not at all. The body weight is the share of the turn the spine and chest take;
// the head weight how far the neck and head then go towards the rest. The rig has no
// eye bones, so the eyes weight has nothing to turn.
class LookAtIk {
 public:
  struct Weights {
    float weight = 0.0f;  // overall, 0..1
    float body = 0.0f;
    float head = 1.0f;
    float eyes = 0.0f;
    float clamp = 0.5f;
  };

  // Any of spine, chest and neck may be missing; head may not.
  static void Solve(Transform* spine, Transform* chest, Transform* neck, Transform& head, Vec3 target,
                    const Weights& weights);

  // The largest turn, in degrees, that the clamp weight allows.
  static float MaxTurnDegrees(float clamp);
};

}  // namespace engine
