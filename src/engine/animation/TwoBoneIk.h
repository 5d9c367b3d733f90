#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Transform;

// Analytic IK for a limb of two bones (upper arm and forearm, thigh and shin): turns
// the upper and middle bones so the end lands on the target, bending in the plane that
// holds the pole (the hint: a knee or elbow goes towards it). A target out of reach is
// clamped: the limb points straight at it. Bone lengths are the limb's current ones.
class TwoBoneIk {
 public:
  struct Goal {
    Vec3 position{0.0f};
    Quat rotation = QuatIdentity();
    float positionWeight = 0.0f;  // 0..1: how far from the posed end towards the target
    float rotationWeight = 0.0f;  // 0..1: how far the end bone turns towards rotation
  };
  struct Hint {
    Vec3 position{0.0f};
    float weight = 0.0f;  // 0..1: how far the bend turns from the posed one towards the hint
  };

  static void Solve(Transform& upper, Transform& middle, Transform& end, const Goal& goal, const Hint& hint);
};

}  // namespace engine
