#include "engine/animation/TwoBoneIk.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

namespace {

constexpr float kTiny = 1e-6f;

// A unit vector at right angles to v.
Vec3 AnyPerpendicular(Vec3 v) {
  const Vec3 axis = std::abs(v.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  return glm::normalize(glm::cross(v, axis));
}

// The part of v at right angles to the unit direction dir, normalised; nullopt when v
// lies along dir.
std::optional<Vec3> Across(Vec3 v, Vec3 dir) {
  const Vec3 across = v - dir * glm::dot(v, dir);
  const float length = glm::length(across);
  if (length < kTiny) return std::nullopt;
  return across / length;
}

void TurnInWorld(Transform& bone, const Quat& turn) { bone.SetRotation(glm::normalize(turn * bone.Rotation())); }

}  // namespace

void TwoBoneIk::Solve(Transform& upper, Transform& middle, Transform& end, const Goal& goal, const Hint& hint) {
  const float positionWeight = std::clamp(goal.positionWeight, 0.0f, 1.0f);
  if (positionWeight > 0.0f) {
    const Vec3 a = upper.Position();
    const Vec3 b = middle.Position();
    const Vec3 c = end.Position();
    const float upperLength = glm::length(b - a);
    const float lowerLength = glm::length(c - b);
    const Vec3 target = glm::mix(c, goal.position, positionWeight);
    const Vec3 toTarget = target - a;
    const float reach = glm::length(toTarget);
    if (upperLength > kTiny && lowerLength > kTiny && reach > kTiny) {
      const Vec3 dir = toTarget / reach;
      // Between fully folded and fully stretched; a hair short of straight keeps the bend plane.
      const float distance =
          std::clamp(reach, std::abs(upperLength - lowerLength) + 1e-4f, (upperLength + lowerLength) * 0.9999f);

      // The bend: the posed knee's side of the line to the target, turned towards the hint.
      std::optional<Vec3> bend = Across(b - a, dir);
      const float hintWeight = std::clamp(hint.weight, 0.0f, 1.0f);
      if (hintWeight > 0.0f) {
        if (const std::optional<Vec3> towardsHint = Across(hint.position - a, dir)) {
          const Vec3 posed = bend.value_or(*towardsHint);
          bend = Across(glm::mix(posed, *towardsHint, hintWeight), dir);
          if (!bend) bend = *towardsHint;
        }
      }
      const Vec3 side = bend.value_or(AnyPerpendicular(dir));

      // Law of cosines for the angle at the upper joint.
      const float cosAtUpper =
          std::clamp((upperLength * upperLength + distance * distance - lowerLength * lowerLength) /
                         (2.0f * upperLength * distance),
                     -1.0f, 1.0f);
      const float sinAtUpper = std::sqrt(std::max(0.0f, 1.0f - cosAtUpper * cosAtUpper));
      const Vec3 knee = a + (dir * cosAtUpper + side * sinAtUpper) * upperLength;

      TurnInWorld(upper, FromToRotation(b - a, knee - a));
      const Vec3 endNow = end.Position();
      const Vec3 middleNow = middle.Position();
      TurnInWorld(middle, FromToRotation(endNow - middleNow, a + dir * distance - middleNow));
    }
  }
  const float rotationWeight = std::clamp(goal.rotationWeight, 0.0f, 1.0f);
  if (rotationWeight > 0.0f)
    end.SetRotation(glm::normalize(glm::slerp(end.Rotation(), glm::normalize(goal.rotation), rotationWeight)));
}

}  // namespace engine
