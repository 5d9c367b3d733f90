#include "engine/animation/LookAtIk.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

namespace {

// The share of the body's part of the turn that the chest takes; the spine takes the rest.
constexpr float kChestShare = 0.6f;
// Of the head's part, the neck takes this much and the head the rest.
constexpr float kNeckShare = 0.4f;
// At body weight 1 the spine and chest take this share of the turn; the head does the rest.
constexpr float kBodyMost = 0.5f;

void Turn(Transform* bone, const Quat& full, float share) {
  if (bone == nullptr || share <= 0.0f) return;
  bone->SetRotation(glm::normalize(glm::slerp(QuatIdentity(), full, share) * bone->Rotation()));
}

}  // namespace

float LookAtIk::MaxTurnDegrees(float clamp) { return 180.0f * (1.0f - std::clamp(clamp, 0.0f, 1.0f)); }

void LookAtIk::Solve(Transform* spine, Transform* chest, Transform* neck, Transform& head, Vec3 target,
                     const Weights& weights) {
  const float weight = std::clamp(weights.weight, 0.0f, 1.0f);
  if (weight <= 0.0f) return;
  const Vec3 toTarget = target - head.Position();
  if (glm::length(toTarget) < 1e-5f) return;
  const Vec3 facing = head.Rotation() * Vec3(0, 0, 1);
  const Vec3 wanted = glm::normalize(toTarget);

  // The whole turn, clamped, then scaled by the overall weight.
  const float angle = std::acos(std::clamp(glm::dot(facing, wanted), -1.0f, 1.0f));
  const float most = glm::radians(MaxTurnDegrees(weights.clamp));
  Quat turn = FromToRotation(facing, wanted);
  if (angle > most) turn = angle > 0.0f ? glm::slerp(QuatIdentity(), turn, most / angle) : QuatIdentity();
  turn = glm::slerp(QuatIdentity(), turn, weight);
  const Vec3 aim = turn * facing;

  // The spine and chest take the body's part; the chest also inherits the spine's turn.
  const float bodyShare = std::clamp(weights.body, 0.0f, 1.0f) * kBodyMost;
  if (chest != nullptr && spine != nullptr) {
    Turn(spine, turn, bodyShare * (1.0f - kChestShare));
    Turn(chest, turn, bodyShare * kChestShare);
  } else {
    Turn(chest != nullptr ? chest : spine, turn, bodyShare);
  }

  // The rest of the way, from where the head faces now, times the head weight; the neck
  // takes a part and the head finishes it.
  const float headShare = std::clamp(weights.head, 0.0f, 1.0f);
  if (headShare <= 0.0f) return;
  const Vec3 facingNow = head.Rotation() * Vec3(0, 0, 1);
  const Vec3 desired = glm::slerp(QuatIdentity(), FromToRotation(facingNow, aim), headShare) * facingNow;
  if (neck != nullptr) Turn(neck, FromToRotation(facingNow, desired), kNeckShare);
  Turn(&head, FromToRotation(head.Rotation() * Vec3(0, 0, 1), desired), 1.0f);
}

}  // namespace engine
